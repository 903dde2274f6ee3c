// Holds a windowed loop to the display's refresh where the swap does not: without vsync (turned
// off, refused, or a display server that swaps at once, as a virtual one does) the loop would
// draw as fast as it can and keep the cores busy for frames nobody sees.
#pragma once
#include <chrono>
#include <optional>

namespace engine::window {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kAssumedHz = 60;  // when the display does not say
  static constexpr int kProbeFrames = 30;

  // The display's refresh in Hz; 0 or less when it does not say.
  void SetRefresh(int hz);
  // Whether the swap was asked to wait for the refresh. Even then a swap that is seen to return
  // well inside a refresh, frame after frame, does not wait, and the pacer takes over.
  void SetVsync(bool on);
  Clock::duration period() const { return period_; }
  bool pacing() const { return !vsync_ || swapsFast_; }

  // Told after each swap; the time to sleep until before the next frame starts, if any.
  std::optional<Clock::time_point> AfterSwap(Clock::time_point now);

 private:
  Clock::duration period_ = std::chrono::nanoseconds(1000000000 / kAssumedHz);
  bool vsync_ = true;
  bool swapsFast_ = false;
  std::optional<Clock::time_point> lastSwap_, next_;
  int probed_ = 0, fast_ = 0;
};

}  // namespace engine::window
