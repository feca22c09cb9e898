/*
 * Runs one frame on a fresh engine and expects it counted.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

TEST(EngineSmoke, RunsAFrame) {
  engine::Engine e;
  e.Frame(0.02f);
  EXPECT_EQ(e.GetTime().FrameCount(), 1);
}
