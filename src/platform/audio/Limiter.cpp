#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

Limiter::Limiter(int sampleRate) { SetRate(sampleRate); }

void Limiter::SetRate(int sampleRate) {
  float rate = float(std::max(sampleRate, 1000));
  window_ = std::max(1, int(std::lround(kLookAheadSeconds * rate)));
  release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * rate));
  delay_.assign(size_t(window_) * 2, 0.0f);
  required_.assign(size_t(window_), 1.0f);
  heldRing_.assign(size_t(window_), 1.0f);
  Reset();
}

void Limiter::Reset() {
  std::fill(delay_.begin(), delay_.end(), 0.0f);
  std::fill(required_.begin(), required_.end(), 1.0f);
  std::fill(heldRing_.begin(), heldRing_.end(), 1.0f);
  at_ = 0;
  held_ = 1;
  gain_ = 1;
}

// Every gain in the averaging window is at most the gain the oldest frame needs (each comes from a
// minimum over a window that holds that frame), so their mean is too: the frame leaving the delay
// never exceeds the ceiling, and the gain still moves as a ramp instead of a step.
void Limiter::Process(float* frames, int count) {
  for (int f = 0; f < count; ++f) {
    float* io = frames + size_t(f) * 2;
    float l = io[0] * kHeadroom, r = io[1] * kHeadroom;
    float peak = std::max(std::fabs(l), std::fabs(r));
    required_[size_t(at_)] = peak > kCeiling ? kCeiling / peak : 1.0f;
    float need = *std::min_element(required_.begin(), required_.end());
    held_ = std::min(need, held_ + (1.0f - held_) * release_);
    heldRing_[size_t(at_)] = held_;
    float sum = 0;
    for (float g : heldRing_) sum += g;
    gain_ = sum / float(window_);
    delay_[size_t(at_) * 2] = l;
    delay_[size_t(at_) * 2 + 1] = r;
    at_ = (at_ + 1) % window_;
    io[0] = delay_[size_t(at_) * 2] * gain_;
    io[1] = delay_[size_t(at_) * 2 + 1] * gain_;
  }
}

}  // namespace engine::audio
