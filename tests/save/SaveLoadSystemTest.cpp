// The save store: loading at wake-up, the first start, the throttled writes, the forced ones,
// survival across scene loads, and the mend for a stored text it cannot read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "SaveTestKit.h"
#include "engine/SceneFile.h"
#include "engine/Transform.h"
#include "save/Registration.h"

using savetest::kDefaultText;
using savetest::SaveFixture;
using savetest::Snap;
using savetest::Snapshot;
using savetest::StoredText;

namespace {

using SaveStoreTest = SaveFixture;

// The fixture's empty folder makes this a first start. The two seconds run well past the default
// one-second interval, so a write merely deferred by loading would also have shown up.
TEST_F(SaveStoreTest, FirstStartHoldsTheDefaultsAndStoresNothingUntilTheFirstWrite) {
  SaveLoadSystem* store = MakeStore();
  EXPECT_EQ(SaveLoadSystem::Instance(), store);
  EXPECT_EQ(Snap(SLS::Data()), Snapshot{});
  RunFor(2.0);
  EXPECT_FALSE(StoredText()) << "loading must write nothing back";

  // A forced write needs no change: the untouched record goes out with its default values.
  SLS::Save();
  EXPECT_EQ(StoredText(), kDefaultText);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SaveStoreTest, FirstChangeIsWrittenAtOnceAndTheRecordReadsBackAtTheNextStart) {
  MakeStore();
  SLS::Data().Game.Coins.SetValue(25);
  ASSERT_TRUE(StoredText()) << "an idle store writes a change at once";

  // The text is read into a separate record, because the store's own record would show 25 even if
  // nothing had been stored.
  SaveLoadData fresh;
  std::vector<std::string> problems;
  ASSERT_EQ(ReadRecordText(*StoredText(), "stored", fresh, problems), RecordRead::Whole);
  EXPECT_EQ(fresh.Game.Coins.Value(), 25);
}

TEST_F(SaveStoreTest, ChangesWithinTheIntervalAreGatheredIntoOneWriteAboutASecondAfterTheFirst) {
  MakeStore(1.0f);
  // Idling for longer than the interval makes sure that no countdown is running when the first
  // change comes.
  RunFor(3.0);  // idle for a while
  SLS::Data().Game.Coins.SetValue(1);
  // A setter writes outside any frame, so the write is noted here; left to the next Frame, it
  // would be stamped one step late.
  Watch();
  ASSERT_EQ(writes.size(), 1u) << "the first change goes out at once";
  const double first = writes[0].at;

  RunFor(0.2);
  SLS::Data().Game.Coins.SetValue(2);
  // A burst: several toggles in a row.
  for (int i = 0; i < 5; ++i) {
    // The values run true, false, true, false, true. The first equals the default and is no
    // change; the last, at i = 4, is the one the write must hold.
    SLS::Data().Settings.SoundEnabled.SetValue(i % 2 == 0);
    Frame();
  }
  EXPECT_EQ(writes.size(), 1u) << "nothing more is written inside the interval";
  // This runs far past the end of the interval, so a burst split into two writes would be counted
  // as a third.
  RunFor(2.5);

  ASSERT_EQ(writes.size(), 2u) << "the whole burst is one write";
  // Changes made about 0.2 s in still go out 1.0 s after the first write, not 1.0 s after
  // themselves. The tolerance is three frames of 1/60 s.
  EXPECT_NEAR(writes[1].at - first, 1.0, 0.05);
  SaveLoadData stored;
  std::vector<std::string> problems;
  ReadRecordText(writes[1].text, "stored", stored, problems);
  EXPECT_EQ(stored.Game.Coins.Value(), 2);
  EXPECT_TRUE(stored.Settings.SoundEnabled.Value()) << "the write holds the last of the burst";
}

TEST_F(SaveStoreTest, ForcedWriteGoesOutInsideTheIntervalAndTheIntervalStartsAgainFromIt) {
  MakeStore(1.0f);
  SLS::Data().Game.Coins.SetValue(1);
  Watch();
  RunFor(0.5);
  // The appended number also makes the forced text differ from the one before, which Watch needs:
  // it notes a write only when the text has changed.
  SLS::Data().TutorialData.Passed.MutableValue().push_back(4);
  Watch();
  EXPECT_EQ(writes.size(), 1u) << "a change in place requests nothing";
  SLS::Save();
  Watch();
  ASSERT_EQ(writes.size(), 2u) << "SLS::Save writes at once, even inside an interval";
  const double forced = writes[1].at;

  // Now 0.8 s after the first write and 0.3 s after the forced one. An interval still counted from
  // the first write would end 0.5 s after the forced one, not 1.0 s.
  RunFor(0.3);
  SLS::Data().Game.Coins.SetValue(2);
  RunFor(3.0);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_NEAR(writes[2].at - forced, 1.0, 0.05)
      << "the deferred write follows the forced one by a whole interval, not the first one";
}

TEST_F(SaveStoreTest, IntervalFollowsTheSceneSaveDelay) {
  for (float saveDelay : {0.0f, 0.25f, 2.0f}) {
    SCOPED_TRACE(saveDelay);
    writes.clear();
    // Each pass starts from an empty store; otherwise the second would load the Level 11 that the
    // first left behind.
    Preferences::DeleteAll();
    SaveLoadSystem* store = MakeStore(saveDelay, "Store");
    SLS::Data().Game.Level.SetValue(10);
    Watch();
    // One frame puts the second change at a later time than the first, yet still inside the two
    // longer intervals.
    Frame();
    store->Data().Game.Level.SetValue(11);
    Watch();
    RunFor(saveDelay + 0.5);
    ASSERT_EQ(writes.size(), 2u);
    // With a delay of 0 the gap is the single frame between the changes, 1/60 s, hence the max;
    // with 0.25 and 2 it is the delay itself.
    EXPECT_NEAR(writes[1].at - writes[0].at, std::max(saveDelay, kStep), 0.05);
    // The store has to go before the next pass, since a later store does not take the place of a
    // living one.
    world.DestroyImmediate(store->gameObject());
  }
}

TEST_F(SaveStoreTest, ChangeWaitingForItsIntervalIsWrittenWhenTheStoreGoes) {
  MakeStore(1.0f);
  SLS::Data().Game.Coins.SetValue(1);
  Frame();
  SLS::Data().Game.Coins.SetValue(2);
  // At this point 1 is stored and 2 exists only in the record, so only a write made during
  // destruction can save it.
  world.DestroyImmediate(SaveLoadSystem::Instance()->gameObject());
  SaveLoadData stored;
  std::vector<std::string> problems;
  ReadRecordText(StoredText().value_or(""), "stored", stored, problems);
  EXPECT_EQ(stored.Game.Coins.Value(), 2) << "quitting inside an interval must not lose the change";
}

TEST_F(SaveStoreTest, StoreWhoseTimerStoppedWritesTheNextChangeAtOnce) {
  SaveLoadSystem* store = MakeStore(1.0f);
  SLS::Data().Game.Coins.SetValue(1);
  store->gameObject()->SetActive(false);  // ends its routines
  // Just 0.1 s of the one-second interval passes, so a store still counting on its old countdown
  // would hold the next change back. The first frame here also notes the write of 1.
  RunFor(0.1);
  store->gameObject()->SetActive(true);
  SLS::Data().Game.Coins.SetValue(2);
  Watch();
  ASSERT_EQ(writes.size(), 2u) << "a request must not wait for a countdown that no longer runs";
}

TEST_F(SaveStoreTest, StoreSurvivesSceneLoadsWithItsRecord) {
  // Scene authors may put it under a folder object; it still has to survive.
  auto folderObject = GameObject::CreateDetached("Systems");
  auto child = GameObject::CreateDetached("SaveLoadSystem");
  auto* store = child->AddComponent<SaveLoadSystem>();
  folderObject->AddChild(std::move(child));
  first->AddRoot(std::move(folderObject));

  // The address is kept to show that the record itself survives the scene change, not a reloaded
  // copy with equal values.
  SaveLoadData* record = &SLS::Data();
  record->Game.Coins.SetValue(3);
  // Unloading takes the folder object with it, so the store must have left that parent by now; the
  // null parent checked below shows that it did.
  world.UnloadScene(first);
  Scene& level = world.CreateScene("Level", 1);
  world.SetActiveScene(&level);
  RunFor(1.5);

  EXPECT_EQ(SaveLoadSystem::Instance(), store);
  EXPECT_EQ(store->gameObject()->transform().parent(), nullptr);
  EXPECT_EQ(&SLS::Data(), record);
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 3);
}

