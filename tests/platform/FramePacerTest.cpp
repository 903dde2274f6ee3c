#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/window/FramePacer.h"

using engine::window::FramePacer;
using namespace std::chrono_literals;

namespace {

// Frames that each take `gap` up to their swap, with the sleeps the pacer asks for between them
// (0 for none).
std::vector<FramePacer::Clock::duration> swaps(FramePacer& pacer, int count, FramePacer::Clock::duration gap) {
  std::vector<FramePacer::Clock::duration> waits;
  auto t = FramePacer::Clock::time_point{} + 1s;
  for (int i = 0; i < count; ++i) {
    auto until = pacer.AfterSwap(t);
    waits.push_back(until ? *until - t : 0s);
    t = (until ? *until : t) + gap;
  }
  return waits;
}

}  // namespace

TEST(FramePacerTest, HoldsFramesToTheRefreshOnlyWhereTheSwapDoesNotWait) {
  struct Case {
    const char* name;
    int hz;
    bool vsync;
    FramePacer::Clock::duration swapGap;  // how long a frame takes, swap included
    bool paces;
    FramePacer::Clock::duration period;
  } cases[] = {
      {"no vsync: paced from the first frame", 60, false, 2ms, true, 16666666ns},
      {"the display says 75 Hz", 75, false, 2ms, true, 13333333ns},
      {"the display says nothing: 60 Hz", 0, false, 2ms, true, 16666666ns},
      {"a swap that waits: left alone", 60, true, 16666666ns, false, 16666666ns},
      {"a swap that returns at once, frame after frame", 60, true, 6ms, true, 16666666ns},
      {"slow frames under a waiting swap: left alone", 60, true, 40ms, false, 16666666ns},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer;
    pacer.SetRefresh(c.hz);
    pacer.SetVsync(c.vsync);
    EXPECT_EQ(pacer.period(), c.period);
    auto waits = swaps(pacer, 3 * FramePacer::kProbeFrames, c.swapGap);
    EXPECT_EQ(pacer.pacing(), c.paces);
    if (c.paces) {
      // Once pacing, each frame starts a period after the one before.
      EXPECT_NEAR(double((waits.back() + c.swapGap).count()), double(c.period.count()), 1e6);
    } else {
      for (auto w : waits) EXPECT_EQ(w, 0s);
    }
  }
}

TEST(FramePacerTest, AFrameThatFellFarBehindStartsTheBeatAgainInsteadOfRushing) {
  FramePacer pacer;
  pacer.SetVsync(false);
  auto t = FramePacer::Clock::time_point{} + 1s;
  auto first = pacer.AfterSwap(t);
  ASSERT_TRUE(first);
  // A stall of half a second: the next frame waits a whole period, not none at all five times.
  t = *first + 500ms;
  auto next = pacer.AfterSwap(t);
  ASSERT_TRUE(next);
  EXPECT_EQ(*next - t, pacer.period());
}
