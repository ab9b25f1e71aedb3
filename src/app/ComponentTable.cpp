/*
 * Fans one call out to a registration function per layer, which makes the component types known by
 * name before a scene that uses them is read.
 */
#include "app/ComponentTable.h"

#include "editor/Registration.h"

#include "camera/Registration.h"
#include "characters/Registration.h"
#include "core/Registration.h"
#include "devtools/Registration.h"
#include "effects/Registration.h"
#include "engine/EngineRegistration.h"
#include "engine/animation/Registration.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "engine/ui/Registration.h"
#include "game/Registration.h"
#include "ground/Registration.h"
#include "level/Registration.h"
#include "save/Registration.h"
#include "squad/Registration.h"
#include "ui/Registration.h"

// Nothing here guards against a second call, so the promise that repeating it changes nothing
// rests on each layer's own function. A new layer needs both its include above and its call here.
void RegisterAllComponents() {
  // The engine: scene pieces, bodies and colliders, animators, renderers, widgets.
  RegisterEngineComponents();
  RegisterPhysicsComponents();
  RegisterAnimationComponents();
  RegisterRenderComponents();
  RegisterUIComponents();
  // The game, lowest layer first.
  RegisterCoreComponents();
  RegisterSaveComponents();
  RegisterEffectsComponents();
  RegisterCharactersComponents();
  RegisterLevelComponents();
  RegisterGroundComponents();
  RegisterCameraComponents();
  RegisterSquadComponents();
  RegisterGameComponents();
  RegisterGameUIComponents();
  RegisterEditorComponents();
  RegisterDevtoolsComponents();
}
