/*
 * Fills a grid with template copies and measures the time on a steady clock. The dimension is read
 * from JSON by a codec that limits each side, and Start then runs Create once, which places,
 * optionally prepares and finally reports.
 */
#include "devtools/Creator.h"

#include <chrono>
#include <cmath>

#include "engine/Log.h"
#include "engine/Prefabs.h"
#include "ground/TempPlane.h"

bool FieldCodec<GridSize>::Read(const Json& v, GridSize& out, ReadContext& ctx) {
  // A number written as 3.0 is refused too, since JSON parsing keeps it as floating point.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
    return ctx.Fail("expected two whole numbers [x, y], got " + v.dump()), false;
  for (size_t i = 0; i < 2; ++i) {
    // Compared in 64 bits, so 5000000000 is refused here instead of being cut down by the int
    // casts below.
    const int64_t n = v[i].get<int64_t>();
    if (n > GridSize::kMax || n < -GridSize::kMax)
      return ctx.Fail("[" + std::to_string(i) + "]: " + std::to_string(n) + " is outside -" +
                      std::to_string(GridSize::kMax) + ".." + std::to_string(GridSize::kMax)),
             false;
  }
  // Assigned only after both numbers pass, so a failed read leaves out untouched. Negative sizes
  // are accepted and simply yield no cells.
  out = {static_cast<int>(v[0].get<int64_t>()), static_cast<int>(v[1].get<int64_t>())};
  return true;
}

void Creator::Reflect(TypeBuilder<Creator>& t) {
  t.Field("tileTemplate", &Creator::tileTemplate)
      .Field("parent", &Creator::parent)
      .Field("dimension", &Creator::dimension)
      .Field("text", &Creator::text)
      .Field("needInit", &Creator::needInit);
}

Vector3 Creator::CellPosition(int i, int j, const GridSize& size) {
  // Centres the grid by shifting half its span: four cells along x sit at -1.5, -0.5, 0.5 and 1.5,
  // three at -1, 0 and 1.
  return {static_cast<float>(i) - static_cast<float>(size.x - 1) * 0.5f,
          static_cast<float>(j) - static_cast<float>(size.y - 1) * 0.5f, 0.0f};
}

void Creator::Start() { Create(); }

void Creator::Create() {
  const auto began = std::chrono::steady_clock::now();
  Transform* under = parent ? &parent->transform() : nullptr;
  // Limits the missing-plane warning to one per Create, as every cell copies the same template.
  bool toldMissingPlane = false;
  // An empty grid needs no template, so it draws no warning.
  if (!tileTemplate && dimension.x > 0 && dimension.y > 0)
    Debug::LogWarning("Creator on \"" + name() + "\": tileTemplate is not set, the grid stays empty");
  for (int i = 0; tileTemplate && i < dimension.x; ++i)
    for (int j = 0; j < dimension.y; ++j) {
      GameObject* copy = Instantiate(tileTemplate, CellPosition(i, j, dimension), Math::Identity, under);
      if (!copy || !needInit) continue;
      if (auto* plane = copy->GetComponent<TempPlane>()) {
        plane->CheckInitiate(plane);
      } else if (!toldMissingPlane) {
        toldMissingPlane = true;
        Debug::LogWarning("Creator on \"" + name() + "\": tileTemplate has no TempPlane, needInit prepares nothing");
      }
    }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  // Appending keeps the label's caption, and a further Create adds its own time after the earlier
  // one.
  if (text) text->text += std::to_string(std::llround(ms)) + " ms";
}
