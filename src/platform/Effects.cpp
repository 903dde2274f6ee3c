/*
 * Runs the playback clocks of effects and animations, and passes sounds to one registered
 * listener. Play sets a clock and Update advances it by the frame's delta; particle systems and
 * clips loop or stop at their length, while an animator state runs on past its end.
 */
#include "platform/Effects.h"

#include "platform/Engine.h"
#include "platform/Time.h"

namespace engine {

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0.0f;
  ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime;
  if (time_ >= duration) {
    if (loop)
      time_ = 0.0f;
    else
      playing_ = false;
  }
}

void Animator::Play(const std::string& state, float normalizedTime) {
  current_ = state;
  auto it = stateLengths.find(state);
  // A state without a listed length counts as one second, here and in normalizedTime.
  float len = it == stateLengths.end() ? 1.0f : it->second;
  time_ = normalizedTime * len;
}

float Animator::normalizedTime() const {
  auto it = stateLengths.find(current_);
  float len = it == stateLengths.end() ? 1.0f : it->second;
  return len > 0 ? time_ / len : 1.0f;
}

void Animator::Update() {
  if (!current_.empty()) time_ += Time::deltaTime * speed;
}

void Animation::Play(const std::string& name) {
  if (!name.empty()) clip = name;
  playing_ = true;
  time_ = 0.0f;
}

void Animation::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime;
  if (time_ >= length) {
    if (loop)
      time_ = 0.0f;
    else {
      // Holding the clock at the length makes normalizedTime read 1 once the clip has ended.
      time_ = length;
      playing_ = false;
    }
  }
}

AudioListener& AudioListener::Current() { return Engine::Running().audio().listener; }
MusicRequest& MusicRequest::Current() { return Engine::Running().audio().music; }

void AudioSource::SetPlayHook(const void* owner, PlayHook hook) {
  AudioState& a = Engine::Running().audio();
  a.playHook = std::move(hook);
  // Passing an empty hook also drops the owner, so PlayHookOwner gives null whenever no hook is
  // installed.
  a.playHookOwner = a.playHook ? owner : nullptr;
}

const void* AudioSource::PlayHookOwner() { return Engine::Running().audio().playHookOwner; }

void AudioSource::Play() {
  playing_ = true;
  ++playCount_;
  const AudioState& a = Engine::Running().audio();
  // A muted play still counts and sets the playing flag; otherwise volume 0.5 under a listener at
  // 0.5 arrives as 0.25.
  if (a.playHook && !mute) a.playHook(clip, pitch, volume * a.listener.volume);
}

}  // namespace engine
