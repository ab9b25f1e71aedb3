/*
 * Binds the heading's four private display settings to the names reflection knows them by.
 */
#include "devtools/Spliter.h"

void Spliter::Reflect(TypeBuilder<Spliter>& t) {
  t.Field("textColor", &Spliter::textColor)
      .Field("backgroundColor", &Spliter::backgroundColor)
      .Field("textAlignment", &Spliter::textAlignment)
      .Field("extend", &Spliter::extend);
}
