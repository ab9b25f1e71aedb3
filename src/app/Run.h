#pragma once
// The two ways to play a session: in a window, or headless (same frames, nothing drawn).
#include "app/Options.h"

// Runs with the options as given; returns the process exit code (2 for a refused value).
int RunHeadless(const AppOptions& options);
int RunWindow(const AppOptions& options);
// Prints the analytics outbox of the data folder as JSON lines; 1 when its file is unusable.
int RunAnalyticsDump(const AppOptions& options);
// The assets folder to use: --assets, else the one beside the sources.
std::string AssetsDirFor(const AppOptions& options);
