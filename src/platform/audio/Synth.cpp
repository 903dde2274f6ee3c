/*
 * Builds each named sound effect as a mono buffer from pitched tones and filtered noise.
 * Synthesize picks a recipe by name, sizes a Builder for the clip, and has tone and noise add
 * their voices into its one sample buffer. As voices only add up, their gains set the balance
 * between them, not the final loudness: finish fades the ends and scales the sum to a set peak.
 * finish must come last, since it moves the samples out of the Builder.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace engine::audio {
namespace {

constexpr float kTau = 6.28318530718f;

// Fixed noise so every start-up makes the same sounds.
struct Noise {
  uint32_t state;
  // Zero would stay zero under the shifts and xors in next(), so a zero seed becomes 1.
  explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 gives 0 to 2, and the subtraction centres it: a state of 2147483648 yields
    // 0.
    return float(state) / 2147483648.0f - 1.0f;
  }
};

struct Builder {
  int rate;
  std::vector<float> s;
  Builder(int r, float seconds) : rate(r), s(size_t(std::max(1.0f, seconds * float(r))), 0.0f) {}
  float t(size_t i) const { return float(i) / float(rate); }

  // A tone whose frequency glides from f0 to f1, with an exponential decay after a short attack.
  void tone(float start, float length, float f0, float f1, float gain, float decay,
            const std::function<float(float)>& wave) {
    size_t a = size_t(start * float(rate)), n = size_t(length * float(rate));
    float phase = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      float u = float(i) / float(n);
      // Equal ratios in equal times: gliding from 190 to 80 Hz, the halfway pitch is about 123 Hz,
      // not 135. Both frequencies must be above zero.
      float f = f0 * std::pow(f1 / f0, u);
      // Phase is counted in cycles and summed sample by sample, so the wave stays continuous while
      // f changes.
      phase += f / float(rate);
      // A 3 ms ramp times a decay per second: with decay 16, a 0.22 s tone ends near 3% of its
      // gain.
      float env = std::min(1.0f, float(i) / (0.003f * float(rate))) * std::exp(-decay * float(i) / float(rate));
      s[a + i] += gain * env * wave(phase - std::floor(phase));
    }
  }
  void noise(float start, float length, float gain, float decay, float smooth, uint32_t seed) {
    Noise nz(seed);
    size_t a = size_t(start * float(rate)), n = size_t(length * float(rate));
    float lp = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      lp += (nz.next() - lp) * smooth;  // one-pole low-pass: smaller is darker
      float env = std::min(1.0f, float(i) / (0.002f * float(rate))) * std::exp(-decay * float(i) / float(rate));
      s[a + i] += gain * env * lp;
    }
  }
  // Peak to a common level, with short fades so no clip starts or ends with a click.
  Clip finish(const std::string& name, float peakTarget = 0.8f) {
    size_t fadeIn = size_t(0.002f * float(rate)), fadeOut = size_t(0.01f * float(rate));
    for (size_t i = 0; i < s.size(); ++i) {
      float g = 1;
      if (i < fadeIn) g = float(i) / float(fadeIn);
      // The last sample gets gain 0. The minimum matters in clips so short that the two fades
      // overlap. A fade that rounds to no samples never meets its condition, so its length is
      // never a zero divisor.
      if (s.size() - i <= fadeOut) g = std::min(g, float(s.size() - 1 - i) / float(fadeOut));
      s[i] *= g;
    }
    // Measured after the fades, so they can't lower the final peak; a silent buffer stays as it
    // is.
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
      for (float& v : s) v *= peakTarget / peak;
    return {name, rate, std::move(s)};
  }
};

float sine(float p) { return std::sin(kTau * p); }
float triangle(float p) { return 4.0f * std::fabs(p - 0.5f) - 1.0f; }
float square(float p) { return p < 0.5f ? 0.6f : -0.6f; }
float saw(float p) { return 2.0f * p - 1.0f; }

}  // namespace

// Each name here needs its branch in Synthesize, or it yields a clip without samples.
const std::vector<std::string>& BuiltInClipNames() {
  static const std::vector<std::string> names{"pass", "bounce", "death",     "coin",  "diamond", "crown",
                                              "win",  "glass",  "fireworks", "click", "denied"};
  return names;
}

Clip Synthesize(const std::string& name, int rate) {
  if (name == "pass") {
    Builder b(rate, 0.22f);
    b.tone(0, 0.22f, 880, 880, 0.7f, 16, sine);
    b.tone(0, 0.22f, 1760, 1760, 0.25f, 24, sine);
    return b.finish(name);
  }
  if (name == "bounce") {
    Builder b(rate, 0.14f);
    b.tone(0, 0.14f, 190, 80, 0.9f, 28, sine);
    b.noise(0, 0.02f, 0.3f, 200, 0.3f, 11);
    return b.finish(name, 0.7f);
  }
  if (name == "death") {
    Builder b(rate, 0.7f);
    b.tone(0, 0.7f, 420, 70, 0.6f, 4, saw);
    b.tone(0, 0.7f, 210, 40, 0.4f, 5, square);
    b.noise(0, 0.3f, 0.3f, 9, 0.2f, 23);
    return b.finish(name);
  }
  if (name == "coin") {
    Builder b(rate, 0.34f);
    b.tone(0, 0.07f, 988, 988, 0.5f, 6, square);
    b.tone(0.07f, 0.27f, 1319, 1319, 0.5f, 11, square);
    return b.finish(name, 0.6f);
  }
  if (name == "diamond") {
    Builder b(rate, 0.6f);
    const float notes[] = {2093, 2637, 3136, 4186};
    // Each note starts 0.05 s after the one before and is shortened to match, so all four end at
    // 0.6 s.
    for (int i = 0; i < 4; ++i) b.tone(0.05f * float(i), 0.6f - 0.05f * float(i), notes[i], notes[i], 0.4f, 9, sine);
    b.tone(0, 0.6f, 6272, 6272, 0.08f, 14, sine);
    return b.finish(name, 0.7f);
  }
  if (name == "crown") {
    Builder b(rate, 0.75f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // The first three notes each overlap the next by 0.03 s; the last starts at 0.27 s and rings
    // for 0.48 s, to the clip's end.
    for (int i = 0; i < 4; ++i)
      b.tone(0.09f * float(i), i == 3 ? 0.48f : 0.12f, notes[i], notes[i], 0.6f, i == 3 ? 4.0f : 10.0f, triangle);
    return b.finish(name);
  }
  if (name == "win") {
    Builder b(rate, 1.4f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
    for (int i = 0; i < 5; ++i) b.tone(0.1f * float(i), 0.25f, notes[i], notes[i], 0.5f, 8, triangle);
    for (float f : {523.25f, 659.25f, 783.99f}) b.tone(0.5f, 0.9f, f, f, 0.35f, 3, triangle);
    return b.finish(name);
  }
  if (name == "glass") {
    Builder b(rate, 0.5f);
    b.noise(0, 0.35f, 0.6f, 14, 0.9f, 37);
    Noise pick(41);
    for (int i = 0; i < 7; ++i) {
      float f = 2500 + 2500 * (pick.next() * 0.5f + 0.5f);
      // The seventh tone starts at 0.24 s, so the buffer's end at 0.5 s cuts its 0.3 s short.
      b.tone(0.04f * float(i), 0.3f, f, f * 0.97f, 0.25f, 18, sine);
    }
    return b.finish(name, 0.7f);
  }
  if (name == "fireworks") {
    Builder b(rate, 1.3f);
    b.noise(0, 0.6f, 1.0f, 6, 0.05f, 53);  // the boom
    Noise pick(59);
    for (int i = 0; i < 24; ++i) {
      float at = 0.25f + 0.9f * (pick.next() * 0.5f + 0.5f);
      // A seed of its own gives each crackle different noise.
      b.noise(at, 0.03f, 0.35f, 120, 0.8f, uint32_t(100 + i));  // crackles
    }
    return b.finish(name);
  }
  if (name == "click") {
    Builder b(rate, 0.035f);
    b.tone(0, 0.035f, 2000, 1400, 0.6f, 120, sine);
    b.noise(0, 0.006f, 0.3f, 600, 0.6f, 67);
    return b.finish(name, 0.5f);
  }
  if (name == "denied") {
    // Two low buzzes, the second lower: "no".
    Builder b(rate, 0.3f);
    b.tone(0, 0.11f, 233, 220, 0.6f, 10, square);
    b.tone(0.14f, 0.16f, 175, 165, 0.6f, 10, square);
    return b.finish(name, 0.6f);
  }
  return {name, rate, {}};
}

}  // namespace engine::audio
