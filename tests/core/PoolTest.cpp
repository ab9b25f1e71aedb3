// The object pool: when each of its actions runs, and last-in-first-out reuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Pool.h"

namespace {
// `id` gives the order of creation, and the two counters show how often each pool action has run
// on this object.
struct Pooled {
  int id = 0;
  int inits = 0;
  int resets = 0;
};
using PooledPtr = std::shared_ptr<Pooled>;

TEST(PoolTest, EmptyPoolWithoutCreationFunctionGivesTheEmptyValueAndStillInitialisesIt) {
  int inits = 0;
  // The initialising action also runs on an empty pointer, so an action that dereferences its
  // argument needs a creation function in the pool.
  Pool<PooledPtr> pool(4, nullptr, nullptr, [&](PooledPtr& p) {
    ++inits;
    EXPECT_EQ(p, nullptr);
  });
  EXPECT_EQ(pool.GetSize(), 0) << "nothing is made in advance";
  EXPECT_EQ(pool.Create(), nullptr);
  EXPECT_EQ(inits, 1);

  // The empty value of int is 0, and the action changes it through a reference: 0 + 7 comes back.
  Pool<int> values(0, nullptr, nullptr, [](int& v) { v += 7; });
  EXPECT_EQ(values.Create(), 7);
}

TEST(PoolTest, ReusedObjectsAreResetWhenStoredAndInitialisedOnlyOnceLastInFirstOut) {
  int made = 0;
  Pool<PooledPtr> pool(
      2, [&] { return std::make_shared<Pooled>(Pooled{++made}); }, [](PooledPtr& p) { ++p->resets; },
      [](PooledPtr& p) { ++p->inits; });

  // Declarators are evaluated from left to right, so a gets id 1 and b id 2; the object made at
  // the end is therefore 3.
  PooledPtr a = pool.Create(), b = pool.Create();
  EXPECT_EQ(made, 2);
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(a->resets, 0);

  pool.Store(a);
  EXPECT_EQ(a->resets, 1) << "the reset runs when an object is stored";
  pool.Store(b);
  EXPECT_EQ(pool.GetSize(), 2);

  PooledPtr first = pool.Create();
  EXPECT_EQ(first, b) << "the last stored comes out first";
  EXPECT_EQ(first->resets, 1) << "taking an object runs no action";
  EXPECT_EQ(first->inits, 1);
  EXPECT_EQ(pool.Create(), a);
  EXPECT_EQ(pool.GetSize(), 0);

  PooledPtr fresh = pool.Create();
  EXPECT_EQ(fresh->id, 3) << "an empty pool makes a new one";
  EXPECT_EQ(fresh->inits, 1);
}

TEST(PoolTest, PoolNeverLimitsHowManyItKeeps) {
  // The size of 1 is no upper limit, and storing and taking work with none of the three actions
  // given.
  Pool<std::string> pool(1);
  for (int i = 0; i < 100; ++i) pool.Store(std::to_string(i));
  EXPECT_EQ(pool.GetSize(), 100);
  EXPECT_EQ(pool.Create(), "99");
}
}  // namespace
