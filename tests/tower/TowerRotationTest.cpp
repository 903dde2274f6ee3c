#include <gtest/gtest.h>

#include <numeric>

#include "support/EngineFixture.h"
#include "tower/TowerRotation.h"
#include "tower/TurnKeys.h"

namespace {
// Owns the values that DragState works on. A fresh state is made for every call, so results carry
// over from step to step only because it refers to these members.
struct Drag {
  float angle = 0, speed = 0, startX = 0;
  std::vector<float> history;
  DragTuning tuning{360.0f, 1.0f, 0.01f, 0.0f};
  int width = 1000;
  DragState state() { return {angle, speed, startX, history}; }
  void step(PointerPhase p, float x) { DragInputStep(state(), tuning, p, x, width); }
  // One frame of pointer events; held and the last position follow from them.
  void frame(const std::vector<engine::PointerEvent>& events) {
    // After the loop, held and x describe the last event of the frame. A frame without events
    // would keep both from the frame before.
    for (const engine::PointerEvent& e : events) {
      held = e.type != engine::PointerEvent::Type::Release;
      x = e.position.x;
    }
    DragFrameStep(state(), tuning, events, held, x, width);
  }
  bool held = false;
  float x = 0;
};

engine::PointerEvent press(float x) { return {engine::PointerEvent::Type::Press, {x, 500}}; }
engine::PointerEvent move(float x) { return {engine::PointerEvent::Type::Move, {x, 500}}; }
engine::PointerEvent release(float x) { return {engine::PointerEvent::Type::Release, {x, 500}}; }
}  // namespace

TEST(TowerRotation, HeldDragTurnsByTheShareOfTheScreenWidth) {
  Drag d;
  d.step(PointerPhase::Pressed, 400);
  d.step(PointerPhase::Held, 500);
  EXPECT_FLOAT_EQ(d.angle, -36.0f) << "100 px of 1000 at 360°/width, rightwards lowers the angle";
  d.step(PointerPhase::Held, 450);
  EXPECT_FLOAT_EQ(d.angle, -18.0f);

  Drag clamped;
  // The limit is a share of the width: 0.05 of 1000 px is 50 px, and 50 / 1000 · 360 is 18°.
  clamped.tuning.maxRotSpeed = 0.05f;
  clamped.step(PointerPhase::Pressed, 0);
  clamped.step(PointerPhase::Held, 200);
  EXPECT_FLOAT_EQ(clamped.angle, -18.0f) << "a 200 px jump counts as 50 px";

  Drag slow;  // inside the dead zone the tower still follows, but nothing is remembered for coasting
  slow.step(PointerPhase::Pressed, 100);
  slow.step(PointerPhase::Held, 105);
  EXPECT_FLOAT_EQ(slow.angle, -1.8f);
  // 5 px is under the dead zone of 0.01 · 1000 = 10 px, so the frame is remembered as a zero and
  // adds nothing to a later coast.
  EXPECT_EQ(slow.history, std::vector<float>{0.0f});
}

