/*
 * Draws the developer windows with Dear ImGui: the debug log, frame statistics, a level prompt and
 * a list of action buttons. The last two depend on callbacks that SetLevelLoader and SetActions
 * store in file-wide state, and each window is left out while its callback is empty. Draw must be
 * called within an ImGui frame.
 */
#include "engine/window/DevPanels.h"

#include <imgui.h>

#include "engine/World.h"
#include "engine/gl/Renderer.h"
#include "engine/ui/DebugLogWindow.h"

namespace DevPanels {

namespace {
std::function<void(const std::string&)> levelLoader;
std::function<std::vector<Action>()> actionList;
// ImGui edits this buffer in place, so it outlives the frame; it holds 15 bytes and the
// terminator.
char typedLevel[16] = "";

void DrawQAConsole() {
  if (!levelLoader) return;
  ImGui::SetNextWindowPos(ImVec2(10, 420), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("QA console")) {
    ImGui::SetNextItemWidth(120);
    bool entered = ImGui::InputText("level", typedLevel, sizeof typedLevel, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    // The button is tested first because `||` short-circuits: with `entered` in front, it would
    // not be drawn on the frame Enter is pressed.
    if (ImGui::Button("Load") || entered) levelLoader(typedLevel);
  }
  // ImGui requires End even when Begin returned false for a collapsed window.
  ImGui::End();
}
void DrawActions() {
  if (!actionList) return;
  ImGui::SetNextWindowPos(ImVec2(10, 500), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Development aids")) {
    // Run after drawing: an action may destroy what the list was made from.
    std::function<void()> chosen;
    int i = 0;
    for (const Action& a : actionList()) {
      // The index keeps buttons with equal labels apart, as ImGui derives a widget's identity from
      // its label.
      ImGui::PushID(i++);
      // Copies the function, because the list it comes from is gone once the loop ends.
      if (ImGui::Button(a.label.c_str())) chosen = a.run;
      ImGui::PopID();
    }
    if (chosen) chosen();
  }
  ImGui::End();
}
}  // namespace

void SetActions(std::function<std::vector<Action>()> list) { actionList = std::move(list); }

void SetLevelLoader(std::function<void(const std::string& typed)> loader) { levelLoader = std::move(loader); }

void Draw(const World& world, const RenderStats& stats, bool visible) {
  if (!visible) return;
  // FirstUseEver makes this only a starting position; a window the user has moved stays there.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(520, 260), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Debug log")) {
    if (ImGui::Button("Clear")) DebugLogWindow::Clear();
    ImGui::Separator();
    ImGui::BeginChild("entries");
    for (const DebugLogEntry& e : DebugLogWindow::Entries()) {
      ImVec4 c(e.color.r, e.color.g, e.color.b, e.color.a);
      ImGui::TextColored(c, "%7.2f [%s] %s: %s", e.time, e.category.c_str(), e.key.c_str(), e.value.c_str());
    }
    // Follows new entries only when the view is already at the bottom, so scrolling up to read is
    // not interrupted.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
  }
  ImGui::End();

  ImGui::SetNextWindowPos(ImVec2(10, 280), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Frame")) {
    ImGui::Text("frame %lld  game time %.2f s", static_cast<long long>(world.time.frameCount), world.time.time);
    ImGui::Text("%.0f fps", ImGui::GetIO().Framerate);
    ImGui::Text("draw calls %d  triangles %d", stats.drawCalls, stats.triangles);
    ImGui::Text("particles %d  ui elements %d", stats.particles, stats.uiElements);
    ImGui::Text("pointer %s (%.0f, %.0f)", world.pointer.held ? "held" : "up", world.pointer.position.x,
                world.pointer.position.y);
  }
  ImGui::End();
  DrawQAConsole();
  DrawActions();
}

}  // namespace DevPanels
