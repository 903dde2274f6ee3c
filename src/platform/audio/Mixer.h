// Plays the synthesised clips through the sound device: a few voices, each resampled for its
// pitch and scaled by its volume, and one looping music track under them, summed through a
// limiter so that many at once never clip. Without a device the game runs silent and nothing fails.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/Synth.h"

namespace engine::audio {

class Mixer {
 public:
  static constexpr int kVoices = 12;
  static constexpr int kChannels = 2;
  // The music's share: a loop's peak of 0.7 or less leaves room for a clip at its full 0.8 on top
  // without limiting, so the effects never pump the music down, and read over it by some 9 dB.
  static constexpr float kMusicGain = 0.5f;
  static constexpr float kMusicFadeSeconds = 0.05f;  // a hold or a switch, without a click
  static constexpr float kTrackFadeSeconds = 0.6f;   // the track left behind when another starts

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Makes the clips, opens the device (unless told not to), hears every AudioSource::Play and
  // follows MusicRequest every frame. Only fails when another mixer is already installed.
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

  // Adds or replaces a music track: a mono loop, at any rate, played from its start again after its end.
  void RegisterTrack(Clip loop);
  std::vector<std::string> tracks() const;
  // What the music should do: a track by name ("" or unknown for none), the player's switch, and
  // held (the app covered). A held or switched-off track keeps its place, to go on from there.
  void FollowMusic(const std::string& track, bool on, bool held);
  struct MusicStatus {
    std::string track;  // the track sounding or held, "" for none
    bool on = true;
    bool held = false;
    double seconds = 0;  // its place in the loop
  };
  MusicStatus music() const;

 private:
  struct Voice {
    std::shared_ptr<const Clip> clip;
    double position = 0;  // in clip samples
    double step = 1;
    float volume = 1;
    uint64_t started = 0;
  };
  struct MusicVoice {
    std::shared_ptr<const Clip> clip;
    double position = 0;
    double step = 1;
    float fade = 1;  // the part of the track's level left while it fades out
  };
  static void callback(void* self, unsigned char* stream, int len);
  void mixMusic(float* out, int frames);

  std::map<std::string, std::shared_ptr<const Clip>> clips_;
  Voice voices_[kVoices];
  std::map<std::string, std::shared_ptr<const Clip>> tracks_;
  MusicVoice music_, leaving_;  // the track playing, and the one fading out after a change
  float musicLevel_ = 0;        // moves towards 1 while on and not held, else towards 0
  bool musicOn_ = true, musicHeld_ = false;
  Weak<Component> follower_;  // the frame step that follows MusicRequest
  Limiter limiter_;
  mutable std::mutex mutex_;
  uint64_t plays_ = 0;
  unsigned device_ = 0;
  int rate_ = 44100;
  bool installed_ = false;
  bool audioSubsystem_ = false;
};

}  // namespace engine::audio
