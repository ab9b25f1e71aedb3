#pragma once
// The player's own levels as the game offers them beside the campaign: played from the list (a
// player's level, no campaign progress; the best stars kept in the save), opened in the editor,
// or a new one begun. Each of these leaves the current scene at the end of the frame.
#include <string>

#include "editor/SharedLevel.h"

namespace CustomLevels {

// The list scene (under the assets folder).
constexpr const char kListScene[] = "editor/levels.json";

// The best stars a saved level was won with (0 when never won).
int StarsOf(const std::string& stem);
// Keeps `stars` for the level when they beat what the save holds, and writes the save at once.
void RecordStars(const std::string& stem, int stars);
// Drops a deleted level's stars, so a new level under its name starts with none.
void ForgetStars(const std::string& stem);

// Plays a saved level; false with one line when it does not read.
bool Play(const std::string& stem, std::string& why);
// Opens a saved level in the editor (its proof kept while it still matches); false with one line.
bool Edit(const std::string& stem, std::string& why);
// Opens the editor on a blank level under a name no saved level has.
void NewLevel();
// Opens the list.
void OpenList();
// Back to the campaign, at the level after the last one completed.
void BackToCampaign();

// Keeps a shared level's text (a link's fragment or an export file's) for the list to offer when
// it next starts.
void OfferShared(const std::string& text, const std::string& source);
// Takes the kept shared level: false when there is none.
bool TakeOffer(std::string& text, std::string& source);
// Saves a shared level as the player's own (under a name no saved level has) and plays it.
bool PlayShared(const SharedLevel& level, std::string& why);
// Opens a copy of a shared level in the editor, proven while it is unchanged.
void EditCopy(const SharedLevel& level);
// The line a level's share says: the link put into the page's address, or natively the export
// file written beside the level. False with one line when it is not proven or not readable.
bool Share(const std::string& stem, std::string& said);

// "My level", else "My level 2", "My level 3"...: the first whose file stem is not taken.
std::string FreeName(const std::string& base);

}  // namespace CustomLevels
