/*
 * Adds up the seconds the offer has been on screen and ends it at the limit or on a purchase.
 * Start() restores the stored total; Update() then advances and stores it, reveals the close
 * button after five seconds, marks each stage once and shows the time left.
 */
#include "ui/LimitedOfferTimer.h"

#include <algorithm>
#include <cstdio>

#include "common/StoredKeys.h"
#include "config/Localization.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

using engine::Prefs;

std::string LimitedOfferTimer::TimeSpan(long long s) {
  s = std::max(0LL, s);
  char buf[40];
  // Hours are not wrapped, minutes and seconds are: 3725 gives "01:02:05".
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

bool LimitedOfferTimer::Over() { return Prefs::GetInt(StoredKey::kLimitedOfferOver) != 0; }

void LimitedOfferTimer::showTexts(const std::string& text) {
  for (const engine::ObjectRef* t : {&timeLeft, &timeLeft2, &timeLeft3}) UiController::SetText(*t, text);
}

void LimitedOfferTimer::Start() {
  secondsShown = Prefs::GetFloat(kTimePass, 0.0f);
  // Hidden on each start, but a restored total above five seconds brings it back on the first
  // update.
  UiController::Show(closeButton, false);
}

void LimitedOfferTimer::Update() {
  secondsShown += engine::Time::deltaTime;
  // Every frame in memory, in the file about once a second: a kill loses at most that much.
  Prefs::SetFloatSoon(kTimePass, secondsShown);
  if (secondsShown > 5.0f && closeButton && !closeButton->activeSelf()) UiController::Show(closeButton, true);
  auto mark = [](const char* key) {
    // The stored mark makes each stage set the shown flag once, not on every frame.
    if (Prefs::GetInt(key) != 0) return;
    Prefs::SetInt(key, 1);
    Prefs::SetInt(StoredKey::kLimitedOfferShown, 1);
  };
  if (secondsShown > firstStageSeconds && secondsShown < secondStageSeconds)
    mark(StoredKey::kLimitedOfferFirstStage);
  else if (secondsShown >= secondStageSeconds && secondsShown < limitSeconds)
    mark(StoredKey::kLimitedOfferSecondStage);
  if (secondsShown > limitSeconds || Profile::Current().shopCounts[kPackA] > 0 ||
      Profile::Current().shopCounts[kPackB] > 0) {
    showTexts(Localization::TextOr("LAST_CHANCE"));
    gameObject()->SetActive(false);
    Prefs::SetInt(StoredKey::kLimitedOfferShown, 1);
    Prefs::SetInt(StoredKey::kLimitedOfferOver, 1);
    return;
  }
  // The cast drops the fraction: 10.4 seconds shown of 900 leave 889.6, which reads "00:14:49".
  showTexts(TimeSpan((long long)(limitSeconds - secondsShown)));
}
