/*
 * Draws the world for each camera and then its UI, lays ImGui's panels over that, and can save the
 * picture as a PNG. Init has to succeed first: without `_impl`, Render and RenderImGui draw
 * nothing. For each camera the order is meshes, sky, shadows, particles, because the later passes
 * test against the depth the meshes wrote. Sky, shadows and particles turn depth writes off and
 * put them back on before returning, as the next depth clear depends on it. The counters in
 * `_stats` start over with each Render, so ImGui draws made after it add to the same frame.
 */
#include "engine/gl/Renderer.h"

#include "engine/gl/RendererImpl.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <imgui.h>

#include "engine/Camera.h"
#include "engine/FileWrite.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/World.h"
#include "engine/gl/GL.h"
#include "engine/render/PngEncode.h"
#include "engine/gl/MeshCache.h"
#include "engine/gl/Shader.h"
#include "engine/gl/Shaders.h"
#include "engine/gl/TextureCache.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyBackground.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace {

// Two triangles of a quad given its four corners in order, each vertex as `emit(corner index)`.
template <class F>
void EmitQuad(F emit) {
  // Both triangles share the diagonal from corner 0 to corner 2, so corners must be given in order
  // around the rim. Each quad yields six vertices.
  for (int i : {0, 1, 2, 0, 2, 3}) emit(i);
}
}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// Everything is built in a local Impl that moves into `_impl` only at the end, so an unusable
// context or a program that fails to build leaves the renderer as it was.
bool Renderer::Init(const std::string& assetsDir, std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (!gl::ContextUsable(error)) return false;
  // Paired by index with shaders::kPrograms, so the order must match; the assertion below compares
  // only the counts.
  Shader* programs[] = {&impl->mesh, &impl->ground, &impl->groundFace, &impl->figures, &impl->sky, &impl->blob, &impl->ui, &impl->imgui};
  static_assert(std::size(programs) == std::size(shaders::kPrograms));
  for (size_t i = 0; i < std::size(programs); ++i) {
    const shaders::ProgramSource& p = shaders::kPrograms[i];
    if (!programs[i]->Build(p.name, p.vertex, p.fragment, error, gl::kContextDialect, p.fragmentHead)) return false;
  }
  impl->textures.SetAssetsDir(assetsDir);
  // Floats per attribute: position, corner and colour make the 9 that each blob Draw passes as its
  // vertex size.
  impl->blobBuffer.Create({3, 2, 4});
  // Screen point, texture coordinate and point in the element's rectangle: 6 floats a vertex.
  impl->uiBuffer.Create({2, 2, 2});
  glGenVertexArrays(1, &impl->emptyVao);
  impl->InitMeshPass();
  impl->WarmUp();
  if (ImGui::GetCurrentContext()) {  // the panels' font atlas must exist before their first frame
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &impl->imguiFont);
    glBindTexture(GL_TEXTURE_2D, impl->imguiFont);
    // Only level 0 is uploaded, and the default minifying filter would need mip levels before the
    // texture could be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The GL name travels inside ImGui's texture id; RenderImGui casts it back before binding.
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(impl->imguiFont)));
  }
  _impl = std::move(impl);
  return true;
}

void Renderer::Render(World& world, const Vector2& drawable) {
  _stats = RenderStats{};
  if (!_impl) return;
  Impl& r = *_impl;
  glViewport(0, 0, static_cast<GLsizei>(drawable.x), static_cast<GLsizei>(drawable.y));
  glDisable(GL_CULL_FACE);  // the ground's walls are seen from either side
  // Depth can be cleared only while its mask is on.
  glDepthMask(GL_TRUE);

  std::vector<Camera*> cameras = world.Enlisted<Camera>();
  // Cameras of equal depth keep the order in which the world lists them.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  std::vector<SkyBackground*> skies = world.Enlisted<SkyBackground>();  // the first enabled one draws
  const SkyBackground* sky = skies.empty() ? nullptr : skies.front();

  // With no camera the frame is still cleared to black, so no old picture shows behind the UI.
  if (cameras.empty()) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras.size(); ++i) {
    const Camera& cam = *cameras[i];
    if (i == 0) {
      Color bg = cam.backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      // Later cameras keep the colours already drawn and start with fresh depth, so their meshes
      // lie on top.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The sky goes behind the opaque meshes, drawn after them where nothing else is.
    r.DrawMeshes(world, cam, drawable, _stats, [&] {
      // Only the first camera gets a sky: over a later camera's cleared depth it would cover the
      // picture of the cameras before it.
      if (i == 0 && sky) r.DrawSky(sky, drawable, _stats);
    });
    r.DrawShadows(world, cam, _stats);
    r.DrawParticles(world, cam, _stats);
  }
  r.DrawUI(world, drawable, _stats);
  // Comes last, when no pass holds a GpuMesh pointer into the cache any more.
  r.meshes.Purge();
}

