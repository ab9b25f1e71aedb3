#pragma once
// Scene files give a force mode as its number: 0 Force, 1 Impulse, 2 VelocityChange or
// 5 Acceleration. The numbers have gaps, so the enumeration's plain bounds cannot say it.
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"

template <>
struct FieldCodec<ForceMode> {
  static bool Read(const Json& v, ForceMode& out, ReadContext& ctx) {
    if (v.is_number_integer()) {
      const int64_t n = v.get<int64_t>();
      if (n == 0 || n == 1 || n == 2 || n == 5) {
        out = static_cast<ForceMode>(n);
        return true;
      }
    }
    ctx.Fail("expected a force mode (0, 1, 2 or 5), got " + v.dump());
    return false;
  }
  static Json Write(const ForceMode& v, WriteContext&) { return static_cast<int>(v); }
};
