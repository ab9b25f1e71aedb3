#include "ui/CharacterHealthWidget.h"

void CharacterHealthWidget::Reflect(TypeBuilder<CharacterHealthWidget>& t) {
  t.Field("main", &CharacterHealthWidget::main)
      .Field("blink", &CharacterHealthWidget::blink)
      .Field("dead", &CharacterHealthWidget::dead)
      .Field("blinkTime", &CharacterHealthWidget::blinkTime)
      .Field("colorBlinkMax", &CharacterHealthWidget::colorBlinkMax);
}

void CharacterHealthWidget::Initiate(CharacterBase* characterBase) { _characterBase = characterBase; }
void CharacterHealthWidget::OnDisable() {}
void CharacterHealthWidget::OnHealthChanged() {}