// Draws the gradient as one triangle and then the stars as blended discs. The star vertices are
// kept between calls and rebuilt when the screen size or star count changes.
void Renderer::Impl::DrawSky(const SkyBackground* s, const Vector2& drawable, RenderStats& stats) {
  // At the far plane, where the depth test lets it through only where the meshes left nothing.
  glEnable(GL_DEPTH_TEST);
  // Cleared depth equals the far plane's, so the test must accept equal values.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  sky.Use();
  sky.Set("uTop", s->topColor);
  sky.Set("uBottom", s->bottomColor);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  // Each way out turns depth writes on again.
  if (s->starCount <= 0) return glDepthMask(GL_TRUE);
  if (drawable != starsScreen || s->starCount != starsCount) {
    // One candidate star per 24-pixel cell over the upper 65 % of the screen; the count sets how
    // many cells light up. Each is a disc of 1.8 pixels, solid to 0.4.
    stars.clear();
    constexpr float kCell = 24.0f, kRadius = 1.8f;
    // On a 1920 x 1080 screen this is 80 * 29.25 = 2340 cells, so 234 stars give a chance of 0.1.
    // The minimum of 1 avoids dividing by zero on an empty screen.
    float cells = std::max(1.0f, (drawable.x / kCell) * (drawable.y * 0.65f / kCell));
    float chance = float(s->starCount) / cells;
    // Starts at the row that contains the 35 % line: at height 1080 that line is 378, so row 15
    // starts at 360. Centres below the line are dropped further down.
    for (float cy = std::floor(drawable.y * 0.35f / kCell); cy * kCell < drawable.y; ++cy)
      for (float cx = 0; cx * kCell < drawable.x; ++cx) {
        if (LatticeHash(cx, cy) >= chance) continue;
        // A hash from 0 to 1 puts the centre between 0.2 and 0.8 of the cell, at least 4.8 pixels
        // from its edge, so a disc of 1.8 stays inside its cell.
        Vector2 centre = (Vector2(cx, cy) + 0.2f + 0.6f * Vector2(LatticeHash(cx + 1.7f, cy + 1.7f),
                                                                   LatticeHash(cx + 3.1f, cy + 3.1f))) * kCell;
        if (centre.y < drawable.y * 0.35f) continue;
        const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        EmitQuad([&](int i) {
          Vector2 k = corners[i];
          // White only holds the place; the star colour is written in before each draw.
          stars.insert(stars.end(), {centre.x + k.x * kRadius, centre.y + k.y * kRadius, -1.0f, k.x, k.y, 1, 1, 1, 1});
        });
      }
    starsScreen = drawable;
    starsCount = s->starCount;
  }
  if (stars.empty()) return glDepthMask(GL_TRUE);
  // The discs take the star colour as they are; blending lays them over the gradient.
  for (size_t i = 5; i < stars.size(); i += 9) {
    // Red, green and blue follow three floats of position and two of corner. Writing them at each
    // call lets the star colour change without a rebuild; alpha stays 1.
    stars[i] = s->starColor.r;
    stars[i + 1] = s->starColor.g;
    stars[i + 2] = s->starColor.b;
  }
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque picture stays opaque: half-clear over 1 gives 0.5
  // + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  blob.Use();
  blob.Set("uView", Matrix4x4(1.0f));
  // Positions are already pixels from the bottom left, so the view is the identity.
  blob.Set("uProj", glm::ortho(0.0f, drawable.x, 0.0f, drawable.y, -1.0f, 1.0f));
  blob.Set("uHardness", 0.4f / 1.8f);
  blobBuffer.Draw(stars, 9);  // at z -1: the far plane of this projection
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
}

