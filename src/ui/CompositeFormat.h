#pragma once
// Composite formats of the overlay's labels: "{0}" stands for the one argument.
#include <string>

namespace ui_format {
// `format` with every "{0}" replaced by `value`; a format without it is returned unchanged.
inline std::string Format(const std::string& format, const std::string& value) {
  std::string out;
  for (size_t i = 0; i < format.size();) {
    if (format.compare(i, 3, "{0}") == 0) {
      out += value;
      i += 3;
    } else {
      out += format[i++];
    }
  }
  return out;
}
}  // namespace ui_format
