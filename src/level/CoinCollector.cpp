/*
 * Bonus::CollectedAction drives the count and launches the flyers, and Update steers those still
 * in flight. Counting comes first, so a coin is saved even when no flyer can be made.
 */
#include "level/CoinCollector.h"

#include <algorithm>
#include <climits>

#include "engine/GameObject.h"
#include "level/Bonus.h"
#include "save/SaveLoadSystem.h"

void CoinCollector::Reflect(TypeBuilder<CoinCollector>& t) { t.Field("flyerTemplate", &CoinCollector::flyerTemplate); }

void CoinCollector::OnEnable() { ListenWhileEnabled(Bonus::CollectedAction(), &CoinCollector::OnCollected); }

void CoinCollector::OnCollected(const Bonus& pickup) {
  if (pickup.bonusType != BonusType::Coin) return;
  ++_collected;
  StoredValue<int>& coins = SLS::Data().Game.Coins;
  if (coins.Value() < INT_MAX) coins.SetValue(coins.Value() + 1);  // a count that high stays there
  if (!flyerTemplate) return;
  GameObject* flyer = Instantiate(flyerTemplate, pickup.transform().position(), Math::Identity);
  // A flyer with nowhere to fly is left out of the list and is never aimed from here.
  if (CoinMove* move = flyer ? flyer->GetComponent<CoinMove>() : nullptr; move && move->hasFlightTarget())
    _flying.emplace_back(move);
}

void CoinCollector::Update() {
  // Landed flyers switch themselves off; dropping them and destroyed ones first keeps the loop
  // below on live handles.
  _flying.erase(std::remove_if(_flying.begin(), _flying.end(),
                               [](const Handle<CoinMove>& f) { return !f || !f->gameObject()->activeInHierarchy(); }),
                _flying.end());
  for (const auto& flyer : _flying) flyer->SetUICoordTo3D();
}