// Collects the shadows of the whole world into one vertex list and draws them with a single call.
void Renderer::Impl::DrawShadows(World& world, const Camera& cam, RenderStats& stats) {
  std::vector<float> v;
  for (BlobShadow* b : world.Enlisted<BlobShadow>()) {
    Vector3 c;
    float alpha = 0.0f;
    if (!b->Placement(c, alpha)) continue;
    c.y += 0.01f;  // just above the surface it lies on
    const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    EmitQuad([&](int i) {
      Vector2 k = corners[i];
      // The corner's second coordinate moves along z, so the quad lies flat. Its colour is black
      // and only alpha varies.
      v.insert(v.end(), {c.x + k.x * b->radius, c.y, c.z + k.y * b->radius, k.x, k.y, 0.0f, 0.0f, 0.0f, alpha});
    });
  }
  if (v.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the quads slightly towards the camera in depth, so that together with the small lift
  // they don't flicker against the ground.
  glPolygonOffset(-1.0f, -1.0f);
  blob.Use();
  blob.Set("uView", cam.worldToCameraMatrix());
  blob.Set("uProj", cam.projectionMatrix());
  blob.Set("uHardness", 0.2f);
  blobBuffer.Draw(v, 9);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
}

void Renderer::Impl::DrawParticles(World& world, const Camera& cam, RenderStats& stats) {
  std::vector<float> v;
  // Quads are spanned by the camera's own axes, so they face it whichever way it turns.
  Vector3 right = cam.transform().right(), up = cam.transform().up();
  for (ParticleSystem* ps : world.Enlisted<ParticleSystem>()) {
    for (const Particle& p : ps->particles()) {
      Color col = ps->ColorAt(p);
      float half = ps->SizeAt(p) * 0.5f;
      // Particles with no size or no opacity add no vertices and are not counted.
      if (half <= 0.0f || col.a <= 0.0f) continue;
      const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
      EmitQuad([&](int i) {
        Vector2 k = corners[i];
        Vector3 pos = p.position + (right * k.x + up * k.y) * half;
        v.insert(v.end(), {pos.x, pos.y, pos.z, k.x, k.y, col.r, col.g, col.b, col.a});
      });
      ++stats.particles;
    }
  }
  if (v.empty()) return;
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden by meshes but write no depth, so one does not cut a hole in another
  // behind it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  blob.Use();
  blob.Set("uView", cam.worldToCameraMatrix());
  blob.Set("uProj", cam.projectionMatrix());
  blob.Set("uHardness", 0.5f);
  blobBuffer.Draw(v, 9);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
}

// Draws each element with a call of its own, as uniforms and textures differ between elements.
// Depth testing is off, so the order from CollectUI decides what covers what.
void Renderer::Impl::DrawUI(World& world, const Vector2& drawable, RenderStats& stats) {
  std::vector<UIElement> elements = CollectUI(world, drawable);
  if (elements.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui.Use();
  ui.Set("uScreen", drawable);
  ui.Set("uTexture", 0);
  ui.Set("uGlyphs", 1);
  // Both samplers always hold a texture of their kind: images and text then share one variant.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures.NoAlpha());
  glActiveTexture(GL_TEXTURE0);
  // Runs from 0 to 1 each second; the text cursor shows during the first half.
  float blink = static_cast<float>(std::fmod(world.time.unscaledTime, 1.0));

  for (const UIElement& e : elements) {
    Graphic* g = e.graphic;
    Color color = g->color;
    // A button tints only the graphic it targets, and several buttons on one object multiply their
    // tints.
    for (Button* b : e.object->GetComponents<Button>())
      if (b->targetGraphic.Get() == g) color *= b->CurrentTint();
    color.a *= e.alpha;
    if (color.a <= 0.0f) continue;
    // The length of the transform's first column is the number of pixels a layout unit covers. At
    // 2 pixels per unit, uPixel becomes 0.5; a zero scale falls back to 1.
    float pixelsPerUnit = glm::length(glm::vec2(e.toScreen[0])) ;
    ui.Set("uColor", color);
    ui.Set("uRectMin", e.rect.min);
    ui.Set("uRectSize", e.rect.size());
    ui.Set("uPixel", pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f);
    std::vector<float> v;

    if (auto* img = dynamic_cast<Image*>(g)) {
      ui.Set("uAlphaTexture", 0);
      // At most half the shorter side: a 100 x 20 rectangle with radius 30 gets 10.
      ui.Set("uCorner", std::min(img->cornerRadius, std::min(e.rect.size().x, e.rect.size().y) * 0.5f));
      ui.Set("uFill", static_cast<int>(img->Method()));
      ui.Set("uFillAmount", Math::Clamp01(img->fillAmount));
      ui.Set("uFillOrigin", img->fillOrigin);
      ui.Set("uFillClockwise", img->fillClockwise ? 1 : 0);
      glBindTexture(GL_TEXTURE_2D, textures.Get(img->sprite));
      const Vector2 corners[4] = {e.rect.min, {e.rect.min.x, e.rect.max.y}, e.rect.max, {e.rect.max.x, e.rect.min.y}};
      const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      EmitQuad([&](int i) {
        Vector2 s = e.LocalToScreen(corners[i]);
        // The position is transformed to the screen, while the last pair stays in the rectangle's
        // own units, like uRectMin and uRectSize.
        v.insert(v.end(), {s.x, s.y, uvs[i].x, uvs[i].y, corners[i].x, corners[i].y});
      });
    } else if (auto* txt = dynamic_cast<Text*>(g)) {
      Font* font = Font::Get(txt->font);
      if (!font) continue;
      std::string shown = txt->text;
      // The cursor is added before the layout, so it is aligned with the text and an empty focused
      // field still shows it.
      if (auto* field = e.object->GetComponentInParent<InputField>();
          field && field->isFocused() && field->textComponent.Get() == txt && blink < 0.5f)
        shown += "|";
      if (shown.empty()) continue;
      // A width of 0 is passed for text that does not wrap.
      TextLayout layout = font->Layout(shown, txt->fontSize, txt->wrap ? e.rect.size().x : 0.0f);
      Vector2 align = txt->AlignmentFractions();
      // Fraction 0 puts the block at the bottom and 1 at the top: with 40 units of text in a
      // height of 100, the top lies at 40 or at 100 above the lower edge.
      float top = e.rect.min.y + layout.size.y + (e.rect.size().y - layout.size.y) * align.y;
      float baseline = top - layout.ascent;
      ui.Set("uAlphaTexture", 1);
      ui.Set("uCorner", 0.0f);
      ui.Set("uFill", 0);
      glBindTexture(GL_TEXTURE_2D, textures.White());
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D,
                    textures.Alpha(font, font->generation(), font->atlas().data(), Font::kAtlasSize, Font::kAtlasSize));
      // Unit 0 must be active again, because the next image binds its sprite without choosing a
      // unit.
      glActiveTexture(GL_TEXTURE0);
      // Each glyph vertex carries this same point, so glyphs that run past the rectangle still
      // count as inside it.
      Vector2 inside = e.rect.center();
      for (const GlyphQuad& q : layout.glyphs) {
        // Each line is aligned by its own width: 120 units centred in 200 start 40 in.
        float x0 = e.rect.min.x + (e.rect.size().x - layout.lineWidths[static_cast<size_t>(q.line)]) * align.x;
        Vector2 lo = q.min + Vector2(x0, baseline), hi = q.max + Vector2(x0, baseline);
        const Vector2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        // The quad's lower corners take uvMax.y, since v grows downwards across a glyph.
        const Vector2 uvs[4] = {{q.uvMin.x, q.uvMax.y}, q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax};
        EmitQuad([&](int i) {
          Vector2 s = e.LocalToScreen(corners[i]);
          v.insert(v.end(), {s.x, s.y, uvs[i].x, uvs[i].y, inside.x, inside.y});
        });
      }
    }
    uiBuffer.Draw(v, 6);
    ++stats.drawCalls;
    ++stats.uiElements;
  }
}

// ImGui::Render closes the frame and fills the draw data, so it has to come before GetDrawData.
void Renderer::RenderImGuiFrame(const Vector2& drawable) {
  ImGui::Render();
  RenderImGui(ImGui::GetDrawData(), drawable);
}

void Renderer::RenderImGui(ImDrawData* data, const Vector2& drawable) {
  if (!_impl || !data || data->CmdListsCount == 0) return;
  Impl& r = *_impl;
  // Made at the first draw. The vertex array remembers the layout and its vertex buffer, so later
  // frames only replace the data.
  if (!r.imguiVao) {
    glGenVertexArrays(1, &r.imguiVao);
    glGenBuffers(1, &r.imguiVbo);
    glGenBuffers(1, &r.imguiEbo);
    glBindVertexArray(r.imguiVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.imguiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Colour is four bytes, normalised so that 255 arrives in the shader as 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
  }
  if (!r.imguiFont) return;  // no ImGui context when Init ran
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  // ImGui works in window points, top-left origin; the framebuffer may have more pixels.
  ImVec2 scale = data->FramebufferScale;
  float L = data->DisplayPos.x, R = L + data->DisplaySize.x, T = data->DisplayPos.y, B = T + data->DisplaySize.y;
  // Bottom and top are passed so that y grows downwards, as in ImGui.
  glm::mat4 proj = glm::ortho(L, R, B, T);
  r.imgui.Use();
  r.imgui.Set("uProj", proj);
  r.imgui.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(r.imguiVao);
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    glBindBuffer(GL_ARRAY_BUFFER, r.imguiVbo);
    glBufferData(GL_ARRAY_BUFFER, list->VtxBuffer.Size * static_cast<GLsizeiptr>(sizeof(ImDrawVert)), list->VtxBuffer.Data,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.imguiEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, list->IdxBuffer.Size * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        cmd.UserCallback(list, &cmd);
        continue;
      }
      // Clip corners go from points to framebuffer pixels: with the display at 10 and a scale of
      // 2, x 110 becomes 200.
      float x0 = (cmd.ClipRect.x - L) * scale.x, y0 = (cmd.ClipRect.y - T) * scale.y;
      float x1 = (cmd.ClipRect.z - L) * scale.x, y1 = (cmd.ClipRect.w - T) * scale.y;
      if (x1 <= x0 || y1 <= y0) continue;
      // The scissor box counts from the bottom left, so y is flipped: a lower edge 300 pixels down
      // a frame of 1000 starts at 700.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(drawable.y - y1), static_cast<GLsizei>(x1 - x0),
                static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      // The index type follows how ImGui was built, and the offset is turned from indices into
      // bytes.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
      ++_stats.drawCalls;
    }
  }
  // Left on, the scissor would confine the next frame's clear to the last clip rectangle.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Reads the back buffer, so it has to run after drawing and before the buffers are swapped, which
// leaves the back buffer's contents undefined.
bool Renderer::CapturePNG(const std::string& path, const Vector2& drawable, std::string& error) {
  int w = static_cast<int>(drawable.x), h = static_cast<int>(drawable.y);
  if (w <= 0 || h <= 0) return error = "nothing to capture: the frame is empty", false;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom-up; PNG rows top-down. The picture is opaque.
  std::vector<unsigned char> flipped(pixels.size());
  // With three rows, output row 0 comes from GL row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * w * 4], static_cast<size_t>(w) * 4,
                &flipped[static_cast<size_t>(y) * w * 4]);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  const std::string png = EncodePng(w, h, flipped);
  // An empty string from the encoder means failure, and then no file is written.
  if (png.empty()) return error = path + ": cannot encode the screenshot", false;
  return WriteFileReplacing(path, png, error);
}
