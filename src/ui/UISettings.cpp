// The sound and vibration switches: stored as 1 (on) or 0 (off); a missing key counts as on.
#include "platform/Effects.h"
#include "platform/Prefs.h"
#include "services/InternalUtil.h"
#include "tower/Base.h"
#include "ui/UI.h"

namespace {
// A stored value other than 1 reads as off.
bool switchOn(const char* key) { return !engine::Prefs::HasKey(key) || engine::Prefs::GetInt(key) == 1; }
}  // namespace

void UI::OpenNewSettingBox() {
  using engine::Prefs;
  // The defaults are written before the reads below, which do not check for a missing key
  // themselves.
  if (!Prefs::HasKey("vibrateOn")) Prefs::SetInt("vibrateOn", 1);
  if (!Prefs::HasKey("soundsOn")) Prefs::SetInt("soundsOn", 1);
  const bool s = Prefs::GetInt("soundsOn") == 1;
  Show(soundoff, !s);
  // Brings the stored value into range: a stored 2 reads as off and is written back as 0.
  Prefs::SetInt("soundsOn", s ? 1 : 0);
  engine::AudioListener::Current().volume = s ? 1.0f : 0.0f;
  const bool v = Prefs::GetInt("vibrateOn") == 1;
  Show(vibrateoff, !v);
  Prefs::SetInt("vibrateOn", v ? 1 : 0);
  Show(settingBox, true);
  playClick();
}

void UI::CloseNewSettingBox() {
  Show(settingBox, false);
  playClick();
}

void UI::SoundsClicked() {
  // The state before the tap, so what follows applies its opposite: a stored 1 becomes 0, the
  // volume 0 and the off mark appears.
  const bool on = switchOn("soundsOn");
  engine::Prefs::SetInt("soundsOn", on ? 0 : 1);
  engine::AudioListener::Current().volume = on ? 0.0f : 1.0f;
  Show(soundoff, on);
  // Clicks only when switching on, after the volume is back up.
  if (!on) playClick();
}

void UI::VibrateClicked() {
  const bool on = switchOn("vibrateOn");
  engine::Prefs::SetInt("vibrateOn", on ? 0 : 1);
  // The stored value, this copy and isVibrate change together, so they agree after a tap.
  Base::vibrateOn = on ? 0 : 1;
  isVibrate = !on;
  playClick();
  Show(vibrateoff, on);
  if (!on)
    if (InternalUtil* util = InternalUtil::Instance()) util->vibrate_start(20, 0, -1);
}
