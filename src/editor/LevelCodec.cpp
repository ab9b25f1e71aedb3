/*
 * Packs bytes with a greedy LZ77 coder and spells bytes as base64url text, and undoes both.
 * Compress and Decompress mirror each other: they share the magic, kMinMatch and the order of the
 * flag bits, so a change to the format has to be made in both. The two base64url functions stand
 * apart from them and are not called by them. Nothing is kept between calls, and a decoder that
 * refuses its input fills `why` and returns no value.
 */
#include "editor/LevelCodec.h"

#include <cstdint>
#include <vector>

// The stream: "HL1", the original length as a base-128 varint, then groups of a flag byte and
// eight items (fewer at the end), each a literal byte (flag bit 0) or a match (bit 1) of three
// bytes: distance back (16 bits, little end first, 1..65535) and length - kMinMatch.
namespace LevelCodec {
namespace {
constexpr char kMagic[] = "HL1";
constexpr size_t kMinMatch = 4;
// A length is stored as one byte above kMinMatch, so a match covers 4 to 259 bytes.
constexpr size_t kMaxMatch = kMinMatch + 255;
constexpr size_t kWindow = 65535;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 48;  // candidates tried per position: enough for a level's repeats

// Reads four bytes, so i + 4 must not pass the end; both callers check this first. The casts
// through uint8_t keep a negative char from spreading its sign over the other bytes.
uint32_t HashAt(const std::string& s, size_t i) {
  uint32_t v = uint8_t(s[i]) | uint32_t(uint8_t(s[i + 1])) << 8 | uint32_t(uint8_t(s[i + 2])) << 16 |
               uint32_t(uint8_t(s[i + 3])) << 24;
  // The top 15 bits of the product index `head`, which has 1 << kHashBits entries.
  return (v * 2654435761u) >> (32 - kHashBits);
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}  // namespace

std::string Compress(const std::string& in) {
  std::string out(kMagic);
  // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
  for (uint64_t n = in.size();; n >>= 7) {
    if (n < 0x80) {
      out.push_back(char(n));
      break;
    }
    out.push_back(char((n & 0x7f) | 0x80));
  }
  // `head` holds the latest position of each hash and `prev` links a position to the one before it
  // with the same hash; -1 ends a chain.
  std::vector<int64_t> head(size_t(1) << kHashBits, -1), prev(in.size(), -1);
  auto insert = [&](size_t i) {
    // The last three positions cannot start a match, and HashAt would read past the end there.
    if (i + kMinMatch > in.size()) return;
    uint32_t h = HashAt(in, i);
    prev[i] = head[h];
    head[h] = int64_t(i);
  };
  size_t flagAt = 0;
  // A full count makes the first pass open a group, so empty input writes no flag byte.
  int items = 8;
  size_t i = 0;
  while (i < in.size()) {
    if (items == 8) {
      flagAt = out.size();
      out.push_back(0);
      items = 0;
    }
    size_t bestLen = 0, bestDist = 0;
    if (i + kMinMatch <= in.size()) {
      int64_t cand = head[HashAt(in, i)];
      // The chain runs from the nearest position to the farthest, so the first one outside the
      // window ends the search.
      for (int chain = 0; cand >= 0 && chain < kMaxChain && i - size_t(cand) <= kWindow; ++chain, cand = prev[size_t(cand)]) {
        // A match may run on past i into the bytes it is itself describing: "aaaaaaaa" becomes one
        // literal and a match of distance 1 and length 7.
        size_t len = 0, limit = std::min(kMaxMatch, in.size() - i);
        while (len < limit && in[size_t(cand) + len] == in[i + len]) ++len;
        // Only a longer match replaces the best, so among equals the nearest stays.
        if (len > bestLen) bestLen = len, bestDist = i - size_t(cand);
        if (len == limit) break;
      }
    }
    // Different bytes can share a hash, so a candidate may match fewer than four bytes; those go
    // out as literals.
    if (bestLen >= kMinMatch) {
      out[flagAt] = char(uint8_t(out[flagAt]) | (1u << items));
      out.push_back(char(bestDist & 0xff));
      out.push_back(char(bestDist >> 8));
      out.push_back(char(bestLen - kMinMatch));
      // Positions inside the match are indexed too, so later matches can start in the middle of
      // it.
      for (size_t k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      out.push_back(in[i]);
      insert(i);
      ++i;
    }
    ++items;
  }
  return out;
}

std::optional<std::string> Decompress(const std::string& s, size_t limit, std::string& why) {
  if (s.compare(0, 3, kMagic) != 0) {
    why = "not a packed level";
    return std::nullopt;
  }
  size_t p = 3;
  uint64_t length = 0;
  for (int shift = 0;; shift += 7) {
    // Nine groups of seven bits are the most accepted, which keeps the shift below the 64 bits of
    // `length`.
    if (p >= s.size() || shift > 56) {
      why = "its length is cut off";
      return std::nullopt;
    }
    uint8_t b = uint8_t(s[p++]);
    length |= uint64_t(b & 0x7f) << shift;
    if (!(b & 0x80)) break;
  }
  // Checked before the reserve below, so a huge claimed length is refused without asking for its
  // memory.
  if (length > limit) {
    why = "it unpacks to " + std::to_string(length) + " bytes, more than " + std::to_string(limit);
    return std::nullopt;
  }
  std::string out;
  out.reserve(size_t(length));
  while (out.size() < length) {
    if (p >= s.size()) {
      why = "it ends early";
      return std::nullopt;
    }
    uint8_t flags = uint8_t(s[p++]);
    // The last group may hold fewer than eight items; its remaining flag bits are not looked at.
    for (int item = 0; item < 8 && out.size() < length; ++item) {
      if (!(flags & (1u << item))) {
        if (p >= s.size()) {
          why = "it ends early";
          return std::nullopt;
        }
        out.push_back(s[p++]);
        continue;
      }
      if (p + 3 > s.size()) {
        why = "it ends early";
        return std::nullopt;
      }
      size_t dist = uint8_t(s[p]) | size_t(uint8_t(s[p + 1])) << 8;
      size_t len = uint8_t(s[p + 2]) + kMinMatch;
      p += 3;
      if (dist == 0 || dist > out.size()) {
        why = "it refers back before its start";
        return std::nullopt;
      }
      // A match that would overshoot is refused, not cut, so the loop ends at exactly `length`
      // bytes.
      if (out.size() + len > length) {
        why = "it runs past its length";
        return std::nullopt;
      }
      // Fixed before the copy because out.size() grows during it. With "a" written, distance 1 and
      // length 7 give eight a's.
      const size_t from = out.size() - dist;
      for (size_t k = 0; k < len; ++k) out.push_back(out[from + k]);  // may overlap what it writes
    }
  }
  if (p != s.size()) {
    why = "it goes on past its end";
    return std::nullopt;
  }
  return out;
}

std::string Base64UrlEncode(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
    for (int k = 3; k >= 0; --k) out.push_back(kAlphabet[(v >> (6 * k)) & 63]);
  }
  // One byte left over gives two characters and two bytes give three, with no padding: "M" becomes
  // "TQ".
  if (size_t rest = in.size() - i) {
    uint32_t v = uint32_t(uint8_t(in[i])) << 16 | (rest == 2 ? uint32_t(uint8_t(in[i + 1])) << 8 : 0);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    if (rest == 2) out.push_back(kAlphabet[(v >> 6) & 63]);
  }
  return out;
}

std::optional<std::string> Base64UrlDecode(const std::string& text, std::string& why) {
  // A single character left over carries six bits, too few for a byte.
  if (text.size() % 4 == 1) {
    why = "its length cannot be base64";
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    int v = c >= 'A' && c <= 'Z' ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '-' ? 62
            : c == '_' ? 63
                       : -1;
    if (v < 0) {
      why = "character " + std::to_string(i + 1) + " is not base64url";
      return std::nullopt;
    }
    // Bits already written out drift up and fall off the top of `acc`; only the lowest `bits` of
    // them still count.
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(char((acc >> bits) & 0xff));
    }
  }
  return out;
}

}  // namespace LevelCodec
