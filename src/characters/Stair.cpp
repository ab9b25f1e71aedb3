/*
 * Connects a trigger volume to a climb and arbitrates the climbers' heights. A player character
 * whose collider enters the volume is handed this stair; heights are then booked in _tempDatas
 * through TryGetY and released through DeletePlayerFromList.
 */
#include "characters/Stair.h"

#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "core/TriggerDetector.h"

void Stair::Reflect(TypeBuilder<Stair>& t) {
  t.Field("triggerDetector", &Stair::triggerDetector)
      .Field("IsFinishStair", &Stair::IsFinishStair)
      .Field("pointIn", &Stair::pointIn)
      .Field("pointOut", &Stair::pointOut);
}

bool Stair::TryGetY(::PlayerCharacter* playerCharacter, float y) {
  // A climber removed from the scene without leaving the stair must not block the others.
  _tempDatas.erase(std::remove_if(_tempDatas.begin(), _tempDatas.end(),
                                  [](const TempData& d) { return !d.PlayerCharacter; }),
                   _tempDatas.end());
  TempData* own = nullptr;
  for (TempData& data : _tempDatas) {
    if (data.PlayerCharacter.Get() == playerCharacter) {
      own = &data;
      continue;
    }
    // Both comparisons are strict, so a gap of exactly 1.5 is granted: with another climber at 3,
    // y = 4.5 passes and y = 4.4 is refused. A refusal leaves the caller's earlier booking as it
    // was.
    if (data.CurY - minYOffset < y && y < data.CurY + minYOffset) return false;
  }
  if (own)
    own->CurY = y;
  else
    _tempDatas.push_back(TempData{playerCharacter, y});
  return true;
}

void Stair::DeletePlayerFromList(::PlayerCharacter* playerCharacter) {
  // The test runs before the decrement, so an empty list skips the body and the unsigned index
  // never wraps inside it.
  for (size_t i = _tempDatas.size(); i-- > 0;) {
    if (_tempDatas[i].PlayerCharacter.Get() == playerCharacter) {
      _tempDatas.erase(_tempDatas.begin() + static_cast<long>(i));
      return;
    }
  }
}

void Stair::OnEnable() {
  if (triggerDetector) ListenWhileEnabled(triggerDetector->TriggerEnterActionDetailed, &Stair::OnTriggerEntered);
}

void Stair::OnTriggerEntered(Collider& other) {
  if (auto* player = other.gameObject()->GetComponent<::PlayerCharacter>()) player->EnterStair(this);
}
