// The game's sounds, made from oscillators and noise at start-up instead of shipped as files.
#pragma once
#include <string>
#include <vector>

namespace engine::audio {

struct Clip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono; the built-in clips peak at 0.8 or less
  float seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

// The names Synthesize knows.
const std::vector<std::string>& BuiltInClipNames();
// An empty clip for an unknown name.
Clip Synthesize(const std::string& name, int sampleRate = 44100);

}  // namespace engine::audio
