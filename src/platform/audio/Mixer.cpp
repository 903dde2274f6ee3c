/*
 * Sound requests arrive on the game's side, as Play calls through the AudioSource hook and as a
 * music request once a frame, and change the voice and music state. The device thread pulls blocks
 * through callback into Mix, which reads that state, adds up the voices and the music, and sends
 * the sum through the limiter. Both sides meet at mutex_, which Mix holds while it builds a block.
 * Init starts the device last and Shutdown closes it before it clears the voices, so the callback
 * runs between the two.
 */
#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Application.h"
#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace engine::audio {
namespace {
// Hands the game's music request to the mixer once a frame, covered or not: a cover holds the game's
// frames, and the music must hear that it came.
class MusicFollower : public ComponentT<MusicFollower> {
 public:
  Mixer* mixer = nullptr;
  bool runsWhileCovered() const override { return true; }
  void Update() override {
    const MusicRequest& r = MusicRequest::Current();
    if (mixer) mixer->FollowMusic(r.track, r.on, Application::isCovered());
  }
};
}  // namespace

Mixer::Mixer() = default;

Mixer::~Mixer() { Shutdown(); }

// A missing sound system or device still counts as success: device_ stays 0 and the rest is set up
// the same way. A second call changes nothing and returns true.
bool Mixer::Init(bool openDevice) {
  if (installed_) return true;
  if (AudioSource::PlayHookOwner()) {
    Log::Error("audio: another mixer is already installed");
    return false;
  }
  if (openDevice) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("audio: no sound system (") + SDL_GetError() + "); running silent");
    } else {
      audioSubsystem_ = true;
      SDL_AudioSpec want{}, have{};
      want.freq = 44100;
      want.format = AUDIO_F32SYS;
      want.channels = kChannels;
      want.samples = 512;  // about 12 ms: short enough that a bounce sounds on its frame
      want.callback = &Mixer::callback;
      want.userdata = this;
      // Just the rate may differ from the request, as SDL converts the format and channels itself,
      // so Mix can count on stereo floats.
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
      if (device_ == 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); running silent");
      } else {
        rate_ = have.freq;
      }
    }
  }
  limiter_.SetRate(rate_);
  for (const std::string& name : BuiltInClipNames())
    clips_[name] = std::make_shared<const Clip>(Synthesize(name, 44100));
  AudioSource::SetPlayHook(this,
                           [this](const std::string& clip, float pitch, float volume) { Play(clip, pitch, volume); });
  if (Engine::IsRunning()) {
    World& w = World::Current();
    GameObject* holder = w.Create("MixerMusic");
    w.DontDestroyOnLoad(holder);
    auto* follower = holder->AddComponent<MusicFollower>();
    follower->mixer = this;
    follower_.reset(follower);
  }
  installed_ = true;
  // SDL opens a device paused. Starting it here keeps the callback from running while the rate,
  // the limiter's buffers and the clips are still being set.
  if (device_) SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Mixer::Shutdown() {
  if (!installed_) return;
  // A mixer may outlive its engine, whose hook is then gone with it.
  if (Engine::IsRunning() && AudioSource::PlayHookOwner() == this) AudioSource::SetPlayHook(nullptr, {});
  if (Component* f = follower_.get(); f && Engine::IsRunning()) {
    static_cast<MusicFollower*>(f)->mixer = nullptr;
    World::Current().DestroyImmediate(f->gameObject());
  }
  follower_.reset(nullptr);
  // Closing waits for a running callback, which needs mutex_, so this must not happen under the
  // lock.
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioSubsystem_ = false;
  StopAll();
  installed_ = false;
}

void Mixer::Play(const std::string& name, float pitch, float volume) {
  std::lock_guard lock(mutex_);
  auto it = clips_.find(name);
  if (it == clips_.end() || it->second->samples.empty() || volume <= 0.0f) return;
  // A free voice, else the one that has played longest: a fresh sound matters more than a tail.
  Voice* v = nullptr;
  for (Voice& c : voices_)
    if (!c.clip) {
      v = &c;
      break;
    }
  if (!v)
    v = &*std::min_element(std::begin(voices_), std::end(voices_),
                           [](const Voice& a, const Voice& b) { return a.started < b.started; });
  // The voice shares ownership, so it plays on to its end even if RegisterClip replaces the name
  // meanwhile.
  v->clip = it->second;
  v->position = 0;
  // Clip samples per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz device gives 2 * 22050
  // / 44100 = 1.
  v->step = double(std::clamp(pitch, 0.25f, 4.0f)) * double(it->second->sampleRate) / double(rate_);
  v->volume = std::min(volume, 2.0f);
  v->started = ++plays_;
}

// Everything stops without a fade. As music_ is emptied too, the next FollowMusic that names a
// track sees a change and starts it from the beginning.
void Mixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) v.clip.reset();
  music_ = {};
  leaving_ = {};
  musicLevel_ = 0;
  limiter_.Reset();
}

