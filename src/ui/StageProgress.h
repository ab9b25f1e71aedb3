#pragma once
// A row of stage icons, first to last, each inactive, in progress or done.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Image.h"

class StageProgress : public Component {
 public:
  static void Reflect(TypeBuilder<StageProgress>& t);

  // One icon and its three pictures.
  struct Stage {
    Handle<Image> image;
    std::string inactiveSprite, inProgressSprite, doneSprite;

    // Each shows the matching picture.
    void Inactive();
    void InProgress();
    void Done();
  };

  std::vector<Stage> stages;  // set per scene, at least one

  // Every stage inactive, then the first in progress.
  void Reset();
  // Stage `stage` (counted from 1) done and the next in progress; the last one only done.
  void EndStage(int stage);
};

template <>
struct FieldCodec<StageProgress::Stage> {
  static bool Read(const Json& v, StageProgress::Stage& out, ReadContext& ctx);
  static Json Write(const StageProgress::Stage& stage, WriteContext& ctx);
};