TEST_F(SaveStoreTest, FirstSceneFileBringsTheStoreWithItsInterval) {
  // The reader finds component types by their registered names, so this has to come before the
  // scene text is read.
  RegisterSaveComponents();
  SceneReadResult read = SceneReader::ReadText(
      R"({"objects": [{"name": "Save", "components": [{"type": "SaveLoadSystem", "fields": {"saveDelay": 0.5}}]}]})",
      "first.json");
  ASSERT_TRUE(read.ok()) << read.error;
  // Adding the roots wakes the store, and by then the reader has already filled in saveDelay.
  first->AddRoots(std::move(read.roots));
  ASSERT_NE(SaveLoadSystem::Instance(), nullptr);
  EXPECT_EQ(SaveLoadSystem::Instance()->saveDelay, 0.5f);

  // A string where a number belongs refuses the scene, and the error must name the field so that
  // the scene's author can find it.
  SceneReadResult refused = SceneReader::ReadText(
      R"({"objects": [{"components": [{"type": "SaveLoadSystem", "fields": {"saveDelay": "soon"}}]}]})", "bad.json");
  EXPECT_NE(refused.error.find("field \"saveDelay\""), std::string::npos) << refused.error;
}

// Listens to the coin count while active, as the coin counter does.
class CoinListener : public Component {
 public:
  // Asking for the record here reaches the store, so a listener that touched it again while
  // leaving a dying world could bring a new store to life.
  void OnEnable() override { ListenWhileEnabled(SLS::Data().Game.Coins.OnValueChanged, &CoinListener::Show); }
  void Show(const int& count) { shown = count; }
  // Starts at a count the test never sets, so a listener that was never told can be recognised.
  int shown = -1;
};

