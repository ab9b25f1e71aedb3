#pragma once
// A divider for tidy scene trees: an empty object that shows up as a coloured title row among the
// objects in the editor. Only its look is stored here; at play time it is inert.
#include <cstdint>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Math.h"

// Where text sits in its box, row by row from the top left.
enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr EnumName<TextAnchor> list[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};

class Spliter : public Component {
 public:
  static void Reflect(TypeBuilder<Spliter>& t);

  const Color& TextColor() const { return textColor; }
  const Color& BackgroundColor() const { return backgroundColor; }
  TextAnchor TextAlignment() const { return textAlignment; }
  bool Extend() const { return extend; }

 private:
  Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  TextAnchor textAlignment = TextAnchor::MiddleCenter;
  bool extend = false;
};
