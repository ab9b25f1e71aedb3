// Emoji: each one is a copy of the Emoji prefab made through the registry, and a rescue of a
// whole cage can ask for several in one frame; each live one projects its figure every frame.
// So what matters is the cost of one copy and of a frame with a few of them following figures.
#include <benchmark/benchmark.h>

#include "app/ComponentTable.h"
#include "app/Session.h"
#include "characters/PlayerCharacter.h"
#include "engine/Camera.h"
#include "engine/Prefabs.h"
#include "engine/ProjectFile.h"
#include "engine/ProjectSettings.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/EmojiManager.h"
#include "ui/EmojiWidget.h"

namespace {
// A camera, a canvas carrying the manager with the game's emoji template, and one figure.
EmojiManager* MakeScene(World& world, PlayerCharacter*& figure) {
  RegisterAllComponents();
  std::string error;
  ProjectFile::Read(std::string(HOLEWAY_SOURCE_DIR) + "/assets/project.json", ProjectSettings::Current(), error);
  world.SetActiveScene(&world.CreateScene("Level"));
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->transform().SetPosition({0, 1, -10});
  GameObject* canvas = GameObject::Create("Overlay");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>()->Stretch();
  auto* manager = canvas->AddComponent<EmojiManager>();
  manager->cam = camera;
  manager->canvasRT = canvas->GetComponent<RectTransform>();
  manager->emojiTemplate = PrefabLibrary::Load("Emoji");
  manager->rescueSprites = {"ui/emoji-love.png"};
  figure = GameObject::Create("Figure")->AddComponent<PlayerCharacter>();
  return manager;
}
}  // namespace

// One forced emoji: the copy built from the prefab under the canvas and its show started.
static void BM_EmojiShow(benchmark::State& state) {
  World world;
  PlayerCharacter* figure = nullptr;
  EmojiManager* manager = MakeScene(world, figure);
  int live = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager->TryShowEmoji(figure, manager->rescueSprites, true));
    if (++live == 200) {
      state.PauseTiming();
      for (EmojiWidget* w : world.FindObjectsOfType<EmojiWidget>()) world.DestroyImmediate(w->gameObject());
      live = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_EmojiShow)->Unit(benchmark::kMicrosecond);

// A frame of the world with N emoji following the figure (the rest of the scene is empty).
static void BM_EmojiFrame(benchmark::State& state) {
  World world;
  PlayerCharacter* figure = nullptr;
  EmojiManager* manager = MakeScene(world, figure);
  for (int i = 0; i < state.range(0); ++i) manager->TryShowEmoji(figure, manager->rescueSprites, true);
  for (EmojiWidget* w : world.FindObjectsOfType<EmojiWidget>()) w->duration = 1e9f;  // they stay for the run
  world.Frame(0.02f);
  for (auto _ : state) world.Frame(0.02f);
}
BENCHMARK(BM_EmojiFrame)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
