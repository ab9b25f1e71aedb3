#pragma once
// The saved record as the text stored under the preference "Data": compact JSON, members in the
// record's order, every member written, each leaf an object {"Value": ...}. The reader fills a
// fresh record in place: a member missing from the text keeps its default, extra members in the
// text are skipped, and a member of the wrong kind keeps its default with one line naming it.
#include <cstddef>
#include <string>
#include <vector>

#include "save/SaveLoadData.h"

// Longer stored texts are refused whole: the real record is a few hundred bytes.
constexpr size_t kMaxRecordTextBytes = 1u << 20;

// Why a text of `bytes` bytes is no record the reader takes, or "" when its size is fine. The
// writer asks too, so it never stores what the next start would refuse.
std::string RecordSizeRefusal(size_t bytes);

enum class RecordRead {
  Whole,       // every member present was applied
  Partly,      // some members were refused and kept their defaults
  Unreadable,  // not a record at all (not JSON, not an object, too long): nothing was applied
};

// The stored text of `data`.
std::string RecordToText(const SaveLoadData& data);

// Applies `text` onto `data`, which holds its defaults. Each refusal adds one line to `problems`,
// starting with `source` and naming the member. A tutorial number listed more than once is kept
// once (older builds added one each time a level ended).
RecordRead ReadRecordText(const std::string& text, const std::string& source, SaveLoadData& data,
                          std::vector<std::string>& problems);
