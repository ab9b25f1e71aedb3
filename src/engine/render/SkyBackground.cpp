/*
 * Publishes the sky's colours and star settings as named fields; the drawing itself is not done
 * here.
 */
#include "engine/render/SkyBackground.h"

#include "engine/ComponentRegistry.h"

void SkyBackground::Reflect(TypeBuilder<SkyBackground>& t) {
  t.Field("topColor", &SkyBackground::topColor)
      .Field("bottomColor", &SkyBackground::bottomColor)
      .Field("starCount", &SkyBackground::starCount)
      .Field("starColor", &SkyBackground::starColor);
}
