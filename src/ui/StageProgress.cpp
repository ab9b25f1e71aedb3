/*
 * Drives a row of stage icons and reads and writes each stage as JSON. The row stores no current
 * stage: the pictures are the state, so callers start with Reset and then report each finished
 * stage by number to EndStage. The codec at the end is strict about unknown fields and lenient
 * about absent ones.
 */
#include "ui/StageProgress.h"

#include <cassert>

#include "engine/GameObject.h"
#include "engine/JsonText.h"

void StageProgress::Reflect(TypeBuilder<StageProgress>& t) {
  t.Field("stages", &StageProgress::stages);
  t.Operation("Reset", &StageProgress::Reset);
  // An empty string means the check passed; other text is the error.
  t.Check([](const StageProgress& p) { return p.stages.empty() ? std::string("stages: a stage row needs one stage at least") : std::string(); });
}

void StageProgress::Stage::Inactive() {
  if (Image* i = image.Get()) i->SetSprite(inactiveSprite);
}
void StageProgress::Stage::InProgress() {
  if (Image* i = image.Get()) i->SetSprite(inProgressSprite);
}
void StageProgress::Stage::Done() {
  if (Image* i = image.Get()) i->SetSprite(doneSprite);
}

void StageProgress::Reset() {
  assert(!stages.empty() && "StageProgress::Reset: the row has no stage");
  for (Stage& s : stages) s.Inactive();
  if (!stages.empty()) stages[0].InProgress();
}

void StageProgress::EndStage(int stage) {
  assert(stage >= 1 && stage <= static_cast<int>(stages.size()) && "StageProgress::EndStage: no such stage");
  // Repeats the assert's test for builds where NDEBUG removes asserts, so a bad number changes
  // nothing.
  if (stage < 1 || stage > static_cast<int>(stages.size())) return;
  stages[static_cast<size_t>(stage - 1)].Done();
  // The 1-based number doubles as the 0-based index of the next stage: in a row of three,
  // EndStage(2) marks stages[1] done and stages[2] in progress, and EndStage(3) has no next.
  if (stage < static_cast<int>(stages.size())) stages[static_cast<size_t>(stage)].InProgress();
}

namespace {
const char* const kStageFields[] = {"image", "inactiveSprite", "inProgressSprite", "doneSprite"};
}  // namespace

bool FieldCodec<StageProgress::Stage>::Read(const Json& v, StageProgress::Stage& out, ReadContext& ctx) {
  if (!v.is_object()) return ctx.Fail("expected a stage {\"image\", \"inactiveSprite\", \"inProgressSprite\", \"doneSprite\"}, got " + v.dump()), false;
  for (auto it = v.begin(); it != v.end(); ++it) {
    bool known = false;
    for (const char* f : kStageFields) known = known || it.key() == f;
    if (!known) return ctx.Fail("a stage has no field " + QuotedForLine(it.key())), false;
  }
  // Filled locally first, so a failed read leaves out untouched.
  StageProgress::Stage stage;
  auto field = [&](const char* name, auto& target) {
    // An absent field counts as success and keeps its default.
    if (!v.contains(name)) return true;
    // The target's own type picks the codec, Handle<Image> or std::string.
    if (FieldCodec<std::decay_t<decltype(target)>>::Read(v[name], target, ctx)) return true;
    ctx.error = std::string(name) + ": " + ctx.error;
    return false;
  };
  // The chain stops at the first failure, so the error names that field.
  if (!field("image", stage.image) || !field("inactiveSprite", stage.inactiveSprite) ||
      !field("inProgressSprite", stage.inProgressSprite) || !field("doneSprite", stage.doneSprite))
    return false;
  out = std::move(stage);
  return true;
}

Json FieldCodec<StageProgress::Stage>::Write(const StageProgress::Stage& stage, WriteContext& ctx) {
  return Json{{"image", FieldCodec<Handle<Image>>::Write(stage.image, ctx)},
              {"inactiveSprite", stage.inactiveSprite},
              {"inProgressSprite", stage.inProgressSprite},
              {"doneSprite", stage.doneSprite}};
}
