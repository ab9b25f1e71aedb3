/*
 * Keeps a label equal to the saved coin count: Start waits for the game's init event, Init
 * subscribes to the saved value and writes the current count, and later changes arrive through
 * OnCoinsChanged.
 */
#include "ui/CoinsForm.h"

#include "game/GameC.h"
#include "save/SaveLoadSystem.h"
#include "ui/CompositeFormat.h"

void CoinsForm::Reflect(TypeBuilder<CoinsForm>& t) { t.Field("coinsCount", &CoinsForm::coinsCount); }

void CoinsForm::Start() {
  if (GameC* game = GameC::Instance()) game->OnInitComplite.Add(this, &CoinsForm::Init);
}

void CoinsForm::Init() {
  StoredValue<int>& coins = SLS::Data().Game.Coins;
  // A repeated Init must not add a second handler, but it still refreshes the label.
  if (!_listening) coins.OnValueChanged.Add(this, &CoinsForm::OnCoinsChanged);
  _listening = true;
  SetConsCount(coins.Value());
}

void CoinsForm::SetConsCount(int count) {
  if (Text* label = coinsCount.Get()) label->SetText(ui_format::Format("{0}", std::to_string(count)));
}

void CoinsForm::OnDestroy() {
  // The saved record outlives the level scene.
  if (_listening) SLS::Data().Game.Coins.OnValueChanged.RemoveAll(this);
  if (GameC::IsInitiated()) GameC::Instance()->OnInitComplite.RemoveAll(this);
}
