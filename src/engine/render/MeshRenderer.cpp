/*
 * Exposes the material settings to the type registry and turns the free-text `shading` into an
 * enum value. The string is compared again at each call, so a change made at run time takes effect
 * at the next one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("shading", &MeshRenderer::shading)
      .Field("stripColor", &MeshRenderer::stripColor)
      .Field("stripWidth", &MeshRenderer::stripWidth)
      .Field("depthShade", &MeshRenderer::depthShade)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

MeshRenderer::Shading MeshRenderer::ShadingMode() const {
  if (shading == "lit" || shading.empty()) return Shading::Lit;
  if (shading == "unlit") return Shading::Unlit;
  if (shading == "ground") return Shading::Ground;
  // `_warned` is mutable so this const method can set it; without it the message would return at
  // each call that meets the bad name.
  if (!_warned) {
    _warned = true;
    Debug::LogWarning("MeshRenderer on '" + name() + "': unknown shading '" + shading +
                      "' (use lit, unlit or ground); drawing it lit");
  }
  return Shading::Lit;
}
