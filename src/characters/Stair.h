#pragma once
// A stair lifts squad members straight up from its foot (pointIn's x) to its top (pointOut's
// y). Climbers on one stair keep at least minYOffset apart vertically: a climber whose next
// height is refused waits where it is. A finish stair puts its climbers on the plane z = 2.
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

class Collider;
class PlayerCharacter;
class TriggerDetector;

class Stair : public Component {
 public:
  static void Reflect(TypeBuilder<Stair>& t);

  // One climber and the height last granted to it.
  struct TempData {
    Handle<::PlayerCharacter> PlayerCharacter;
    float CurY = 0.0f;
  };

  Handle<TriggerDetector> triggerDetector;  // the volume that starts a climb
  bool IsFinishStair = false;
  Handle<GameObject> pointIn;   // its x gives the climbing line
  Handle<GameObject> pointOut;  // the climb ends at its y
  static constexpr float minYOffset = 1.5f;

  // Keeps climbers apart: false when another one is within minYOffset of y, else y is booked for it.
  bool TryGetY(::PlayerCharacter* playerCharacter, float y);
  // Forgets the character (its last entry).
  void DeletePlayerFromList(::PlayerCharacter* playerCharacter);

  const std::vector<TempData>& tempDatas() const { return _tempDatas; }

 protected:
  void OnEnable() override;

 private:
  void OnTriggerEntered(Collider& other);
  std::vector<TempData> _tempDatas;
};
