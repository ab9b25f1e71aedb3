/*
 * Copies text byte by byte, spelling out control bytes and passing everything else through,
 * including UTF-8 bytes from 0x80 up.
 */
#include "engine/EscapedText.h"

std::string EscapeControlBytes(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20.
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
      continue;
    }
    out += '\\';
    switch (c) {
      case '\n': out += 'n'; break;
      case '\r': out += 'r'; break;
      case '\t': out += 't'; break;
      default:
        out += 'x';
        // High digit first: 0x1b ends as \x1b.
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  return out;
}
