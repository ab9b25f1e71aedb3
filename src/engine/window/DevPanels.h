#pragma once
// The developer panels (Dear ImGui): the debug log window and frame statistics.
struct RenderStats;
class World;

namespace DevPanels {
// Builds this frame's panels; call between Window::BeginImGuiFrame and Renderer::RenderImGui.
void Draw(const World& world, const RenderStats& stats, bool visible);
}  // namespace DevPanels
