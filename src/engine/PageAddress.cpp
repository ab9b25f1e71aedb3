/*
 * Connects C++ to the surrounding browser page through embedded JavaScript that keeps its state in
 * window.holeway; builds without Emscripten get stubs with the same signatures.
 */
#include "engine/PageAddress.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <cstdlib>

// clang-format off
EM_JS(char*, holeway_show_link, (const char* fragment), {
  var page = window.holeway || (window.holeway = {});
  history.replaceState(null, '', '#' + UTF8ToString(fragment));
  var link = location.href;
  page.sharedLink = link;
  page.linkCopied = false;
  if (navigator.clipboard && navigator.clipboard.writeText)
    navigator.clipboard.writeText(link).then(function () { page.linkCopied = true; }, function () {});
  var bytes = lengthBytesUTF8(link) + 1, out = _malloc(bytes);
  stringToUTF8(link, out, bytes);
  return out;
});
// Creates window.holeway if it is absent, so Tell and ShowLink work in either order; a repeated
// key overwrites.
EM_JS(void, holeway_tell, (const char* key, const char* value), {
  var page = window.holeway || (window.holeway = {});
  page[UTF8ToString(key)] = UTF8ToString(value);
});
// clang-format on
#endif

namespace PageAddress {

#ifdef __EMSCRIPTEN__
bool InPage() { return true; }

// The clipboard write finishes later, so linkCopied is still false on return.
std::string ShowLink(const std::string& fragment) {
  char* link = holeway_show_link(fragment.c_str());
  std::string out = link ? link : "";
  // The script allocated this buffer with _malloc, so it is freed here, after the copy into `out`.
  std::free(link);
  return out;
}

void Tell(const std::string& key, const std::string& value) { holeway_tell(key.c_str(), value.c_str()); }
#else
bool InPage() { return false; }
std::string ShowLink(const std::string&) { return ""; }
void Tell(const std::string&, const std::string&) {}
#endif

}  // namespace PageAddress