TEST(TowerRotation, ReleaseCoastsOnTheLastFourFramesOnly) {
  Drag d;
  d.step(PointerPhase::Pressed, 0);
  for (float x : {100.f, 200.f, 300.f, 400.f, 500.f}) d.step(PointerPhase::Held, x);
  ASSERT_EQ(d.history.size(), 4u) << "five held frames keep the last four";
  EXPECT_FLOAT_EQ(std::accumulate(d.history.begin(), d.history.end(), 0.0f), -4 * 36.0f);
  d.step(PointerPhase::Released, 560);
  // The speed is six times the sum of the history, 6 · −144 = −864. The extra 60 px of the release
  // itself adds nothing.
  EXPECT_FLOAT_EQ(d.speed, 6 * -144.0f);
  EXPECT_TRUE(d.history.empty());
  EXPECT_FLOAT_EQ(d.startX, 560);

  float before = d.angle;
  DragCoastStep(d.state(), 0.1f);
  EXPECT_FLOAT_EQ(d.speed, 6 * -144.0f * 0.5f) << "loses 5·dt of itself";
  EXPECT_LT(d.angle, before) << "keeps turning the way the drag went";
  // 1 − 5 · 0.25 is negative, so the speed is held at zero; otherwise the tower would start
  // turning backwards.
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

  Drag r;  // a release within its dead zone changes nothing, not even the start point
  r.tuning.minReleaseDistX = 0.005f;
  r.step(PointerPhase::Pressed, 300);
  r.history = {1, 2};
  // 4 px of 1000 is 0.004, under the release distance of 0.005. The planted history shows whether
  // the release was skipped.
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

TEST(TowerRotation, EveryEventOfAFrameCountsInOrder) {
  // 1000 px at 360° a width: 100 px is 36°, rightwards lowers the angle.
  struct Case {
    const char* name;
    std::vector<std::vector<engine::PointerEvent>> frames;
    float angle, speed;
  } cases[] = {
      {"a move in the frame of its press", {{press(400), move(500)}}, -36, 0},
      {"press, moves and release in one frame turn by the drag",
       {{press(400), move(450), move(500), release(500)}},
       -36,
       0},
      {"a release away from a press in the same frame drags there", {{press(400), release(300)}}, 36, 0},
      {"a tap inside one frame leaves it still", {{press(300), release(300)}}, 0, 0},
      {"held frames drag once each; the lift frame only decides the coast",
       {{press(0)}, {move(50), move(100)}, {move(200)}, {move(300), release(360)}},
       -72,
       6 * -72.0f},
      {"a lift and a new press in one frame stop the coast",
       {{press(0)}, {move(100)}, {release(250), press(600)}},
       -36,
       0},
      {"the second of two touches in a frame drags", {{press(100), release(100), press(200), move(300)}}, -36, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag d;
    for (const auto& f : c.frames) d.frame(f);
    EXPECT_NEAR(d.angle, c.angle, 1e-3f);
    EXPECT_NEAR(d.speed, c.speed, 1e-3f);
  }
}

TEST(TowerRotation, TheSameShareOfTheWidthTurnsTheSameOnEveryScreen) {
  for (int width : {360, 540, 1080, 2048}) {
    SCOPED_TRACE(width);
    const float w = float(width);
    Drag swipe;  // the scene's tuning
    // The default tuning turns 300° over a full width, unlike the 360° used by the other tests.
    swipe.tuning = {};
    swipe.width = width;
    swipe.frame({press(0)});
    // Twelve equal moves keep each frame's share small, so the per-frame limit does not cut the
    // swipe short.
    for (int i = 1; i <= 12; ++i) swipe.frame({move(w * float(i) / 12)});
    EXPECT_NEAR(swipe.angle, -300.0f, 1e-2f) << "a full-width swipe";

    Drag jump;
    jump.tuning = {};
    jump.width = width;
    jump.frame({press(0), move(w * 0.5f)});
    EXPECT_NEAR(jump.angle, -jump.tuning.maxRotSpeed * 300.0f, 1e-2f) << "a frame counts the same share at most";

    Drag flick;  // a lift that still moved a pixel coasts, as one that stood still does not
    flick.tuning = {};
    flick.width = width;
    flick.frame({press(0)});
    flick.frame({move(w * 0.1f)});
    // The finger did not move in its last frame, so there is nothing to coast on, in spite of the
    // large move one frame earlier.
    flick.frame({release(w * 0.1f)});
    EXPECT_FLOAT_EQ(flick.speed, 0.0f);
    flick.frame({press(0)});
    flick.frame({move(w * 0.1f)});
    flick.frame({move(w * 0.1f + 1), release(w * 0.1f + 1)});
    // A tenth of the width is 30°, and six times that is the speed. The last pixel only marks the
    // finger as still moving.
    EXPECT_NEAR(flick.speed, 6 * -30.0f, 1e-2f);
  }
}

// A held turn key turns as a steady drag at kKeyTurnWidthsPerSecond would, frame by frame, stops
// a swipe's coasting and leaves none of its own; a long frame counts no more than a drag may.
TEST(TowerRotation, AHeldKeyTurnsAsASteadyDragAndLeavesNothingToCoastOn) {
  const float dt = 1.0f / 60.0f;
  Drag keys, drag;
  keys.speed = 500.0f;  // still coasting from a swipe
  drag.step(PointerPhase::Pressed, 0);
  for (int i = 1; i <= 60; ++i) {
    KeyTurnStep(keys.state(), keys.tuning, 1.0f, dt);
    drag.step(PointerPhase::Held, float(i) * kKeyTurnWidthsPerSecond * float(drag.width) * dt);
  }
  EXPECT_NEAR(keys.angle, drag.angle, 1e-2f);
  EXPECT_NEAR(keys.angle, -kKeyTurnWidthsPerSecond * 360.0f, 1e-2f) << "a right key turns as a drag to the right";
  EXPECT_EQ(keys.speed, 0.0f);

  Drag half, none, stalled;
  KeyTurnStep(half.state(), half.tuning, -0.5f, 1.0f);
  EXPECT_NEAR(half.angle, 0.5f * kKeyTurnWidthsPerSecond * 360.0f, 1e-3f);
  KeyTurnStep(none.state(), none.tuning, 0.0f, dt);
  EXPECT_EQ(none.angle, 0.0f);
  stalled.tuning.maxRotSpeed = 0.1f;
  KeyTurnStep(stalled.state(), stalled.tuning, 1.0f, 2.0f);
  EXPECT_FLOAT_EQ(stalled.angle, -36.0f) << "a two-second frame turns no more than a frame's drag";
}

using TurnKeysTest = EngineFixture;

TEST_F(TurnKeysTest, ArrowsLettersDpadAndStickPushTheTurn) {
  using engine::Input;
  struct Case {
    const char* what;
    std::vector<const char*> keys, buttons;
    float stick;
    float push;
  } cases[] = {
      {"nothing", {}, {}, 0.0f, 0.0f},
      {"left arrow", {"Left"}, {}, 0.0f, -1.0f},
      {"D", {"D"}, {}, 0.0f, 1.0f},
      {"both ways", {"A", "Right"}, {}, 0.0f, 0.0f},
      {"d-pad", {}, {"dpleft"}, 0.0f, -1.0f},
      {"a resting stick", {}, {}, 0.2f, 0.0f},
      {"half the stick's travel past its dead zone", {}, {}, -0.625f, -0.5f},
      {"stick and key together, no more than a full push", {"Right"}, {}, 1.0f, 1.0f},
  };
  TurnKeys turn;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input::Reset();
    for (const char* k : c.keys) Input::KeyDown(Input::KeyFromName(k));
    for (const char* b : c.buttons) Input::PadButton(Input::PadButtonFromName(b), true);
    Input::PadAxis(Input::PadAxisFromName("leftx"), c.stick);
    EXPECT_NEAR(turn.Push(), c.push, 1e-5f);
  }
  Input::Reset();
  const int d = Input::KeyFromName("D");
  Input::KeyDown(d);
  Input::KeyUp(d);
  EXPECT_EQ(turn.Push(), 1.0f) << "a tap inside one frame still turns for that frame";
}
