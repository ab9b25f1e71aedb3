#pragma once
// Text from outside (a path, a command-line word, a line of a data file) echoed in an error: its
// control bytes are written as escapes, so the error stays one line and cannot move the cursor
// or clear a terminal.
#include <string>

// `text` with \n, \r, \t as such and every other control byte (and DEL) as \xHH.
std::string EscapeControlBytes(const std::string& text);
