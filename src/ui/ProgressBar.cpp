/*
 * Turns progress into a fill and a caption. Both SetProgress overloads reduce their input to a
 * fill and a list of text arguments and pass them to Apply, which writes the image and the label;
 * Reset takes the same path. Format parses all or nothing: one bad placeholder gives back the raw
 * format.
 */
#include "ui/ProgressBar.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ShortestNumber.h"

namespace Nuvora::UI {

void ProgressBar::Reflect(TypeBuilder<ProgressBar>& t) {
  t.Field("bar", &ProgressBar::bar).Field("text", &ProgressBar::text).Field("format", &ProgressBar::format);
  t.Operation("Reset", &ProgressBar::Reset);
}

bool ProgressBar::Format(const std::string& format, const std::vector<std::string>& args, std::string& out) {
  std::string result;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        // The extra step skips the second brace of the pair, so "}}" yields one "}".
        result += '}', ++i;
        continue;
      }
      return out = format, false;
    }
    if (c != '{') {
      result += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      result += '{', ++i;
      continue;
    }
    size_t close = format.find('}', i);
    // At most three digits fit between the braces, so index stays at 999 or less and cannot
    // overflow. For "{12}" close - i is 3; "{}" is refused.
    if (close == std::string::npos || close == i + 1 || close - i > 4) return out = format, false;
    size_t index = 0;
    for (size_t j = i + 1; j < close; ++j) {
      if (format[j] < '0' || format[j] > '9') return out = format, false;
      index = index * 10 + static_cast<size_t>(format[j] - '0');
    }
    if (index >= args.size()) return out = format, false;
    result += args[index];
    i = close;
  }
  out = std::move(result);
  return true;
}

void ProgressBar::Apply(float fill, const std::vector<std::string>& args) {
  // The renderer draws fills of 0..1 only; a count of 0 gives no fill rather than NaN.
  if (Image* image = bar.Get()) image->fillAmount = std::isfinite(fill) ? Math::Clamp01(fill) : 0.0f;
  std::string caption;
  if (!Format(format, args, caption) && !_badFormatLogged) {
    _badFormatLogged = true;
    Debug::LogWarning("ProgressBar on \"" + gameObject()->name + "\": format \"" + format +
                      "\" names an argument it is not given or has a stray brace; shown as it is");
  }
  if (Text* label = text.Get()) label->SetText(caption);
}

void ProgressBar::SetProgress(float progress) {
  float percent = progress * 100.0f;
  // The caption is not clamped as the fill is: 1.5 fills the bar and passes 150.
  Apply(progress, {std::isfinite(percent) ? ShortestText(percent) : std::string("0")});
}

void ProgressBar::SetProgress(int current, int count) {
  // The casts come before the division: 3 of 4 gives 0.75, where integer division would give 0.
  float fill = count != 0 ? static_cast<float>(current) / static_cast<float>(count) : 0.0f;
  Apply(fill, {std::to_string(current), std::to_string(count)});
}

void ProgressBar::Reset() { SetProgress(0.0f); }

}  // namespace Nuvora::UI
