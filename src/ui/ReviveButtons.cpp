/*
 * Small button and text components that pass taps on to UiController and show values from the
 * profile, the ad manager and ScreensState. Taps ask for an ad or a revive, while the video
 * button's visibility and the pack's count are polled in Update, so nothing has to notify them of
 * a change.
 */
#include "ui/ReviveButtons.h"

#include <algorithm>
#include <cmath>

#include "common/StoredKeys.h"
#include "common/TimeFormats.h"
#include "common/Types.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "services/AdManager.h"
#include "tower/TowerController.h"
#include "ui/GiftPackCell.h"
#include "ui/ScreensState.h"
#include "ui/UiController.h"

namespace {
// No ad manager counts as no video ready.
bool videoReady() {
  AdManager* ads = AdManager::Instance();
  return ads && ads->IsRewardedVideoReady();
}
}  // namespace

// ---------------------------------------------------------------- WatchVideoButton

void WatchVideoButton::onClick(bool withOfferTime) { WatchVideo(withOfferTime); }

void WatchVideoButton::WatchVideo(bool withOfferTime) {
  // Stored before the ad is requested, so the time is that of the tap and does not depend on how
  // the video ends.
  if (withOfferTime) StoreOfferTime();
  if (UiController* ui = UiController::Instance())
    ui->RequestAd(withOfferTime ? AdRequest::ThreeReviveMoney : AdRequest::FreeRevive, {});
}

void WatchVideoButton::StoreOfferTime() {
  engine::Prefs::SetString(StoredKey::kLoginOfferTime, TimeFormats::GeneralDate(engine::WallClock::NowLocal()));
}

// ---------------------------------------------------------------- ShowWhileVideoReady

void ShowWhileVideoReady::Start() {
  // Check must come before the report, which reads the button's visibility to choose between
  // SHOW_BUTTON and HIDE_BUTTON.
  Check();
  AdManager::ReportAd(
      "GAME", AdManager::AdsType::RewardVideo,
      UiController::Shown(button) ? AdManager::AdsAction::SHOW_BUTTON : AdManager::AdsAction::HIDE_BUTTON, true, 0,
      false, 0, 0);
}

// A hell game's ball is not revived: its death offers no video for a revive.
void ShowWhileVideoReady::Check() { UiController::Show(button, videoReady() && Profile::Current().hellStage == 0); }

void ShowWhileVideoReady::Update() {
  // In a hell game the polling stops, and the button keeps the state the last Check gave it.
  if (Profile::Current().hellStage != 0) return;
  sinceCheck += engine::Time::deltaTime;
  // Asking once a second spares a readiness query per frame; a video that becomes ready can
  // therefore show its button about a second late.
  if (sinceCheck > 1.0f) {
    Check();
    sinceCheck = 0.0f;
  }
}

// ---------------------------------------------------------------- VideoCountText

void VideoCountText::Update() {
  UiController::SetText(text, std::to_string(ScreensState::Current().packVideosWatched) + "/" +
                                  std::to_string(ScreensState::Current().packVideosNeeded));
}

// ---------------------------------------------------------------- FirstReviveGuideButton

void FirstReviveGuideButton::OnClick() {
  if (UiController* ui = UiController::Instance()) ui->Revive(false);
  // The button sits inside the guide, so hiding its parent takes both away.
  if (engine::GameObject* parent = gameObject()->parent()) parent->SetActive(false);
  engine::Prefs::SetInt(kUsedKey, 1);
}

// ---------------------------------------------------------------- FirstReviveGuideTexts

void FirstReviveGuideTexts::Init(float per, int pay) {
  // A float outside the range of long long must not be cast to it, so the value is clamped first,
  // and NaN or infinity counts as 0. Truncation drops the fraction without rounding up: 79.9 shows
  // "79%".
  const double p = std::isfinite(per) ? std::clamp(double(per), -1e9, 1e9) : 0.0;
  UiController::SetText(progressText, std::to_string((long long)std::trunc(p)) + "%");
  UiController::SetText(priceText, "(-" + std::to_string(pay) + ")");
}
