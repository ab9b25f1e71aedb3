#include "engine/ShortestNumber.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Digits d1 d2 ... dn meaning 0.d1d2...dn x 10^(exponent + 1), that is d1.d2...dn x 10^exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The value rounded to `count` significant digits, as printf rounds it (correctly, to nearest).
Decimal Rounded(double magnitude, int count) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
  Decimal d;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.exponent = std::atoi(p + 1);
  return d;
}

// The neighbour one unit of the last digit up or down; empty digits when it leaves the count.
Decimal Step(const Decimal& d, int by) {
  Decimal n = d;
  int i = static_cast<int>(n.digits.size()) - 1;
  if (by > 0) {
    while (i >= 0 && n.digits[i] == '9') n.digits[i--] = '0';
    if (i < 0) return {"1" + std::string(n.digits.size() - 1, '0'), d.exponent + 1};
    ++n.digits[i];
  } else {
    while (i >= 0 && n.digits[i] == '0') n.digits[i--] = '9';
    if (i <= 0 && (i < 0 || n.digits[0] == '1')) return {};  // would lose its leading digit
    --n.digits[i];
  }
  return n;
}

std::string ExponentForm(const Decimal& d) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) s += "." + d.digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return s + e;
}

// A whole number past its shortest digits is written with its exact digits, not zeros; the
// length is the same either way.
std::string PlainForm(const Decimal& d, double magnitude) {
  int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
  if (d.exponent >= n - 1) {
    std::string whole(static_cast<size_t>(d.exponent) + 8, '\0');
    whole.resize(static_cast<size_t>(std::snprintf(whole.data(), whole.size(), "%.0f", magnitude)));
    return whole;
  }
  return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

double ValueOf(const Decimal& d) { return std::strtod(("0." + d.digits + "e" + std::to_string(d.exponent + 1)).c_str(), nullptr); }

// Shortest digits that read back to the value through `readBack`; of several, the nearest, so
// the correctly rounded ones first (printf rounds ties to even, as the standard asks) and a
// neighbour only when they fail.
template <typename T, typename ReadBack>
std::string Shortest(T value, int maxDigits, ReadBack readBack) {
  assert(std::isfinite(value));
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  double magnitude = std::fabs(static_cast<double>(value));
  auto readsBack = [&](const Decimal& c, int count) {
    return c.digits.size() == static_cast<size_t>(count) && readBack(c) == static_cast<T>(magnitude);
  };
  Decimal best;
  for (int count = 1; count <= maxDigits && best.digits.empty(); ++count) {
    Decimal nearest = Rounded(magnitude, count);
    for (const Decimal& c : {nearest, Step(nearest, -1), Step(nearest, +1)})
      if (readsBack(c, count)) {
        best = c;
        break;
      }
  }
  assert(!best.digits.empty());  // maxDigits always reads back
  // Trailing zeros say nothing; the forms below put back what the exponent needs.
  while (best.digits.size() > 1 && best.digits.back() == '0') best.digits.pop_back();
  std::string plain = PlainForm(best, magnitude), exponent = ExponentForm(best);
  std::string text = exponent.size() < plain.size() ? exponent : plain;
  return value < 0 ? "-" + text : text;
}

}  // namespace

std::string ShortestText(float value) {
  return Shortest(value, 9, [](const Decimal& d) {
    return std::strtof(("0." + d.digits + "e" + std::to_string(d.exponent + 1)).c_str(), nullptr);
  });
}

std::string ShortestText(double value) { return Shortest(value, 17, ValueOf); }
