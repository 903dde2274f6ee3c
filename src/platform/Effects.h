// Particle effects, animator state machines, simple clip animations and sound sources.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

// A particle effect: the game plays and stops it; a renderer draws its particles.
class ParticleSystem : public ComponentT<ParticleSystem> {
 public:
  Color startColor = Color::white();
  float duration = 1.0f;  // seconds of one emission
  bool loop = false;
  int burst = 24;  // particles emitted by Play
  float startSpeed = 8.0f;
  float startSize = 0.4f;
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  int playCount() const { return playCount_; }
  void Awake() override {
    if (playOnAwake) Play();
  }
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
  int playCount_ = 0;
};

// A state machine of named states; each state has a length, and the current one a normalised time.
class Animator : public ComponentT<Animator> {
 public:
  std::map<std::string, float> stateLengths;  // seconds
  std::string defaultState;
  float speed = 1.0f;

  void Play(const std::string& state, float normalizedTime = 0.0f);
  const std::string& currentState() const { return current_; }
  // 0 at the start of the state, 1 at its end, above 1 once it has run past.
  float normalizedTime() const;
  bool IsInState(const std::string& state) const { return current_ == state; }
  void SetTrigger(const std::string& trigger) { triggers_.push_back(trigger); }
  const std::vector<std::string>& triggers() const { return triggers_; }
  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  void Awake() override {
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
  }
  void Update() override;

 private:
  std::string current_;
  float time_ = 0.0f;
  std::vector<std::string> triggers_;
  std::map<std::string, bool> bools_;
};

// A simple clip animation with a normalised time.
class Animation : public ComponentT<Animation> {
 public:
  std::string clip;
  float length = 1.0f;
  bool playAutomatically = false;
  bool loop = false;

  void Play(const std::string& name = "");
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  float normalizedTime() const { return length > 0 ? time_ / length : 1.0f; }
  void SetNormalizedTime(float t) { time_ = t * length; }
  void Awake() override {
    if (playAutomatically) Play();
  }
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

// The listener: its master volume (0 … 1), which the settings switch. One per engine.
struct AudioListener {
  float volume = 1.0f;
  // The running engine's.
  static AudioListener& Current();
};

// The background music the game asks for: a looping track by name ("" for none) and the player's
// switch for it. The mixer follows it every frame, and holds the music while the app is covered.
struct MusicRequest {
  std::string track;
  bool on = true;
  // The running engine's.
  static MusicRequest& Current();
};

// A sound source: which synthesised clip it plays, its pitch and volume.
class AudioSource : public ComponentT<AudioSource> {
 public:
  std::string clip;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }
  void Awake() override {
    if (playOnAwake) Play();
  }

  // The mixer (when there is one) hears every Play with the clip, the pitch and the final volume.
  // One hook per engine; its owner (the mixer) is named so that it can tell its own from another's.
  using PlayHook = std::function<void(const std::string& clip, float pitch, float volume)>;
  static void SetPlayHook(const void* owner, PlayHook hook);
  static const void* PlayHookOwner();

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

// What one engine plays through: its listener, and who hears every play.
struct AudioState {
  AudioListener listener;
  MusicRequest music;
  AudioSource::PlayHook playHook;
  const void* playHookOwner = nullptr;
};

}  // namespace engine
