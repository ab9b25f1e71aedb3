/*
 * Creates an object in a fresh World and runs one frame.
 */
#include <gtest/gtest.h>
#include "engine/World.h"
TEST(Smoke, Builds) { World w; auto* o = GameObject::Create("a"); EXPECT_TRUE(o->IsLive()); w.Frame(1/60.f); }
