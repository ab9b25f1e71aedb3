#pragma once
// Playing a level's text with a recording, headless, to tell whether the recording still wins it:
// what an import checks before it takes a shared level, and what --import runs.
#include <string>

#include "app/Options.h"

// "" when `script` wins the level `sceneText`, else one line saying how it ended. The scene goes
// through a file of its own in the levels folder, removed afterwards.
std::string PlayLevelText(const std::string& assetsDir, const std::string& sceneText, const std::string& script);
// --import FILE: a proven shared level (export file) into the data folder's levels; exit code.
int RunImport(const AppOptions& options);
