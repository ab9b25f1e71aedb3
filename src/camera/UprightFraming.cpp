#include "camera/UprightFraming.h"

#include <algorithm>
#include <cmath>

namespace {
// How far below a falling figure the view looks, in world units.
constexpr float kFallLook = 2.5f;
// How far ahead of the followed figure (levels run along +x) the view always shows, so a
// figure the rig lags behind (after a teleport, say) still sees what it runs into.
constexpr float kAheadRoom = 3.0f;
// A figure's half width, and the side margin kept free on either edge (viewport units).
constexpr float kFigureHalfWidth = 0.35f;
constexpr float kSideMargin = 0.05f;
// What is only wished for may come nearer the sides.
constexpr float kWishSideMargin = 0.02f;
constexpr float kBandMargin = 0.015f;
// The framing closes this share of the gap to its target per second, near enough (1 - e^-rate).
constexpr float kEaseRate = 3.0f;

// A box in viewport units.
struct Box {
  Vector2 lo{1e9f}, hi{-1e9f};
  bool empty() const { return lo.x > hi.x; }
  void Add(const Vector2& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  void Add(const Box& b) {
    if (!b.empty()) Add(b.lo), Add(b.hi);
  }
};

// The viewport box of world points, skipping any behind the camera.
Box ViewportBox(const Camera& camera, const std::vector<Vector3>& points) {
  Box box;
  for (const Vector3& p : points) {
    Vector3 vp = camera.WorldToViewportPoint(p);
    if (vp.z > 0.0f) box.Add(Vector2(vp));
  }
  return box;
}

// A stretch of one viewport axis.
struct Range {
  float lo, hi;
  float size() const { return hi - lo; }
  float centre() const { return (lo + hi) * 0.5f; }
};

// The shift along one axis that holds `all` (zoomed, not yet shifted) inside `room`, centred;
// when it does not fit, the one nearest that which still holds `must` inside the narrower
// `mustRoom` (so the wished-for side shows as far as it can); when that does not fit either,
// `must` centred.
float ShiftToHold(Range all, Range must, Range room, Range mustRoom) {
  float centred = all.centre() - room.centre();
  if (all.size() <= room.size()) return centred;
  if (must.size() > mustRoom.size()) return must.centre() - mustRoom.centre();
  return std::clamp(centred, must.hi - mustRoom.hi, must.lo - mustRoom.lo);
}

// The same, for a shift wanted for its own sake and a range that must stay inside.
float ClampToHold(float wanted, Range must, Range room) {
  if (must.size() > room.size()) return must.centre() - room.centre();
  return std::clamp(wanted, must.hi - room.hi, must.lo - room.lo);
}

// Viewport units unzoomed to zoomed (before the shift).
Vector2 Zoomed(const Vector2& v, float zoom) { return Vector2(0.5f) + (v - Vector2(0.5f)) * zoom; }
}  // namespace

void FramingSubjects::AddFigure(const Vector3& feet, bool needed) {
  auto& list = needed ? must : wish;
  const float top = UprightFraming::kFigureHeight + UprightFraming::kHeadRoom;
  list.push_back(feet + Vector3(-kFigureHalfWidth, 0.0f, 0.0f));
  list.push_back(feet + Vector3(kFigureHalfWidth, top, 0.0f));
}

Vector2 UprightFraming::Held(const Target& target, float zoom) {
  const Vector2 lo = Zoomed(target.heldLo, zoom), hi = Zoomed(target.heldHi, zoom);
  Vector2 shift;
  for (int axis = 0; axis < 2; ++axis)
    shift[axis] = ClampToHold(target.shift[axis], {lo[axis], hi[axis]}, {target.roomLo[axis], target.roomHi[axis]});
  return shift;
}

float UprightFraming::ZoomForFigureShare(const Camera& camera, const Vector3& feet, float share) {
  Vector3 a = camera.WorldToViewportPoint(feet);
  Vector3 b = camera.WorldToViewportPoint(feet + Vector3(0.0f, kFigureHeight, 0.0f));
  float height = std::fabs(b.y - a.y);
  if (a.z <= 0.0f || height < 1e-6f) return 1.0f;
  return std::max(1.0f, share / height);
}

bool UprightFraming::FollowTarget(const Camera& camera, const Followed& followed, const Clearance& clearance,
                                  Target& out) const {
  if (!followed.present) return false;
  out.zoom = ZoomForFigureShare(camera, followed.feet, kFollowFigureShare);
  Vector3 feet = camera.WorldToViewportPoint(followed.feet);
  if (feet.z <= 0.0f) return false;
  // Zoomed in about the figure: it stays where the landscape view has it, the run ahead included.
  Vector2 shift = (Vector2(feet) - Vector2(0.5f)) * (out.zoom - 1.0f);
  if (followed.falling) {
    Vector3 below = camera.WorldToViewportPoint(followed.feet - Vector3(0.0f, kFallLook, 0.0f));
    shift.y -= (feet.y - below.y) * out.zoom;
  }
  FramingSubjects figure;
  figure.AddFigure(followed.feet);
  figure.must.push_back(followed.feet + Vector3(kAheadRoom, 0.0f, 0.0f));
  Box box = ViewportBox(camera, figure.must);
  if (box.empty()) return false;
  out.heldLo = box.lo;
  out.heldHi = box.hi;
  out.roomLo = {kSideMargin, clearance.bottom + kBandMargin};
  out.roomHi = {1.0f - kSideMargin, 1.0f - clearance.top - kBandMargin};
  out.shift = shift;
  out.shift = Held(out, out.zoom);
  return true;
}

bool UprightFraming::FitTarget(const Camera& camera, const Followed& followed, const FramingSubjects& subjects,
                               const Clearance& clearance, Target& out) const {
  Box must = ViewportBox(camera, subjects.must), all = must;
  all.Add(ViewportBox(camera, subjects.wish));
  if (all.empty()) return false;
  if (must.empty()) must = all;
  const Vector2 lo(kWishSideMargin, clearance.bottom + kBandMargin);
  const Vector2 hi(1.0f - kWishSideMargin, 1.0f - clearance.top - kBandMargin);
  const Vector2 mustLo(kSideMargin, lo.y), mustHi(1.0f - kSideMargin, hi.y);
  const Vector2 room = hi - lo, size = glm::max(all.hi - all.lo, Vector2(1e-4f));
  const Vector3 reference = followed.present ? followed.feet : (subjects.must.empty() ? subjects.wish : subjects.must)[0];
  const float least = ZoomForFigureShare(camera, reference, kMinFigureShare);
  const float most = std::max(least, ZoomForFigureShare(camera, reference, kFollowFigureShare));
  out.zoom = std::clamp(std::min(room.x / size.x, room.y / size.y), least, most);
  const Vector2 allLo = Zoomed(all.lo, out.zoom), allHi = Zoomed(all.hi, out.zoom);
  const Vector2 heldLo = Zoomed(must.lo, out.zoom), heldHi = Zoomed(must.hi, out.zoom);
  for (int axis = 0; axis < 2; ++axis)
    out.shift[axis] = ShiftToHold({allLo[axis], allHi[axis]}, {heldLo[axis], heldHi[axis]}, {lo[axis], hi[axis]},
                                  {mustLo[axis], mustHi[axis]});
  if (subjects.lowestShown) {
    Vector3 floor = camera.WorldToViewportPoint({reference.x, *subjects.lowestShown, reference.z});
    float bottomAt = Zoomed(Vector2(floor), out.zoom).y;  // the shift that puts it on the bottom edge
    out.shift.y = std::min(std::max(out.shift.y, bottomAt), heldLo.y - mustLo.y);
  }
  out.heldLo = must.lo;
  out.heldHi = must.hi;
  out.roomLo = mustLo;
  out.roomHi = mustHi;
  return true;
}

void UprightFraming::Apply(Camera& camera, const Followed& followed, const FramingSubjects& subjects,
                           const Clearance& clearance, float deltaTime) {
  camera.zoom = 1.0f;
  camera.lensShift = Vector2(0.0f);
  if (!IsUpright(camera)) {
    _started = false;
    return;
  }
  Target target{_zoom, _shift};
  bool framed = subjects.empty() ? FollowTarget(camera, followed, clearance, target)
                                 : FitTarget(camera, followed, subjects, clearance, target);
  if (!framed && !_started) return;  // nothing to frame yet: the plain view
  if (!_started) {
    _zoom = target.zoom;
    _shift = target.shift;
    _started = true;
  } else {
    float k = 1.0f - std::exp(-kEaseRate * std::max(0.0f, deltaTime));
    _zoom += (target.zoom - _zoom) * k;
    _shift += (target.shift - _shift) * k;
  }
  // Easing never lets the followed figure shrink below the least share (the fight pose's camera
  // pulls back faster than the zoom would follow), nor what must show slip out of view (a
  // teleported figure the rig has not caught up with): those hold at once.
  if (followed.present) _zoom = std::max(_zoom, ZoomForFigureShare(camera, followed.feet, kMinFigureShare));
  if (framed) {
    target.shift = _shift;
    _shift = Held(target, _zoom);
  }
  camera.zoom = _zoom;
  camera.lensShift = _shift;
}
