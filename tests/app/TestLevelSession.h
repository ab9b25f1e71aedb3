#pragma once
// Opening a test level in-process: the kits of several folders start their levels the same way,
// each from its own data folder.
#include <gtest/gtest.h>

#include <string>

#include "app/Session.h"

namespace harness {

// Starts `session` on level `level` of the assets in `assets` (a folder of the source tree).
inline ::testing::AssertionResult StartTestLevel(Session& session, const std::string& assets, int level) {
  SessionSetup setup;
  setup.assetsDir = std::string(HOLEWAY_SOURCE_DIR) + "/" + assets;
  setup.level = level;
  std::string error;
  bool badValue = false;
  if (session.Start(setup, error, badValue)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error;
}

}  // namespace harness
