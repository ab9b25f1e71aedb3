#pragma once
// Packing a level into few printable characters, for an export file and a link's fragment: a
// small LZ77 compressor (levels repeat the same objects over and over) and base64url. The
// decoders take any bytes: a bad stream is refused with a reason, never read past its end, and
// never grows past the limit it is given.
#include <cstddef>
#include <optional>
#include <string>

namespace LevelCodec {

std::string Compress(const std::string& bytes);
// The original bytes, or none (with `why`) when the stream is damaged or would be longer than `limit`.
std::optional<std::string> Decompress(const std::string& stream, size_t limit, std::string& why);

// RFC 4648's URL alphabet, without padding.
std::string Base64UrlEncode(const std::string& bytes);
std::optional<std::string> Base64UrlDecode(const std::string& text, std::string& why);

}  // namespace LevelCodec
