/*
 * Runs the countdown of a timed offer. The elapsed seconds are read from the preferences at the
 * start and written back each frame, so the count goes on after a restart. Passing fLimit, or
 * owning either pack, hides the object and sets the stored flag that Over reads; until then three
 * labels show the time left.
 */
#include "ui/TimeCountDownShowGift.h"

#include <algorithm>
#include <cstdio>

#include "platform/Prefs.h"
#include "platform/Time.h"
#include "tower/Base.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/UI.h"

using engine::Prefs;

// A negative time counts as 0. Hours are not wrapped at a day: 3725 gives "01:02:05" and 90000
// gives "25:00:00".
std::string TimeCountDownShowGift::TimeSpan(long long s) {
  s = std::max(0LL, s);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

bool TimeCountDownShowGift::Over() { return Prefs::GetInt("2018.11.7GiftTimeOut") != 0; }

void TimeCountDownShowGift::showTexts(const std::string& text) {
  for (const engine::ObjectRef* t : {&timeLeft, &timeLeft2, &timeLeft3}) UI::SetText(*t, text);
}

void TimeCountDownShowGift::Start() {
  nTimePass = Prefs::GetFloat(kTimePass, 0.0f);
  UI::Show(_close, false);
}

void TimeCountDownShowGift::Update() {
  nTimePass += engine::Time::deltaTime;
  Prefs::SetFloat(kTimePass, nTimePass);
  if (nTimePass > 5.0f && _close && !_close->activeSelf()) UI::Show(_close, true);
  // Each key acts once: after its first run the stored 1 stops it from raising the show flag again
  // every frame.
  auto mark = [](const char* key) {
    if (Prefs::GetInt(key) != 0) return;
    Prefs::SetInt(key, 1);
    Prefs::SetInt("2018.11.7GiftShowFlag", 1);
  };
  if (nTimePass > fLimit1 && nTimePass < fLimit2)
    mark("2018.11.7GiftTimeOut_300");
  else if (nTimePass >= fLimit2 && nTimePass < fLimit)
    mark("2018.11.7GiftTimeOut_600");
  if (nTimePass > fLimit || Base::shopDatas[kPackA] > 0 || Base::shopDatas[kPackB] > 0) {
    showTexts(LanguageLocalizationManager::TextOr("LAST_CHANCE"));
    gameObject()->SetActive(false);
    Prefs::SetInt("2018.11.7GiftShowFlag", 1);
    Prefs::SetInt("2018.11.7GiftTimeOut", 1);
    return;
  }
  showTexts(TimeSpan((long long)(fLimit - nTimePass)));
}
