#pragma once
// The coins label: the saved coin count, kept up to date while the level runs.
#include "engine/ComponentRegistry.h"
#include "engine/ui/Text.h"

class CoinsForm : public Component {
 public:
  static void Reflect(TypeBuilder<CoinsForm>& t);

  Handle<Text> coinsCount;  // set per scene

  // Listens to the saved count and shows it.
  void Init();
  // Shows `count` as a plain number.
  void SetConsCount(int count);

 protected:
  void Start() override;

 private:
  void OnCoinsChanged(const int& count) { SetConsCount(count); }
  Connection _coinsChanged;  // to the saved record, which outlives the level scene
};
