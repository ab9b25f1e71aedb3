#pragma once
// The browser page around the game: a shared level's link goes into the address's fragment (and
// to the clipboard where the page may write it), and the page hears what became of a link it
// opened. Natively there is no page: the calls do nothing.
#include <string>

namespace PageAddress {

// Whether the game runs inside a browser page.
bool InPage();
// Puts `fragment` (without '#') into the page's address, offers the link to the clipboard, and
// keeps it as window.holeway.sharedLink; the link, or "" outside a page.
std::string ShowLink(const std::string& fragment);
// Sets window.holeway[key] to the text `value`, for the page's tests and tools.
void Tell(const std::string& key, const std::string& value);

}  // namespace PageAddress
