// The sound and vibration switches: stored as 1 (on) or 0 (off); a missing key counts as on.
#include "platform/Effects.h"
#include "platform/Prefs.h"
#include "services/DeviceUtil.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

namespace {
bool switchOn(const char* key) { return !engine::Prefs::HasKey(key) || engine::Prefs::GetInt(key) == 1; }
}  // namespace

void UiController::OpenSettings() {
  using engine::Prefs;
  if (!Prefs::HasKey("vibrateOn")) Prefs::SetInt("vibrateOn", 1);
  if (!Prefs::HasKey("soundsOn")) Prefs::SetInt("soundsOn", 1);
  const bool s = Prefs::GetInt("soundsOn") == 1;
  Show(soundOffMarker, !s);
  Prefs::SetInt("soundsOn", s ? 1 : 0);
  engine::AudioListener::volume = s ? 1.0f : 0.0f;
  const bool v = Prefs::GetInt("vibrateOn") == 1;
  Show(vibrateOffMarker, !v);
  Prefs::SetInt("vibrateOn", v ? 1 : 0);
  Show(settingBox, true);
  playClick();
}

void UiController::CloseSettings() {
  Show(settingBox, false);
  playClick();
}

void UiController::SoundsClicked() {
  const bool on = switchOn("soundsOn");
  engine::Prefs::SetInt("soundsOn", on ? 0 : 1);
  engine::AudioListener::volume = on ? 0.0f : 1.0f;
  Show(soundOffMarker, on);
  if (!on) playClick();
}

void UiController::VibrateClicked() {
  const bool on = switchOn("vibrateOn");
  engine::Prefs::SetInt("vibrateOn", on ? 0 : 1);
  Profile::vibrateOn = on ? 0 : 1;
  playClick();
  Show(vibrateOffMarker, on);
  if (!on)
    if (DeviceUtil* util = DeviceUtil::Instance()) util->StartVibration(20, 0, -1);
}
