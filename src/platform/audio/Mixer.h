// Plays the synthesised clips through the sound device: a few voices, each resampled for its
// pitch and scaled by its volume, summed through a limiter so that many at once never clip.
// Without a device the game runs silent and nothing fails.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/Limiter.h"
#include "platform/audio/Synth.h"

namespace engine::audio {

class Mixer {
 public:
  static constexpr int kVoices = 12;
  static constexpr int kChannels = 2;

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Makes the clips, opens the device (unless told not to) and hears every AudioSource::Play.
  // Only fails when another mixer is already installed.
  bool Init(bool openDevice = true);
  void Shutdown();
  bool hasDevice() const { return device_ != 0; }
  int sampleRate() const { return rate_; }

  // Starts a clip; the pitch changes speed and key together. Unknown names are ignored.
  void Play(const std::string& clip, float pitch = 1.0f, float volume = 1.0f);
  void StopAll();
  int activeVoices() const;

  // Interleaved stereo frames, always inside ±1; the device thread calls this, and tests may
  // call it directly. The limiter's look-ahead delays the output by a millisecond or two.
  void Mix(float* out, int frames);

  const Clip* FindClip(const std::string& name) const;
  // Adds or replaces a clip (mono, at any rate).
  void RegisterClip(Clip clip);

 private:
  struct Voice {
    std::shared_ptr<const Clip> clip;
    double position = 0;  // in clip samples
    double step = 1;
    float volume = 1;
    uint64_t started = 0;
  };
  static void callback(void* self, unsigned char* stream, int len);

  std::map<std::string, std::shared_ptr<const Clip>> clips_;
  Voice voices_[kVoices];
  Limiter limiter_;
  mutable std::mutex mutex_;
  uint64_t plays_ = 0;
  unsigned device_ = 0;
  int rate_ = 44100;
  bool installed_ = false;
  bool audioSubsystem_ = false;
};

}  // namespace engine::audio
