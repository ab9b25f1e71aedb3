#pragma once
// The list of the player's own levels (assets/editor/levels.json), beside the campaign: a row per
// saved level with its thumbnail, its name, its best stars and whether it is proven; a tap on the
// row plays it, its Edit key opens it in the editor, its Delete key asks before it removes it.
// New level opens the editor on a blank one.
// Rows are built when the scene starts, as many to a page as the screen is tall enough for.
#include <string>
#include <vector>

#include <optional>

#include "editor/LevelFiles.h"
#include "editor/SharedLevel.h"
#include "engine/ComponentRegistry.h"
#include "engine/Connection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class CustomLevelsScreen : public Component {
 public:
  static void Reflect(TypeBuilder<CustomLevelsScreen>& t);

  Handle<RectTransform> rows;  // set per scene: the rows are built under it, from its top
  Handle<Text> status;         // set per scene: the page, or what went wrong
  Handle<GameObject> empty;    // set per scene: shown while there are no levels
  Handle<GameObject> previous, next;  // set per scene: the page keys, shown when there are pages
  Handle<GameObject> offer;   // set per scene: the panel offering a shared level (Play, Edit a copy)
  Handle<Text> offerTitle;    // set per scene: its line naming the level
  Handle<GameObject> deleteConfirm;  // set per scene: the panel asking before a level is deleted
  Handle<Text> deleteTitle;          // set per scene: its line naming the level
  float rowStep = 116;         // canvas units from one row's top to the next's
  float reservedUnits = 300;   // canvas height the title and the bottom keys take

  void NewLevel();
  void BackToCampaign();
  void NextPage();
  void PreviousPage();
  // The offered shared level: saved as the player's own and played, or a copy opened in the editor.
  void PlayShared();
  void EditSharedCopy();
  void CloseOffer();
  // The level the Delete key asked about: removed (with its picture, proof and stars), or kept.
  void ConfirmDelete();
  void KeepLevel();
  // What the status line says now.
  std::string statusLine() const { return status ? status->text : ""; }

  // The rows' levels on this page (for tests).
  const std::vector<LevelEntry>& levels() const { return _levels; }
  int page() const { return _page; }
  int rowsPerPage() const { return _perPage; }

 protected:
  void Start() override;

 private:
  void ShowPage();
  void PlayRow(const std::string& stem);
  void EditRow(const std::string& stem);
  void ShareRow(const std::string& stem);
  void AskDelete(const LevelEntry& level);
  void Say(const std::string& line);
  // Takes the shared level the page brought, if any: offered when it is proven, else refused.
  void TakeSharedOffer();

  std::vector<LevelEntry> _levels;
  int _page = 0, _perPage = 1;
  std::vector<Handle<GameObject>> _rowObjects;  // this scene owns them
  std::vector<Connection> _clicks;               // the rows' keys, for this screen's life
  std::optional<SharedLevel> _offered;
  LevelEntry _deleting;  // the level the open confirmation names
};
