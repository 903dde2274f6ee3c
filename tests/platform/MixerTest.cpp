#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "support/EngineFixture.h"

namespace {

using engine::audio::Mixer;

constexpr int kBlock = 512;  // the device's buffer

using MixerHeadroom = EngineFixture;

struct Event {
  double at;  // seconds
  std::string clip;
  float pitch;
};

// A long fall with a rising combo, bounces and breaks, then the win with its fireworks while
// coins and passes keep coming: every voice busy, many clips overlapping at their loudest.
std::vector<Event> busySequence() {
  std::mt19937 rng(20260307);
  std::uniform_real_distribution<double> gap(0.05, 0.11), jitter(0.0, 0.04);
  std::vector<Event> ev;
  int streak = 0;
  for (double t = 0; t < 4.0; t += gap(rng)) {
    ev.push_back({t, "pass", std::min(4.0f, 1.0f + 0.2f * float(streak++))});
    if (rng() % 7 == 0) {
      ev.push_back({t + jitter(rng), "bounce", 1.0f});
      streak = 0;
    }
    if (rng() % 4 == 0) ev.push_back({t + jitter(rng), "glass", 1.0f});
    if (rng() % 5 == 0) ev.push_back({t + jitter(rng), "coin", 1.0f});
  }
  for (double t : {2.5, 2.9, 3.3}) {
    ev.push_back({t, "fireworks", 1.0f});
    ev.push_back({t + 0.01, "win", 1.0f});
  }
  ev.push_back({2.6, "crown", 1.0f});
  ev.push_back({2.7, "diamond", 1.0f});
  ev.push_back({3.0, "death", 1.0f});
  std::sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
  return ev;
}

TEST_F(MixerHeadroom, ABusyMixStaysBelowFullScale) {
  Mixer mixer;
  ASSERT_TRUE(mixer.Init(false));
  const std::vector<Event> events = busySequence();
  const int rate = mixer.sampleRate();
  const int total = 5 * rate;
  std::vector<float> buf(size_t(kBlock) * Mixer::kChannels);
  size_t next = 0;
  int nearFull = 0, mostVoices = 0;
  float peak = 0;
  for (int frame = 0; frame < total; frame += kBlock) {
    while (next < events.size() && events[next].at * rate <= frame) {
      mixer.Play(events[next].clip, events[next].pitch);
      ++next;
    }
    mostVoices = std::max(mostVoices, mixer.activeVoices());
    mixer.Mix(buf.data(), kBlock);
    for (float v : buf) {
      peak = std::max(peak, std::fabs(v));
      nearFull += std::fabs(v) >= 0.999f ? 1 : 0;
    }
  }
  ASSERT_EQ(next, events.size());
  EXPECT_EQ(mostVoices, Mixer::kVoices) << "the sequence should keep every voice busy";
  EXPECT_EQ(nearFull, 0) << "samples at full scale (clipped)";
  EXPECT_LT(peak, std::pow(10.0f, -0.5f / 20.0f)) << "peaks stay under -0.5 dBFS";
  EXPECT_GT(peak, 0.7f) << "the limiter holds the mix up near its ceiling, not far below";
}

// One clip alone keeps its shape and most of its level: the same gain on its peak and on its
// energy means the limiter left it alone.
TEST_F(MixerHeadroom, ALoneClipPlaysAtAConstantGainNearItsOwnLevel) {
  Mixer mixer;
  ASSERT_TRUE(mixer.Init(false));
  ASSERT_EQ(mixer.sampleRate(), 44100);
  std::vector<float> buf(size_t(kBlock) * Mixer::kChannels);
  for (const std::string& name : engine::audio::BuiltInClipNames()) {
    SCOPED_TRACE(name);
    const engine::audio::Clip* clip = mixer.FindClip(name);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->sampleRate, 44100);
    double clipEnergy = 0, outEnergy = 0;
    float clipPeak = 0, outPeak = 0;
    for (float v : clip->samples) {
      clipPeak = std::max(clipPeak, std::fabs(v));
      clipEnergy += double(v) * v;
    }
    mixer.Play(name);
    // Past the voice's end by a block, so the look-ahead gives up the tail.
    for (int extra = 0; extra < 2;) {
      if (mixer.activeVoices() == 0) ++extra;
      mixer.Mix(buf.data(), kBlock);
      for (size_t i = 0; i < buf.size(); i += Mixer::kChannels) {
        EXPECT_EQ(buf[i], buf[i + 1]);
        outPeak = std::max(outPeak, std::fabs(buf[i]));
        outEnergy += double(buf[i]) * buf[i];
      }
    }
    float peakGain = outPeak / clipPeak, energyGain = float(std::sqrt(outEnergy / clipEnergy));
    EXPECT_GT(peakGain, std::pow(10.0f, -3.0f / 20.0f)) << "within 3 dB of its own level";
    EXPECT_NEAR(energyGain / peakGain, 1.0f, 0.005f);
  }
}

}  // namespace
