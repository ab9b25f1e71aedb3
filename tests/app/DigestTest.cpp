// The state digest in the closing line: one level, seed and input give one digest, in a window
// and headless, on two processors or all of them; anything that changes the game changes it.
// And --scene, which plays a scene file from outside the build list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "Harness.h"

namespace {

using harness::DigestOf;
using harness::RunResult;

const std::string kSource = HOLEWAY_SOURCE_DIR;
using harness::kDigScript;
const std::string kDropScene = kSource + "/tests/app/scenes/drop.json";

using Digest = harness::GameTest;

TEST_F(Digest, OneLevelSeedAndInputGiveOneDigestInAWindowHeadlessAndOnTwoProcessors) {
  const std::vector<std::string> args = {"--frames", "240", "--seed", "3", "--random-dig", "11", "--digest"};
  RunResult first = Play(args, true);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::string digest = DigestOf(first);
  ASSERT_EQ(digest.size(), 16u) << first.out;
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;

  RunResult again = Play(args, true);
  RunResult twoCpus = Play(args, true, harness::Limits::Cpus(2));
  RunResult window = Play(args, false);
  for (const RunResult* r : {&again, &twoCpus, &window}) {
    ASSERT_EQ(r->exitCode, 0) << r->err;
    EXPECT_EQ(DigestOf(*r), digest) << r->out;
  }
}

TEST_F(Digest, AnythingThatChangesTheGameChangesTheDigest) {
  // Each run differs from every other in what was played or for how long.
  const std::vector<std::vector<std::string>> runs = {
      {"--frames", "120"},
      {"--frames", "120", "--input", kDigScript},
      {"--frames", "120", "--random-dig", "1"},
      {"--frames", "120", "--random-dig", "2"},
      {"--frames", "20", "--scene", kDropScene},
      {"--frames", "23", "--scene", kDropScene},  // the crate is still falling
  };
  std::set<std::string> digests;
  for (auto args : runs) {
    args.push_back("--digest");
    RunResult r = Play(args, true);
    ASSERT_EQ(r.exitCode, 0) << args[1] << " " << r.err;
    EXPECT_TRUE(digests.insert(DigestOf(r)).second) << args[0] << " " << args[1] << " -> " << r.out;
  }
  RunResult plain = Play({"--frames", "120"}, true);
  EXPECT_EQ(DigestOf(plain), "") << "only --digest adds it";
}

using SceneOption = harness::GameTest;

TEST_F(SceneOption, PlaysASceneFileOutsideTheBuildList) {
  RunResult r = Play({"--scene", kDropScene, "--frames", "30"}, true);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto j = nlohmann::json::parse(r.LastLine());
  EXPECT_EQ(j["scene"], "drop");
  EXPECT_TRUE(j["level"].is_null());
  EXPECT_EQ(j["frames"], 30);

  // In a window too, with the same end (driven by a pointer of its own, so with the fixed step).
  RunResult headless = Play({"--scene", kDropScene, "--frames", "30", "--random-dig", "1", "--digest"}, true);
  RunResult window = Play({"--scene", kDropScene, "--frames", "30", "--random-dig", "1", "--digest"}, false);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  EXPECT_EQ(window.LastLine(), headless.LastLine());
}

TEST_F(SceneOption, RefusesWhatALevelFileWouldBeRefused) {
  // A scene file the reader refuses ends the run with its one line naming file and field.
  // Its object's name holds a newline and a terminal escape: they show escaped.
  std::ofstream(scratch / "broken.json") << R"({"objects": [{"name": "Cam\n\u001b[2J", "components": )"
                                          << R"([{"type": "Camera", "fields": {"fieldOfView": "wide"}}]}]})";
  RunResult broken = Play({"--scene", scratch / "broken.json"}, true);
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("broken.json"), std::string::npos) << broken.err;
  EXPECT_NE(broken.err.find("fieldOfView"), std::string::npos) << broken.err;
  EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1) << broken.err;
  EXPECT_NE(broken.err.find("Cam\\n\\x1b[2J"), std::string::npos) << broken.err;

  for (const std::string& path : {scratch / "missing.json", scratch.path.string()}) {
    RunResult r = Play({"--scene", path}, true);
    EXPECT_EQ(r.exitCode, 2) << path;
    EXPECT_NE(r.err.find("--scene"), std::string::npos) << r.err;
  }
}

}  // namespace