TEST_F(SaveStoreTest, ListenersLeavingAsTheGameQuitsStillFindTheRecord) {
  // The saved 4 differs from the 5 set later, so that setter is a real change and reaches the
  // listener.
  Preferences::SetString("Data", R"({"Game":{"Coins":{"Value":4}}})");
  {
    World game;  // the game's own world, ended here as the program ends it
    Scene& start = game.CreateScene("Start", 0);
    auto storeObject = GameObject::CreateDetached("SaveLoadSystem");
    storeObject->AddComponent<SaveLoadSystem>();
    start.AddRoot(std::move(storeObject));
    // The listener sits in another scene than the store, so the two are not torn down as parts of
    // one scene.
    Scene& level = game.CreateScene("Level", 1);
    auto label = GameObject::CreateDetached("Coins");
    CoinListener* listener = label->AddComponent<CoinListener>();
    level.AddRoot(std::move(label));
    SLS::Data().Game.Coins.SetValue(5);
    EXPECT_EQ(listener->shown, 5);
    // Cleared last, so that any line found after the block was logged while the world was being
    // destroyed.
    log.Clear();
  }
  // The message is built only when the check fails, so front() is not called on an empty log.
  EXPECT_EQ(log.Lines().size(), 0u) << "no store is made again while the world goes: " << log.Lines().front().text;

  // The next world loads afresh.
  MakeStore();
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 5);
  // The new record has no listeners: connections belong to the old record and are not carried over
  // with the stored values.
  EXPECT_EQ(SLS::Data().Game.Coins.OnValueChanged.Count(), 0u);
}

TEST_F(SaveStoreTest, LaterStoreDoesNotReplaceTheFirst) {
  SaveLoadSystem* firstStore = MakeStore();
  SLS::Data().Game.Coins.SetValue(8);
  SaveLoadSystem* second = MakeStore(1.0f, "Another");
  EXPECT_EQ(SaveLoadSystem::Instance(), firstStore);
  EXPECT_NE(second, firstStore);
  // The second store's arrival neither reloads nor resets the record that SLS::Data() reaches.
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 8);
}

TEST_F(SaveStoreTest, LevelOpenedWithoutTheFirstSceneGetsAStoreWithTheSavedRecord) {
  Preferences::SetString("Data", R"({"Game":{"Level":{"Value":6}}})");
  // No store has been made yet: this call creates one and loads it, which is why the preference is
  // set first.
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 6);
  ASSERT_NE(SaveLoadSystem::Instance(), nullptr);
  EXPECT_EQ(SaveLoadSystem::Instance()->gameObject()->scene(), &world.dontDestroyOnLoadScene());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SaveStoreTest, StoredTextWithoutSettingsLoadsBothSwitchesOnAndTheStoredGame) {
  const std::string old = R"({"Game":{"Level":{"Value":4},"Coins":{"Value":90},"LevelDisplay":{"Value":4},)"
                          R"("TutorialShown":{"Value":true}},"TutorialData":{"Passed":{"Value":[1]}}})";
  Preferences::SetString("Data", old);
  MakeStore();
  // In order: Level, Coins, LevelDisplay, TutorialShown, sound, vibration, Passed, stars. The two
  // switches are absent from the text and come from the defaults.
  EXPECT_EQ(Snap(SLS::Data()), (Snapshot{4, 90, 4, true, true, true, {1}, {}}));
  EXPECT_EQ(StoredText(), old) << "loading writes nothing back";
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SaveStoreTest, ExtraMemberLoadsWithoutComplaintAndIsDroppedAtTheNextWrite) {
  Preferences::SetString("Data", R"({"Game":{"Coins":{"Value":5}},"Shop":{"Skin":2}})");
  MakeStore();
  // The text is built from the record alone, and the record has no place for "Shop", so the member
  // disappears here.
  SLS::Save();
  EXPECT_EQ(StoredText()->find("Shop"), std::string::npos);
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 5);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  EXPECT_FALSE(Preferences::HasKey("Data.unreadable.1"));
}

