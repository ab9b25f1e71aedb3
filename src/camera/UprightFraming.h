#pragma once
// How an upright screen frames the level. Its projection keeps the landscape's width (the
// camera's own rule), which leaves the squad a thin band of tiny figures; this closes in on what
// matters, through the camera's zoom and lens shift alone, so the rig's path, the simulation and
// every landscape view stay as they are.
//
// Following, the view zooms in about the followed figure, which keeps the landscape's look-ahead
// along +x, and looks further down while it falls. Given subjects (the squad and the gate before
// the release, the fighters in a fight), it fits them instead. Either way figures stay tall
// enough to read, and the HUD's bands at the top and bottom of the screen hold nothing to see.
#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Math.h"

// Points the view must hold, in world units.
struct FramingSubjects {
  std::vector<Vector3> must;  // kept in view whatever it costs
  std::vector<Vector3> wish;  // brought in as far as the closest allowed zoom leaves room
  // Below this height there is only the level's underside: the view's bottom edge stays above
  // it as far as `must` allows.
  std::optional<float> lowestShown;

  bool empty() const { return must.empty() && wish.empty(); }
  void Clear() {
    must.clear();
    wish.clear();
    lowestShown.reset();
  }
  // A standing figure's box: its feet at `feet`, the room for its emoji over its head.
  void AddFigure(const Vector3& feet, bool needed = true);
};

class UprightFraming {
 public:
  // Shares of the screen's height that the HUD covers at the top and at the bottom.
  struct Clearance {
    float top = 0.1f;
    float bottom = 0.08f;
  };
  // What the rig follows this frame; `present` false when nobody.
  struct Followed {
    bool present = false;
    Vector3 feet{0.0f};
    bool falling = false;
  };

  // A stick figure's height (its capsule's), and the room kept over it for an emoji bubble.
  static constexpr float kFigureHeight = 1.1f;
  static constexpr float kHeadRoom = 0.9f;
  // The share of the screen's height a figure stands when following; a fit of subjects may go
  // down to the least (40 px of 640 is 0.0625) but never closes in further than following.
  static constexpr float kFollowFigureShare = 0.074f;
  static constexpr float kMinFigureShare = 0.068f;

  // Whether the camera's screen is upright (narrower than tall): only those are framed.
  static bool IsUpright(const Camera& camera) { return camera.aspect() < 1.0f; }

  // Sets the camera's zoom and lens shift for this frame, eased from the last frame's (at once
  // on the first). A screen at least as wide as it is tall is left unframed.
  void Apply(Camera& camera, const Followed& followed, const FramingSubjects& subjects, const Clearance& clearance,
             float deltaTime);
  // The next Apply frames at once, without easing (a new level, a camera taken back).
  void Restart() { _started = false; }

 private:
  struct Target {
    float zoom = 1.0f;
    Vector2 shift{0.0f};
    // What must show (viewport units of the unzoomed view) and where on the screen it must stay.
    Vector2 heldLo{0.0f}, heldHi{0.0f};
    Vector2 roomLo{0.0f}, roomHi{1.0f};
  };
  // `target.shift` moved as little as holds its box inside its room at `zoom`.
  static Vector2 Held(const Target& target, float zoom);
  bool FollowTarget(const Camera& camera, const Followed& followed, const Clearance& clearance, Target& out) const;
  bool FitTarget(const Camera& camera, const Followed& followed, const FramingSubjects& subjects,
                 const Clearance& clearance, Target& out) const;
  // The zoom at which a figure at `feet` stands `share` of the screen's height (the camera unzoomed).
  static float ZoomForFigureShare(const Camera& camera, const Vector3& feet, float share);

  bool _started = false;
  float _zoom = 1.0f;
  Vector2 _shift{0.0f};
};
