/*
 * Supplies the developer panel with actions: two scene reports and one play button per animation
 * tester found. The list is a snapshot of the current world, but the reports walk the loaded
 * scenes when pressed, so their output reflects that moment. Results go to the engine log through
 * DebugTools.
 */
#include "devtools/DevToolsPanel.h"

#include <map>
#include <string>

#include "devtools/AnimationTester_Animator.h"
#include "devtools/AnimationTester_Legacy.h"
#include "devtools/DebugTools.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace {
// Calls visit(object) for every object of every loaded scene, depth first.
template <class Visit>
void EveryObject(GameObject& object, Visit& visit) {
  // The parent is visited before its children. The visitor is passed by reference through the
  // recursion, so one visitor with its state serves the whole walk; it must not reorder or remove
  // children, because the loop indexes them live.
  visit(object);
  for (int i = 0; i < object.transform().childCount(); ++i) EveryObject(*object.transform().GetChild(i)->gameObject(), visit);
}
template <class Visit>
void EveryObject(Visit visit) {
  for (const auto& scene : World::Current().scenes())
    for (const auto& root : scene->roots())
      if (root->IsAlive()) EveryObject(*root, visit);
}

void ListRoots() {
  for (const auto& scene : World::Current().scenes()) {
    std::vector<std::string> names;
    for (const auto& root : scene->roots())
      if (root->IsAlive()) names.push_back(root->name);
    // A scene with no live roots gets no log entry, not even its caption.
    if (names.empty()) continue;
    DebugTools::ListAllItems(names, "Scene \"" + scene->name() + "\"");
  }
}

void CountComponents() {
  // An ordered map makes the report come out sorted by type name.
  std::map<std::string, int> counts;
  EveryObject([&](GameObject& object) {
    for (const auto& c : object.components()) {
      const Component& component = *c;
      // typeid on a reference to a polymorphic object yields its dynamic type, so a derived
      // component is counted under its own class instead of Component.
      const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(component)));
      // Types absent from the registry share one entry. A new key starts at 0, so its first
      // increment gives 1.
      ++counts[type ? type->name : std::string("(unregistered)")];
    }
  });
  DebugTools::ListAllItems(counts, "Components");
}
}  // namespace

std::vector<DevPanels::Action> DevToolsActions() {
  // World::Current() is used below, so without a world the list is empty.
  if (!World::HasCurrent()) return {};
  std::vector<DevPanels::Action> actions = {{"List root objects", ListRoots},
                                            {"Count components", CountComponents}};
  for (auto* tester : World::Current().FindObjectsOfType<AnimationTester_Animator>()) {
    // The action may be pressed after the tester is destroyed. The captured handle then reads as
    // null and the press does nothing, where a raw pointer would dangle.
    Handle<AnimationTester_Animator> kept(tester);
    actions.push_back({"Play \"" + tester->gameObject()->name + "\" (Animator)", [kept] {
                         if (!kept) return;
                         // Init goes first so that a tester with no Animator assigned picks up the
                         // one on its own object before Play needs it.
                         kept->Init();
                         kept->Play();
                       }});
  }
  // Clip testers follow the same pattern; the label's suffix tells the two kinds apart when
  // objects share a name.
  for (auto* tester : World::Current().FindObjectsOfType<AnimationTester_Legacy>()) {
    Handle<AnimationTester_Legacy> kept(tester);
    actions.push_back({"Play \"" + tester->gameObject()->name + "\" (clip)", [kept] {
                         if (!kept) return;
                         kept->Init();
                         kept->Play();
                       }});
  }
  return actions;
}