TEST_F(SaveStoreTest, UnreadableTextStartsTheDefaultsAndIsKeptAsideNotDestroyed) {
  // Cutting the text after 80 characters leaves its braces unclosed, so it cannot be parsed as
  // JSON.
  const std::string broken = kDefaultText.substr(0, 80);
  Preferences::SetString("Data", broken);
  MakeStore();
  EXPECT_EQ(Snap(SLS::Data()), Snapshot{});
  EXPECT_EQ(Preferences::GetString("Data.unreadable.1"), broken);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "preference \"Data\" in " + Preferences::FilePath() + ": not valid JSON"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept the refused text under \"Data.unreadable.1\""));

  SLS::Data().Game.Coins.SetValue(1);
  EXPECT_NE(StoredText(), broken);
  EXPECT_EQ(Preferences::GetString("Data.unreadable.1"), broken) << "the kept text outlives the next write";
}

TEST_F(SaveStoreTest, KeptTextsAreNumberedAndTheSameTextIsKeptOnce) {
  // Each start that finds an unreadable text before anything was written again.
  struct Start {
    std::string stored;
    std::string keptUnder;
  };
  // The second "{oops" matches the text kept under 1 and takes no new number. "[]" is valid JSON
  // but no record, and gets 2. The last "{oops" must be compared with all kept texts, not just the
  // latest, to find 1 again.
  for (const Start& start : {Start{"{oops", "Data.unreadable.1"}, Start{"{oops", "Data.unreadable.1"},
                             Start{"[]", "Data.unreadable.2"}, Start{"{oops", "Data.unreadable.1"}}) {
    SCOPED_TRACE(start.stored);
    log.Clear();
    // The refused text is put back for each start, whatever the previous store left under "Data".
    Preferences::SetString("Data", start.stored);
    SaveLoadSystem* store = MakeStore();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "under \"" + start.keptUnder + "\""));
    world.DestroyImmediate(store->gameObject());
  }
  EXPECT_FALSE(Preferences::HasKey("Data.unreadable.3"));
}

TEST_F(SaveStoreTest, PartlyReadableTextKeepsWhatItCouldReadAndTheWholeOldText) {
  // Level holds the string "7", which is not converted: it falls back to 1 while Coins still loads
  // as 31. The whole text is kept because the next write would replace the "7" for good.
  const std::string old = R"({"Game":{"Level":{"Value":"7"},"Coins":{"Value":31}}})";
  Preferences::SetString("Data", old);
  MakeStore();
  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 31);
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Game.Level.Value: expected a whole number"));
  EXPECT_EQ(Preferences::GetString("Data.unreadable.1"), old);
}

// A record grown past what the reader takes would be refused at the next start, and the
// settings with it: the writer keeps the last good one and says so once.
TEST_F(SaveStoreTest, ARecordTooLongForTheReaderIsNotWrittenAndTheLastGoodOneStays) {
  SaveLoadSystem* store = MakeStore(0.0f);
  // False is not the default, so finding it after the restart proves that the good record was read
  // and not replaced by a fresh one.
  SLS::Data().Settings.SoundEnabled.SetValue(false);
  const std::string good = StoredText().value_or("");
  ASSERT_NE(good.find(R"("SoundEnabled":{"Value":false})"), std::string::npos);

  std::vector<int> many(200000);
  // Every number has seven digits, 1000000 to 1199999, so with its comma each takes 8 bytes: about
  // 1.6 million bytes in all.
  for (size_t i = 0; i < many.size(); ++i) many[i] = 1000000 + static_cast<int>(i);
  // The size is estimated before the list is set. If the reader's limit were raised above it, the
  // test would stop here instead of failing further on for an unclear reason.
  ASSERT_FALSE(RecordSizeRefusal(RecordToText(SLS::Data()).size() + many.size() * 8).empty()) << "the list is long enough";
  log.Clear();
  SLS::Data().TutorialData.Passed.SetValue(many);
  SLS::Save();
  // The third attempt after the list's own setter and the forced write; all three are refused, yet
  // only the first may log.
  SLS::Data().Game.Coins.SetValue(3);
  RunFor(0.1);
  EXPECT_EQ(StoredText(), good);
  EXPECT_TRUE(store->writeRefused());
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1) << "one line for the whole run of refused writes";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SaveLoadSystem: the record was not written to preference \"Data\" in " +
                                                Preferences::FilePath() + ": the text is "));

  // The next start reads the last good record, settings and all.
  world.DestroyImmediate(store->gameObject());
  EXPECT_EQ(StoredText(), good) << "not even the write on the way out";
  SaveLoadSystem* next = MakeStore(0.0f, "Next");
  EXPECT_FALSE(next->Data().Settings.SoundEnabled.Value());
  // The list is empty because the last good text was stored before the long list was set.
  EXPECT_TRUE(next->Data().TutorialData.Passed.Value().empty());

  // A record that fits again is written again.
  next->Data().Game.Coins.SetValue(4);
  EXPECT_FALSE(next->writeRefused());
  EXPECT_NE(StoredText()->find(R"("Coins":{"Value":4})"), std::string::npos);
}

