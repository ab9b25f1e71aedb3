#pragma once
// Tweens on tweeny: a sequence of relative turns of an object, each over its own time with its
// own ease, played once or looped without end. Turns are about the object's own axes and are
// interpolated as angles, so a turn of 720 degrees spins twice. A looped sequence restarts from
// the rotation it started with (a full 360 turn therefore loops seamlessly).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

#include "engine/EnumNames.h"

class GameObject;

// The easings a tween may use; Unset plays as Linear.
enum class Ease : int {
  Unset = 0, Linear = 1,
  InSine = 2, OutSine = 3, InOutSine = 4,
  InQuad = 5, OutQuad = 6, InOutQuad = 7,
  InCubic = 8, OutCubic = 9, InOutCubic = 10,
  InQuart = 11, OutQuart = 12, InOutQuart = 13,
  InQuint = 14, OutQuint = 15, InOutQuint = 16,
  InExpo = 17, OutExpo = 18, InOutExpo = 19,
  InCirc = 20, OutCirc = 21, InOutCirc = 22,
  InElastic = 23, OutElastic = 24, InOutElastic = 25,
  InBack = 26, OutBack = 27, InOutBack = 28,
  InBounce = 29, OutBounce = 30, InOutBounce = 31,
};
template <>
struct EnumNames<Ease> {
  static constexpr EnumName<Ease> list[] = {
      {"Unset", Ease::Unset}, {"Linear", Ease::Linear}, {"InSine", Ease::InSine},
      {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},
      {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},
      {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
      {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},
      {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
      {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo}, {"InCirc", Ease::InCirc},
      {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc}, {"InElastic", Ease::InElastic},
      {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic}, {"InBack", Ease::InBack},
      {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack}, {"InBounce", Ease::InBounce},
      {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce}};
};

namespace Tween {
// The eased fraction of x (0..1) for `ease`, as the tween plays it.
float Evaluate(Ease ease, float x);
}  // namespace Tween

class TweenSequence {
 public:
  static constexpr int kEndless = -1;
  TweenSequence();
  ~TweenSequence();
  TweenSequence(TweenSequence&&) noexcept;
  TweenSequence& operator=(TweenSequence&&) noexcept;

  // Appends a turn by `degrees` about the target's own axes over `seconds`.
  TweenSequence& AppendRotate(const Vector3& degrees, float seconds, Ease ease = Ease::Linear);
  // How often the sequence plays: kEndless, or a count of 1 or more.
  TweenSequence& SetLoops(int loops);

  // Starts the sequence on `target` from its current local rotation.
  void Play(GameObject& target);
  void Kill() { _playing = false; }
  // Advances by dt seconds and poses the target; false once finished (or never played).
  bool Update(float dt);

  bool isPlaying() const { return _playing; }
  bool empty() const { return _steps.empty(); }
  // Seconds of one pass through the sequence.
  float duration() const;
  int completedLoops() const { return _completedLoops; }
  // The accumulated turn of the current pass, in degrees.
  Vector3 currentAngles() const { return _angles; }

 private:
  struct Step {
    Vector3 degrees;
    float seconds;
    Ease ease;
  };
  struct Track;  // the sequence as one multi-point tweeny tween, built by Play
  void Pose(float passTime);

  std::vector<Step> _steps;
  int _loops = 1;
  Handle<GameObject> _target;
  Quaternion _startRotation = Math::Identity;
  float _time = 0;  // seconds into the current pass
  int _completedLoops = 0;
  bool _playing = false;
  Vector3 _angles{0.0f};
  std::unique_ptr<Track> _track;
};
