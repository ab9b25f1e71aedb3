// A stored value: what counts as a change, the order of store, write request and callback, and
// the list that is changed in place.
#include <gtest/gtest.h>

#include "SaveTestKit.h"

using savetest::SaveFixture;
using savetest::StoredText;

namespace {

using StoredValueTest = SaveFixture;

// A listener the way the coin counter listens: a method added and removed by object.
struct CoinLabel {
  void SetConsCount(const int& count) {
    shown.push_back(count);
    storedWhenTold = StoredText().has_value();
  }
  std::vector<int> shown;
  bool storedWhenTold = false;
};

TEST_F(StoredValueTest, SettingTheCurrentValueTellsNobodyAndRequestsNoWrite) {
  MakeStore();
  CoinLabel label;
  Connection toLabel = SLS::Data().Game.Coins.OnValueChanged.Connect(&label, &CoinLabel::SetConsCount);
  SLS::Data().Game.Coins.SetValue(0);
  SLS::Data().Settings.SoundEnabled.SetValue(true);
  EXPECT_TRUE(label.shown.empty());
  EXPECT_FALSE(StoredText()) << "no change, no write";
}

TEST_F(StoredValueTest, ChangeIsStoredAndRequestedBeforeListenersAreTold) {
  MakeStore();
  CoinLabel label;
  auto& coins = SLS::Data().Game.Coins;
  Connection toLabel = coins.OnValueChanged.Connect(&label, &CoinLabel::SetConsCount);
  int seenInside = -1;
  Connection peek = coins.OnValueChanged.Connect([&](const int&) { seenInside = coins.Value(); });

  coins.SetValue(5);
  EXPECT_EQ(label.shown, std::vector<int>{5});
  EXPECT_EQ(seenInside, 5) << "the value is stored before the callback";
  EXPECT_TRUE(label.storedWhenTold) << "the write is requested before the callback";

  toLabel.Disconnect();
  peek.Disconnect();
  coins.SetValue(6);
  EXPECT_EQ(label.shown, std::vector<int>{5}) << "a disconnected handler is not called";
  EXPECT_EQ(coins.OnValueChanged.Count(), 0u);
}

TEST_F(StoredValueTest, ListCountsAsChangedOnlyWhenANewListIsSet) {
  MakeStore(0.0f);
  auto& passed = SLS::Data().TutorialData.Passed;
  int told = 0;
  Connection onPassedOnValueChanged = passed.OnValueChanged.Connect([&](const std::vector<int>&) { ++told; });

  passed.MutableValue().push_back(1);  // as the tutorial appends
  passed.SetValue(passed.Value());     // the same list
  EXPECT_EQ(told, 0);
  EXPECT_FALSE(StoredText()) << "changes in place request nothing; the tutorial forces the write";

  passed.SetValue(std::vector<int>{1});  // a new list with the same numbers
  EXPECT_EQ(told, 1);
  ASSERT_TRUE(StoredText());
  EXPECT_NE(StoredText()->find(R"("Passed":{"Value":[1]})"), std::string::npos);
}

TEST_F(StoredValueTest, ValueWorksWithoutAnyStore) {
  GameData game;  // a record no store owns
  int told = 0;
  Connection onCoinsOnValueChanged = game.Coins.OnValueChanged.Connect([&](const int&) { ++told; });
  game.Coins.SetValue(3);
  EXPECT_EQ(game.Coins.Value(), 3);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(StoredText());
}

}  // namespace