void Mixer::RegisterTrack(Clip loop) {
  std::lock_guard lock(mutex_);
  // Copied out first: the right side of the assignment runs before the left, so loop.name would
  // already be moved from when used as the key.
  std::string name = loop.name;
  tracks_[name] = std::make_shared<const Clip>(std::move(loop));
}

std::vector<std::string> Mixer::tracks() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, loop] : tracks_) names.push_back(name);
  return names;
}

void Mixer::FollowMusic(const std::string& track, bool on, bool held) {
  std::lock_guard lock(mutex_);
  musicOn_ = on;
  musicHeld_ = held;
  auto it = tracks_.find(track);
  const std::shared_ptr<const Clip> next = it == tracks_.end() || it->second->samples.empty() ? nullptr : it->second;
  // Clips are compared by pointer, so the same request frame after frame just updates the flags,
  // while a track registered anew under its old name counts as a change.
  if (next == music_.clip) return;
  // The old track fades out under the new one, which starts from its beginning.
  if (music_.clip && musicLevel_ > 0) {
    leaving_ = music_;
    // The fade begins at the level reached so far, so a track left at 0.4 goes on down from 0.4
    // with no jump.
    leaving_.fade = musicLevel_;
  }
  music_ = {};
  if (next) {
    music_.clip = next;
    music_.step = double(next->sampleRate) / double(rate_);
  }
  musicLevel_ = 0;
}

Mixer::MusicStatus Mixer::music() const {
  std::lock_guard lock(mutex_);
  MusicStatus m;
  if (music_.clip) {
    m.track = music_.clip->name;
    m.seconds = music_.position / double(music_.clip->sampleRate);
  }
  m.on = musicOn_;
  m.held = musicHeld_;
  return m;
}

// Under the lock. A held or switched-off track fades out and then stands still, so that it goes on
// from the same place.
void Mixer::mixMusic(float* out, int frames) {
  const float target = musicOn_ && !musicHeld_ ? 1.0f : 0.0f;
  const float levelStep = 1.0f / (kMusicFadeSeconds * float(rate_));
  const float leaveStep = 1.0f / (kTrackFadeSeconds * float(rate_));
  auto sample = [](MusicVoice& v) {
    const std::vector<float>& s = v.clip->samples;
    const double length = double(s.size());
    size_t i = size_t(v.position);
    float frac = float(v.position - double(i));
    float a = s[i], b = s[i + 1 < s.size() ? i + 1 : 0];
    v.position += v.step;
    if (v.position >= length) v.position -= length;
    return a + (b - a) * frac;
  };
  for (int f = 0; f < frames; ++f) {
    float x = 0;
    if (leaving_.clip) {
      // Held, the leaving track just goes: it would only fade again on the way back.
      leaving_.fade -= target > 0 ? leaveStep : levelStep;
      if (leaving_.fade <= 0)
        leaving_ = {};
      else
        x += sample(leaving_) * leaving_.fade;
    }
    if (music_.clip) {
      // min and max stop the level exactly on its target. At exactly 0 the track is not sampled,
      // so its position stands still.
      musicLevel_ =
          musicLevel_ < target ? std::min(target, musicLevel_ + levelStep) : std::max(target, musicLevel_ - levelStep);
      if (musicLevel_ > 0) x += sample(music_) * musicLevel_;
    }
    x *= kMusicGain;
    out[f * kChannels] += x;
    out[f * kChannels + 1] += x;
  }
}

int Mixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_) n += v.clip ? 1 : 0;
  return n;
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + size_t(frames) * kChannels, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const std::vector<float>& s = v.clip->samples;
    const double last = double(s.size() - 1);
    for (int f = 0; f < frames; ++f) {
      if (v.position > last) {
        v.clip.reset();
        break;
      }
      size_t i = size_t(v.position);
      float frac = float(v.position - double(i));
      // The last sample has no neighbour; a position exactly on it has frac 0, so the 0 used
      // instead carries no weight.
      float a = s[i], b = i + 1 < s.size() ? s[i + 1] : 0.0f;
      float x = (a + (b - a) * frac) * v.volume;
      out[f * kChannels] += x;
      out[f * kChannels + 1] += x;
      v.position += v.step;
    }
  }
  if (music_.clip || leaving_.clip) mixMusic(out, frames);
  static_assert(kChannels == 2, "the limiter takes stereo frames");
  // Runs on silence too: the frames still waiting in the look-ahead have to come out, and the gain
  // has to recover.
  limiter_.Process(out, frames);
  // The limiter keeps well below this; it only guards the device against a fault upstream.
  for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// The map keeps ownership, so the pointer lasts until the entry is replaced or the mixer goes.
const Clip* Mixer::FindClip(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

void Mixer::RegisterClip(Clip clip) {
  std::lock_guard lock(mutex_);
  std::string name = clip.name;
  clips_[name] = std::make_shared<const Clip>(std::move(clip));
}

void Mixer::callback(void* self, unsigned char* stream, int len) {
  static_cast<Mixer*>(self)->Mix(reinterpret_cast<float*>(stream), len / int(sizeof(float) * kChannels));
}

}  // namespace engine::audio
