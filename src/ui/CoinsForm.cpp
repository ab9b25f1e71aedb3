/*
 * Writes the saved coin count to a label once the game controller signals its initialisation, and
 * again on each change notification.
 */
#include "ui/CoinsForm.h"

#include "game/GameC.h"
#include "save/SaveLoadSystem.h"
#include "ui/CompositeFormat.h"

void CoinsForm::Reflect(TypeBuilder<CoinsForm>& t) { t.Field("coinsCount", &CoinsForm::coinsCount); }

void CoinsForm::Start() {
  if (GameC* game = GameC::Instance()) Listen(game->OnInitComplite, &CoinsForm::Init);
}

void CoinsForm::Init() {
  StoredValue<int>& coins = SLS::Data().Game.Coins;
  // Init may run again; the check prevents a second subscription while the label is still
  // refreshed.
  if (!_coinsChanged.connected()) _coinsChanged = coins.OnValueChanged.Connect(this, &CoinsForm::OnCoinsChanged);
  SetConsCount(coins.Value());
}

void CoinsForm::SetConsCount(int count) {
  if (Text* label = coinsCount.Get()) label->SetText(ui_format::Format("{0}", std::to_string(count)));
}
