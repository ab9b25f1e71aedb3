#pragma once
// The coins the squad picks up: each one adds 1 to the saved coin count (which the counter on
// the screen shows, and which outlives the level and the run) and sends a copy of flyerTemplate
// from where it was picked up to the counter. Other pickups are not coins and count for nothing.
// The camera follows the squad while a coin flies, so each frame the flyers are aimed again at
// the point behind the counter in the view of that frame.
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Prefabs.h"
#include "level/CoinMove.h"

class Bonus;

class CoinCollector : public Component {
 public:
  static void Reflect(TypeBuilder<CoinCollector>& t);

  PrefabRef flyerTemplate;  // set per scene: a coin with a CoinMove; may be absent (no flight)

  // Coins picked up in this level so far.
  int collected() const { return _collected; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void OnCollected(const Bonus& pickup);

  int _collected = 0;
  std::vector<Handle<CoinMove>> _flying;  // not owned: the flyers still on their way
};
