#pragma once
// A progress bar: an image filled from 0 to 1 and a caption made from a composite format
// ("{0} %": argument 0, then " %"; "{0} / {1}": both arguments; "{{" and "}}" are braces).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Nuvora::UI {

class ProgressBar : public Component {
 public:
  static void Reflect(TypeBuilder<ProgressBar>& t);

  // Set per scene.
  Handle<Image> bar;
  Handle<Text> text;
  std::string format = "{0} %";

  // Fills to `progress` (0 empty, 1 full); the caption gets progress x 100.
  void SetProgress(float progress);
  // Fills to current / count; the caption is formatted with {0} = current and {1} = count.
  void SetProgress(int current, int count);
  // Empty, with a caption of 0.
  void Reset();

  // `format` with each {i} replaced by args[i]; false (and `out` the format as it is) when the
  // format names an argument not given or has a stray brace.
  static bool Format(const std::string& format, const std::vector<std::string>& args, std::string& out);

 private:
  void Apply(float fill, const std::vector<std::string>& args);
  bool _badFormatLogged = false;  // one line per bar, not one per frame
};

}  // namespace Nuvora::UI
