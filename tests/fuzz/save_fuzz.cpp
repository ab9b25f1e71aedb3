// The saved record's reader: any bytes as the text stored under the preference "Data".
// Every refusal is one line naming the preference; a text read whole writes back a text that
// reads to the same record; a text refused whole leaves the defaults.
#include <vector>

#include "FuzzKit.h"
#include "save/RecordText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Setup();
  const std::string source = "preference \"Data\"";
  SaveLoadData record;
  std::vector<std::string> problems;
  RecordRead read = ReadRecordText(fuzzkit::Text(data, size), source, record, problems);
  for (const std::string& line : problems) {
    fuzzkit::RequireOneLine(line, source);
    fuzzkit::Refused(line);
  }
  if ((read == RecordRead::Whole) != problems.empty()) std::abort();

  const std::string written = RecordToText(record);
  if (read == RecordRead::Unreadable && written != RecordToText(SaveLoadData{})) std::abort();
  SaveLoadData again;
  std::vector<std::string> none;
  if (ReadRecordText(written, source, again, none) != RecordRead::Whole || RecordToText(again) != written) std::abort();
  return 0;
}
