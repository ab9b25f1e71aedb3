#pragma once
// Draws a World with OpenGL 3.3: each camera's sky, lit meshes, blob shadows and particles, then
// the canvases on top, then the developer panels. Reads the scene only; it never changes game
// state, so a headless run that skips it plays the same.
#include <memory>
#include <string>

#include "engine/Math.h"

class World;
struct ImDrawData;

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int particles = 0;
  int uiElements = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds the GL programs; needs a current GL 3.3 context. False with a one-line `error`.
  bool Init(const std::string& assetsDir, std::string& error);
  // One frame of `world` into the default framebuffer of `drawable` pixels.
  void Render(World& world, const Vector2& drawable);
  // Ends the developer panels' frame and draws it over the game (the caller needs no ImGui).
  void RenderImGuiFrame(const Vector2& drawable);
  // Writes the framebuffer (as last drawn) to a PNG file, through a temporary file renamed into
  // place. False with a one-line `error`.
  bool CapturePNG(const std::string& path, const Vector2& drawable, std::string& error);
  const RenderStats& stats() const { return _stats; }

 private:
  // Draws ImGui's finished frame over the game.
  void RenderImGui(ImDrawData* data, const Vector2& drawable);
  struct Impl;
  std::unique_ptr<Impl> _impl;
  RenderStats _stats;
};
