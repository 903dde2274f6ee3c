// Keeps the sum of the voices below full scale: a fixed headroom, then a look-ahead peak limiter.
// Its gain falls just before a loud peak arrives and recovers slowly, so a busy moment neither
// clips nor pumps, while a lone clip passes through at a constant gain.
#pragma once
#include <vector>

namespace engine::audio {

class Limiter {
 public:
  // About -2.5 dB on the sum: one clip at full volume needs no limiting.
  static constexpr float kHeadroom = 0.75f;
  static constexpr float kCeiling = 0.89f;  // about -1 dBFS: no output sample goes above it
  static constexpr float kLookAheadSeconds = 0.0015f;
  static constexpr float kReleaseSeconds = 0.25f;

  explicit Limiter(int sampleRate = 44100);
  void SetRate(int sampleRate);
  // Forgets the held gain and the samples waiting in the look-ahead.
  void Reset();
  // In place on interleaved stereo frames; the output lags the input by latency() frames.
  void Process(float* frames, int count);
  int latency() const { return window_ - 1; }
  // The gain applied to the last frame out (1 when not limiting), headroom excluded.
  float gain() const { return gain_; }

 private:
  int window_ = 1;     // look-ahead frames, the newest included
  int at_ = 0;         // ring position of the newest frame
  float release_ = 0;  // per-frame share of the way back to unity gain
  float held_ = 1;     // the gain after the slow release, before smoothing
  float gain_ = 1;
  std::vector<float> delay_;     // 2 per frame
  std::vector<float> required_;  // the gain each frame needs to stay under the ceiling
  std::vector<float> heldRing_;  // recent held gains, averaged into a smooth attack
};

}  // namespace engine::audio
