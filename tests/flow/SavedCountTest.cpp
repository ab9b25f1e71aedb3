// The saved count of completed levels: read once, stored on every write, and a stored value no
// level number can follow is mended on read.
#include <climits>

#include "FlowTestKit.h"

namespace flow_test {
namespace {

// A run of the game: the count is cached per World.
class SavedCount : public FreshProgress {
 protected:
  World world;
};

TEST_F(SavedCount, AFreshInstallationHasCompletedNothing) {
  EXPECT_FALSE(Preferences::HasKey("LastComplitedLevel"));
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), 0);
  EXPECT_FALSE(Preferences::HasKey("LastComplitedLevel")) << "reading writes nothing";
}

TEST_F(SavedCount, IsReadFromThePreferencesOnlyOnce) {
  StoreCompleted(5);
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), 5);
  Preferences::SetInt("LastComplitedLevel", 9);  // behind the cache's back
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), 5);
}

TEST_F(SavedCount, AWriteIsStoredAtOnceAndSurvivesTheProcess) {
  TempSaveLoad::LastComplitedLevel(TempSaveLoad::LastComplitedLevel() + 1);
  EXPECT_EQ(Preferences::GetInt("LastComplitedLevel", -1), 1);
  Preferences::Close();  // as a new process would find it
  World nextRun;
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), 1);
}

struct StoredCase {
  int stored;
  int read;
};

class StoredOutOfRange : public SavedCount, public ::testing::WithParamInterface<StoredCase> {};

// The next level is the count plus one: a negative count has no level, and the largest integer
// has no next.
TEST_P(StoredOutOfRange, ReadsAsTheNearestUsableCountWithOneWarning) {
  LogCapture log;
  StoreCompleted(GetParam().stored);
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), GetParam().read);
  EXPECT_EQ(TempSaveLoad::LastComplitedLevel(), GetParam().read);
  ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"LastComplitedLevel\" holds " + std::to_string(GetParam().stored)));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "preferences")) << "names the file";
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredOutOfRange,
                         ::testing::Values(StoredCase{-1, 0}, StoredCase{-5, 0}, StoredCase{INT_MIN, 0},
                                           StoredCase{INT_MAX, TempSaveLoad::kMaxCount}));

}  // namespace
}  // namespace flow_test
