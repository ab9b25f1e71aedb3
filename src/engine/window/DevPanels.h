#pragma once
// The developer panels (Dear ImGui): the debug log window, frame statistics and, when the game
// gives a loader, the QA console for jumping to a level by its number; when it gives a list of
// actions, the development aids, a button per action.
#include <functional>
#include <string>
#include <vector>

struct RenderStats;
class World;

namespace DevPanels {
// Builds this frame's panels; call between Window::BeginImGuiFrame and Renderer::RenderImGuiFrame.
void Draw(const World& world, const RenderStats& stats, bool visible);
// What the QA console's Load button does with the typed text; none hides the console.
void SetLevelLoader(std::function<void(const std::string& typed)> loader);

// A button of the development aids panel.
struct Action {
  std::string label;
  std::function<void()> run;
};
// Asked every frame the panels show for the buttons to draw; none hides the panel.
void SetActions(std::function<std::vector<Action>()> list);
}  // namespace DevPanels