// Saves of older builds hold the number once per play; the first write after loading one is
// short again.
TEST_F(SaveStoreTest, AnOldRecordWithTheTutorialListedPerPlayLoadsWithItOnceAndWritesShort) {
  std::string passed;
  // Gives 50,000 ones with commas between them, 99,999 characters: long, but still within what the
  // reader accepts, as the absence of errors shows.
  for (int i = 0; i < 50000; ++i) passed += i ? ",1" : "1";
  const std::string old = R"({"Settings":{"VibrationEnabled":{"Value":false}},"TutorialData":{"Passed":{"Value":[)" +
                          passed + "]}}}";
  Preferences::SetString("Data", old);
  MakeStore();
  // Repeats are dropped while loading, so the record is already short before anything is written.
  EXPECT_EQ(SLS::Data().TutorialData.Passed.Value(), std::vector<int>{1});
  EXPECT_FALSE(SLS::Data().Settings.VibrationEnabled.Value());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  SLS::Save();
  EXPECT_LT(StoredText()->size(), 300u);
}

// The peak resident memory of this process, in KiB, since the last ResetPeakMemory; -1 where
// the system does not say.
long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  // Matches only at the start of a line. The 6 skips "VmHWM:", and atol then passes over the
  // blanks and stops at the unit.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}
// On Linux, writing 5 to this file sets the peak back to the memory in use now. The result is
// false where the file cannot be opened.
bool ResetPeakMemory() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// A text of hundreds of megabytes put under "Data" by hand was read whole before its size was
// looked at. Now it is refused by its stored size, moved aside unread and never held in memory.
TEST_F(SaveStoreTest, AHugeStoredTextIsRefusedByItsSizeAndSetAsideWithoutBeingRead) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "a hundred megabytes in the browser's memory file system, and no /proc to measure with";
#endif
  constexpr size_t kHuge = size_t{64} << 20;
  Preferences::SetString("Data", std::string(kHuge, 'x'));
  Preferences::Close();
  // Reset after the 64 MiB string has been built and stored; the peak from that work would
  // otherwise hide a later read of the same size.
  const bool measured = ResetPeakMemory();
  const long before = PeakMemoryKiB();

  MakeStore();
  const long grown = PeakMemoryKiB() - before;
  EXPECT_EQ(Snap(SLS::Data()), Snapshot{});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "preference \"Data\" in " + Preferences::FilePath() + ": the text is " +
                                                std::to_string(kHuge) + " bytes, more than the"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept the refused text under \"Data.unreadable.1\""));
  // The text was moved, not copied, unlike the smaller refused texts, which stay under "Data"
  // until the next write.
  EXPECT_FALSE(Preferences::HasKey("Data"));
  EXPECT_EQ(Preferences::StringSize("Data.unreadable.1"), kHuge) << "kept whole";
  // Without a working reset and a readable figure the growth means nothing, so only the checks
  // above count there.
  if (measured && before > 0) {
    std::printf("[ figures  ] peak memory grew by %ld KiB while a %zu MiB text was refused\n", grown, kHuge >> 20);
    // The bound is 16 MiB, a quarter of the text: holding the whole text even once would add about
    // 65,536 KiB.
    EXPECT_LT(grown, 16 * 1024) << "the text was read";
  }

  // Refusing the huge text must not block later saves: this change creates "Data" anew and leaves
  // the kept text at its full size.
  SLS::Data().Game.Coins.SetValue(2);
  EXPECT_NE(StoredText()->find(R"("Coins":{"Value":2})"), std::string::npos);
  EXPECT_EQ(Preferences::StringSize("Data.unreadable.1"), kHuge);
}

}  // namespace
