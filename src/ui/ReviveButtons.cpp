#include "ui/ReviveButtons.h"

#include <algorithm>
#include <cmath>

#include "common/TimeFormats.h"
#include "common/Types.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "services/AdManager.h"
#include "tower/Base.h"
#include "ui/UI.h"
#include "ui/initGiftItem1.h"

namespace {
bool videoReady() {
  AdManager* ads = AdManager::Instance();
  return ads && ads->IsRewardedVideoReady();
}
}  // namespace

// ---------------------------------------------------------------- seeAdGetRevive

void seeAdGetRevive::onClick(bool bRegisterTime) { startADS(bRegisterTime); }

void seeAdGetRevive::startADS(bool bRegisterTime) {
  if (bRegisterTime) RegisterTime();
  if (UI* ui = UI::Instance()) ui->OpenNOADBox(bRegisterTime ? AdRequest::ThreeReviveMoney : AdRequest::FreeRevive, {});
}

void seeAdGetRevive::RegisterTime() {
  engine::Prefs::SetString(kTimeKey, TimeFormats::GeneralDate(engine::WallClock::NowLocal()));
}

// ---------------------------------------------------------------- checkSeeAdShow

void checkSeeAdShow::Start() {
  Check();
  AdManager::ReportAd("GAME", AdManager::AdsType::RewardVideo,
                      videoReady() ? AdManager::AdsAction::SHOW_BUTTON : AdManager::AdsAction::HIDE_BUTTON, true, 0,
                      false, 0, 0);
}

void checkSeeAdShow::Check() { UI::Show(_obj, videoReady()); }

void checkSeeAdShow::Update() {
  if (Base::GameMode != 0) return;
  fTime += engine::Time::deltaTime;
  if (fTime > 1.0f) {
    Check();
    fTime = 0.0f;
  }
}

// ---------------------------------------------------------------- updateSeeAdText

void updateSeeAdText::Update() {
  UI::SetText(text,
              std::to_string(initGiftItem1::ADSLimitCount) + "/" + std::to_string(initGiftItem1::ADSLimitCountMax));
}

// ---------------------------------------------------------------- guidRevive

void guidRevive::OnClick() {
  if (UI* ui = UI::Instance()) ui->Revive(false);
  if (engine::GameObject* parent = gameObject()->parent()) parent->SetActive(false);
  engine::Prefs::SetInt(kUsedKey, 1);
}

// ---------------------------------------------------------------- FirstReviveInit

void FirstReviveInit::Init(float per, int pay) {
  const double p = std::isfinite(per) ? std::clamp(double(per), -1e9, 1e9) : 0.0;
  UI::SetText(m_per, std::to_string((long long)std::trunc(p)) + "%");
  UI::SetText(m_pay, "(-" + std::to_string(pay) + ")");
}
