// The sound, music and vibration switches: stored as 1 (on) or 0 (off); a missing key counts as on,
// but for the music's, which follows the sound switch: who silenced the game does not want a tune.
// Reduced motion is the other way round: off unless stored as 1.
#include "common/StoredKeys.h"
#include "platform/Effects.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "profile/RunState.h"
#include "services/DeviceUtil.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

namespace {
bool switchOn(const char* key) { return !engine::Prefs::HasKey(key) || engine::Prefs::GetInt(key) == 1; }
bool musicOn() {
  return engine::Prefs::HasKey(StoredKey::kMusicOn) ? engine::Prefs::GetInt(StoredKey::kMusicOn) == 1
                                                    : switchOn(StoredKey::kSoundsOn);
}
}  // namespace

void UiController::pickMusic(bool readSwitch) {
  engine::MusicRequest& m = engine::MusicRequest::Current();
  const bool menu = RunState::Current().playState == PlayState::Waiting;
  // Between two games the play track goes on a while: a quick start of the next level should not
  // flick to the menu's tune and back to the beginning of the play track.
  menuMusicWait = menu ? menuMusicWait + engine::Time::unscaledDeltaTime : 0.0f;
  if (!menu)
    m.track = "play";
  else if (m.track != "play" || menuMusicWait >= kPlayMusicLingers)
    m.track = "menu";
  if (readSwitch) m.on = musicOn();
}

void UiController::OpenSettings() {
  using engine::Prefs;
  const bool m = musicOn();
  Show(musicOffMarker, !m);
  Prefs::SetInt(StoredKey::kMusicOn, m ? 1 : 0);
  engine::MusicRequest::Current().on = m;
  if (!Prefs::HasKey(StoredKey::kVibrateOn)) Prefs::SetInt(StoredKey::kVibrateOn, 1);
  if (!Prefs::HasKey(StoredKey::kSoundsOn)) Prefs::SetInt(StoredKey::kSoundsOn, 1);
  const bool s = Prefs::GetInt(StoredKey::kSoundsOn) == 1;
  Show(soundOffMarker, !s);
  Prefs::SetInt(StoredKey::kSoundsOn, s ? 1 : 0);
  engine::AudioListener::Current().volume = s ? 1.0f : 0.0f;
  const bool v = Prefs::GetInt(StoredKey::kVibrateOn) == 1;
  Show(vibrateOffMarker, !v);
  Prefs::SetInt(StoredKey::kVibrateOn, v ? 1 : 0);
  const bool calm = Prefs::GetInt(StoredKey::kReducedMotion) == 1;
  Show(motionOffMarker, calm);
  Prefs::SetInt(StoredKey::kReducedMotion, calm ? 1 : 0);
  Show(settingBox, true);
  playClick();
}

void UiController::CloseSettings() {
  Show(settingBox, false);
  playClick();
}

void UiController::SoundsClicked() {
  const bool on = switchOn(StoredKey::kSoundsOn);
  engine::Prefs::SetInt(StoredKey::kSoundsOn, on ? 0 : 1);
  engine::AudioListener::Current().volume = on ? 0.0f : 1.0f;
  Show(soundOffMarker, on);
  if (!on) playClick();
}

void UiController::MusicClicked() {
  const bool on = musicOn();
  engine::Prefs::SetInt(StoredKey::kMusicOn, on ? 0 : 1);
  engine::MusicRequest::Current().on = !on;
  Show(musicOffMarker, on);
  playClick();
}

void UiController::VibrateClicked() {
  const bool on = switchOn(StoredKey::kVibrateOn);
  engine::Prefs::SetInt(StoredKey::kVibrateOn, on ? 0 : 1);
  Profile::Current().vibrateOn = on ? 0 : 1;
  playClick();
  Show(vibrateOffMarker, on);
  if (!on)
    if (DeviceUtil* util = DeviceUtil::Instance()) util->StartVibration(20, 0, -1);
}

void UiController::ReducedMotionClicked() {
  const bool calm = engine::Prefs::GetInt(StoredKey::kReducedMotion) != 1;
  engine::Prefs::SetInt(StoredKey::kReducedMotion, calm ? 1 : 0);
  Profile::Current().reducedMotion = calm ? 1 : 0;
  Show(motionOffMarker, calm);
  playClick();
}
