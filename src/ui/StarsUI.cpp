/*
 * Sets each image's sprite from the count: with a count of 2, images 0 and 1 look earned; 0 or
 * less leaves none.
 */
#include "ui/StarsUI.h"

namespace Nuvora::UI {

void StarsUI::Reflect(TypeBuilder<StarsUI>& t) {
  t.Field("stars", &StarsUI::stars).Field("starIcon", &StarsUI::starIcon).Field("starBackgroundIcon", &StarsUI::starBackgroundIcon);
}

void StarsUI::SetCount(int count) {
  for (size_t i = 0; i < stars.size(); ++i)
    if (Image* star = stars[i].Get()) star->SetSprite(static_cast<int>(i) < count ? starIcon : starBackgroundIcon);
}

}  // namespace Nuvora::UI
