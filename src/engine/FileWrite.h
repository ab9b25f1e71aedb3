#pragma once
// Writing an output file (a screenshot, a saved script) so that a reader never finds half of
// one: the bytes go to a temporary file beside it, which is renamed into place only once every
// write succeeded. A failed write (a full disk) leaves nothing behind and says so.
#include <string>

// Whether a file can be created in the folder of `path`: creates and removes a temporary file
// there. False with one line in `error`.
bool CheckCanWriteBeside(const std::string& path, std::string& error);
// Writes `bytes` to `path` through a temporary file renamed into place; false with one line in
// `error` (and no temporary file left) when any step fails.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error);
