// The crash test's writer: a program that saves without pause until it is killed.
//   save_writer <data folder>
// It loads the record as the game does, then for k = stored coins + 1, 2, ... sets every leaf
// from k (WriterRecord.h), forces the write and reports "D k", then stores the completed-level
// count k as the game does and reports "L k". A report line is written only after its write returned, so the test
// knows which writes were complete when the kill came. The first line, "ready", follows loading.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "WriterRecord.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "game/TempSaveLoad.h"
#include "save/SaveLoadSystem.h"

namespace {
void Report(const std::string& line) {
  std::string text = line + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_writer <data folder>\n");
    return 2;
  }
  Debug::SetQuiet(true);
  Preferences::SetDataDir(argv[1]);
  World world;
  Scene& first = world.CreateScene("First", 0);
  auto object = GameObject::CreateDetached("SaveLoadSystem");
  // A long interval: every change below waits, and only the forced writes reach the disk, so
  // each stored text is one whole step.
  object->AddComponent<SaveLoadSystem>()->saveDelay = 1e6f;
  first.AddRoot(std::move(object));
  SaveLoadData& data = SLS::Data();
  SLS::Save();  // opens the interval with the text just loaded
  Report("ready");

  for (int k = data.Game.Coins.Value() + 1;; ++k) {
    writerrecord::SetFrom(k, data);
    SLS::Save();
    Report("D " + std::to_string(k));
    TempSaveLoad::LastComplitedLevel(k);
    Report("L " + std::to_string(k));
    world.Frame(1.0f / 60.0f);
  }
}
