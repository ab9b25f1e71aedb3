#pragma once
// A pickup in the level. A tap whose dig covers it lets it drop (Activate); a player character's
// catcher collects it (Get). Bombs derive from it and replace Get with their blast.
#include <cstdint>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/physics/Rigidbody.h"
#include "level/BonusType.h"

class Bonus : public Component {
 public:
  static void Reflect(TypeBuilder<Bonus>& t) { ReflectBonus(t); }
  // The pickup's fields, for Bonus and the kinds derived from it.
  template <class T>
  static void ReflectBonus(TypeBuilder<T>& t);

  bool needEnableRigidbody = false;  // whether a tap lets the pickup drop
  Handle<Rigidbody> rigidbody;       // kinematic until a tap releases it; may be absent
  BonusType bonusType = BonusType::Unknown;
  // Rotation frozen, position frozen on z; the debug phase also freezes x (falls straight down).
  static constexpr RigidbodyConstraints rigidbodyConstraintsNormal = static_cast<RigidbodyConstraints>(120);
  static constexpr RigidbodyConstraints rigidbodyConstraintsDebug = static_cast<RigidbodyConstraints>(122);

  // A pickup was collected, told just before it goes (the coin counter, a layer up, counts coins).
  static Event<const Bonus&>& CollectedAction();  // held by the current World

  // Releases the body: straight down for 0.05 s, then free in the level's plane.
  virtual void Activate();
  // Whether it still hangs waiting for the tap that lets it drop.
  bool WaitsForTap() const { return needEnableRigidbody && rigidbody && rigidbody->isKinematic(); }
  // Collected: a pickup effect, and the pickup goes away (once, however many catchers touch it).
  virtual void Get();

 protected:
  void Awake() override;

 private:
  void OnCaught(GameObject* object);
  RoutineHandle _releaseRoutine;
};

template <class T>
void Bonus::ReflectBonus(TypeBuilder<T>& t) {
  t.template Field<bool>("needEnableRigidbody", &T::needEnableRigidbody)
      .template Field<Handle<Rigidbody>>("rigidbody", &T::rigidbody)
      .template Field<BonusType>("bonusType", &T::bonusType);
}
