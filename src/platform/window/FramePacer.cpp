#include "platform/window/FramePacer.h"

namespace engine::window {

void FramePacer::SetRefresh(int hz) {
  period_ = std::chrono::nanoseconds(1000000000 / (hz > 0 ? hz : kAssumedHz));
  next_.reset();
}

void FramePacer::SetVsync(bool on) {
  vsync_ = on;
  swapsFast_ = false;
  probed_ = fast_ = 0;
  lastSwap_.reset();
  next_.reset();
}

std::optional<FramePacer::Clock::time_point> FramePacer::AfterSwap(Clock::time_point now) {
  if (!pacing()) {
    // A swap that waits spaces frames a refresh apart; one that returns in under 70 % of it
    // did not wait. Most of a probe's frames so says it.
    if (lastSwap_ && now - *lastSwap_ < period_ * 7 / 10) ++fast_;
    lastSwap_ = now;
    if (++probed_ < kProbeFrames) return std::nullopt;
    swapsFast_ = fast_ * 4 >= kProbeFrames * 3;
    probed_ = fast_ = 0;
    if (!swapsFast_) return std::nullopt;
  }
  // Deadlines a period apart, so the rate holds whatever a frame's own length; a loop that fell
  // behind (a stall, a long load) starts again from now rather than rushing to catch up.
  next_ = next_ ? *next_ + period_ : now + period_;
  if (*next_ < now - period_) next_ = now + period_;
  return next_;
}

}  // namespace engine::window
