#include <gtest/gtest.h>

#include <numeric>

#include "tower/TowerRotation.h"

namespace {
struct Drag {
  float angle = 0, speed = 0, startX = 0;
  std::vector<float> history;
  DragTuning tuning{360.0f, 1000.0f, 0.01f};
  int width = 1000;
  DragState state() { return {angle, speed, startX, history}; }
  void step(PointerPhase p, float x) { DragInputStep(state(), tuning, p, x, width); }
};
}  // namespace

TEST(TowerRotation, HeldDragTurnsByTheShareOfTheScreenWidth) {
  Drag d;
  d.step(PointerPhase::Pressed, 400);
  d.step(PointerPhase::Held, 500);
  EXPECT_FLOAT_EQ(d.angle, -36.0f) << "100 px of 1000 at 360°/width, rightwards lowers the angle";
  d.step(PointerPhase::Held, 450);
  EXPECT_FLOAT_EQ(d.angle, -18.0f);

  Drag clamped;
  clamped.tuning.maxRotSpeed = 50;
  clamped.step(PointerPhase::Pressed, 0);
  clamped.step(PointerPhase::Held, 200);
  EXPECT_FLOAT_EQ(clamped.angle, -18.0f) << "a 200 px jump counts as 50 px";

  Drag slow;  // inside the dead zone the tower still follows, but nothing is remembered for coasting
  slow.step(PointerPhase::Pressed, 100);
  slow.step(PointerPhase::Held, 105);
  EXPECT_FLOAT_EQ(slow.angle, -1.8f);
  EXPECT_EQ(slow.history, std::vector<float>{0.0f});
}

TEST(TowerRotation, ReleaseCoastsOnTheLastFourFramesOnly) {
  Drag d;
  d.step(PointerPhase::Pressed, 0);
  for (float x : {100.f, 200.f, 300.f, 400.f, 500.f}) d.step(PointerPhase::Held, x);
  ASSERT_EQ(d.history.size(), 4u) << "five held frames keep the last four";
  EXPECT_FLOAT_EQ(std::accumulate(d.history.begin(), d.history.end(), 0.0f), -4 * 36.0f);
  d.step(PointerPhase::Released, 560);
  EXPECT_FLOAT_EQ(d.speed, 6 * -144.0f);
  EXPECT_TRUE(d.history.empty());
  EXPECT_FLOAT_EQ(d.startX, 560);

  float before = d.angle;
  DragCoastStep(d.state(), 0.1f);
  EXPECT_FLOAT_EQ(d.speed, 6 * -144.0f * 0.5f) << "loses 5·dt of itself";
  EXPECT_LT(d.angle, before) << "keeps turning the way the drag went";
  DragCoastStep(d.state(), 0.25f);
  EXPECT_FLOAT_EQ(d.speed, 0.0f) << "a long frame stops it at once";

  d.step(PointerPhase::Pressed, 10);
  d.speed = 99;
  d.step(PointerPhase::Pressed, 10);
  EXPECT_FLOAT_EQ(d.speed, 0.0f) << "a new press stops the coasting";
}

TEST(TowerRotation, TapInPlaceLeavesTheTowerStill) {
  Drag d;
  d.step(PointerPhase::Pressed, 300);
  d.step(PointerPhase::Held, 300);
  d.step(PointerPhase::Released, 300);
  EXPECT_FLOAT_EQ(d.angle, 0.0f);
  EXPECT_FLOAT_EQ(d.speed, 0.0f);

  Drag r;  // a release within the pixel dead zone changes nothing, not even the start point
  r.tuning.minSwipeDistX = 5;
  r.step(PointerPhase::Pressed, 300);
  r.history = {1, 2};
  r.step(PointerPhase::Released, 304);
  EXPECT_FLOAT_EQ(r.speed, 0.0f);
  EXPECT_FLOAT_EQ(r.startX, 300);
  EXPECT_EQ(r.history.size(), 2u);

  Drag none;
  none.width = 0;  // a zero-width screen must not divide by zero
  none.step(PointerPhase::Pressed, 0);
  none.step(PointerPhase::Held, 50);
  EXPECT_FLOAT_EQ(none.angle, 0.0f);
}
