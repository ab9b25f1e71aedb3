/*
 * Enters the user-interface component classes in the shared ComponentRegistry, each under a string
 * equal to its class name. A new component type needs its own include and Register call here, even
 * one like SafeArea that reflects no fields.
 */
#include "engine/ui/Registration.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"

void RegisterUIComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Canvas>("Canvas");
  r.Register<RectTransform>("RectTransform");
  r.Register<SafeArea>("SafeArea");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<InputField>("InputField");
}
