#pragma once
// What a damaged preference file still gives, copied into a new one before the damaged file is
// set aside: a damaged page of the analytics outbox, or a broken header field, must not cost the
// player the progress that sits on intact pages. Engine code only (Preferences.cpp).
#include <string>

namespace PreferenceSalvage {

struct Carried {
  long preferences = 0;  // rows of the preference table
  long others = 0;       // rows of the other tables (the analytics outbox)
};

// Builds a new store at `target` (an absent or empty file) from a copy of `damaged` whose header
// is mended, reading every row that a damaged page does not hide; the preference table gets the
// shape `schema` creates. `damaged` itself is only read. False, with `target` removed, when not
// even the list of tables could be read.
bool CopyReadable(const std::string& damaged, const std::string& target, const char* schema, Carried& carried);

}  // namespace PreferenceSalvage
