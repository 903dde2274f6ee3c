/*
 * Decides whether the offer opens by itself when the main screen loads, and keeps its layer in
 * step with that screen. Start() runs the checks and calls Open(); a stored flag stops repeats
 * across launches.
 */
#include "ui/LimitedOfferTrigger.h"

#include "ball/BallController.h"
#include "common/StoredKeys.h"
#include "platform/Prefs.h"
#include "profile/RunState.h"
#include "ui/LimitedOfferTimer.h"
#include "ui/ScreensState.h"
#include "ui/UiController.h"

using engine::Prefs;

bool LimitedOfferTrigger::Available() {
  return Prefs::GetInt(StoredKey::kLimitedOfferUnlocked) == 1 && !LimitedOfferTimer::Over();
}

void LimitedOfferTrigger::Update() {
  if (layer) UiController::Show(layer, !screen || UiController::Shown(screen));
}

void LimitedOfferTrigger::Start() {
  UiController::Show(button, Available());
  // Between games only: the first screen of a launch belongs to the player (and the daily page).
  const bool firstScreen = !ScreensState::Current().sawAScene;
  // Set before the early returns, so the first scene counts even though it opens nothing.
  ScreensState::Current().sawAScene = true;
  if (firstScreen || !Available() || RunState::Current().startNextLevelOnLoad ||
      RunState::Current().playState != PlayState::Waiting)
    return;
  if (Prefs::GetInt(StoredKey::kLimitedOfferShown) != 0) return;
  Open();
}

void LimitedOfferTrigger::Open() {
  if (!Available()) return;
  // Any opening through here stops Start() from opening the box while the flag stays set.
  Prefs::SetInt(StoredKey::kLimitedOfferShown, 1);
  UiController::Show(offer, true);
}
