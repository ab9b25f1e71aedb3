/*
 * Fills the shared component registry with the drawing components, after the engine's own. The
 * strings are the names under which a type is looked up, so changing one breaks the data that uses
 * it.
 */
#include "engine/render/Registration.h"

#include "engine/ComponentRegistry.h"
#include "engine/EngineRegistration.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/render/SkyBackground.h"

void RegisterRenderComponents() {
  RegisterEngineComponents();  // cameras and mesh slots, which every renderer needs
  auto& r = ComponentRegistry::Instance();
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<PrimitiveShape>("PrimitiveShape");
  r.Register<SkyBackground>("SkyBackground");
  r.Register<BlobShadow>("BlobShadow");
  r.Register<ParticleSystem>("ParticleSystem");
}
