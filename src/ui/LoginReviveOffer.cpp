#include "ui/LoginReviveOffer.h"

#include <string>

#include "ball/BallController.h"
#include "common/SceneNames.h"
#include "common/StoredKeys.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "profile/RunState.h"
#include "services/AdManager.h"
#include "ui/BoxQueue.h"

using engine::Prefs;

namespace {
bool aVideoIsReady() {
  AdManager* ads = AdManager::Instance();
  return ads && ads->IsRewardedVideoReady();
}

// True when the stored time lies less than an hour back. A text that is not a time counts as
// long ago (logged once), so a damaged key never stops the offer for good.
bool withinTheHour(const char* key) {
  const std::string t = Prefs::GetString(key);
  if (t.empty()) return false;
  auto when = TimeFormats::ParseGeneralDate(t);
  if (!when) {
    GameLog::Warning(std::string("[M_ChanceToGetReviveShowCheck] \"") + key + "\" holds \"" + t + "\", not a time");
    return false;
  }
  const int64_t since = engine::WallClock::NowUtcMillis() - engine::WallClock::FromLocal(*when);
  return since < 3600LL * 1000;
}

bool profileWantsIt() {
  if (Prefs::GetInt(StoredKey::kReviveMoney) > LoginReviveOffer::kMostReviveMoney) return false;
  return Config::variables().getInt(Config::AdForReviveLevel, "NULL") <
         int64_t(Prefs::GetInt(StoredKey::kCurrentLevel)) + 1;
}
}  // namespace

bool LoginReviveOffer::ShouldShow() const {
  if (!aVideoIsReady()) return false;
  if (withinTheHour("7dayUIOpenTime")) return false;
  if (const engine::GameObject* page = gameObject()->FindChild(ObjectName::kSevenDayPage);
      page && page->activeInHierarchy())
    return false;
  if (const BoxQueue* q = BoxQueue::Instance(); q && q->Waiting(BoxQueue::Kind::SevenDay)) return false;
  if (Prefs::GetString(StoredKey::kLoginOfferTime).empty()) return profileWantsIt() && aVideoIsReady();
  if (withinTheHour(StoredKey::kLoginOfferTime) || !aVideoIsReady()) return false;
  return profileWantsIt();
}

void LoginReviveOffer::Start() {
  // A login offer: for the main screen, never over a level that starts at once after a reload.
  if (RunState::Current().startNextLevelOnLoad || RunState::Current().playState != PlayState::Waiting || !ShouldShow())
    return;
  // When its turn comes after another box, the checks must hold again.
  BoxQueue::Ask(BoxQueue::Kind::LoginOffer,
                [self = engine::Weak<LoginReviveOffer>(this), askedAt = engine::Time::frameCount] {
                  LoginReviveOffer* o = self.get();
                  if (!o || (engine::Time::frameCount != askedAt && !o->ShouldShow())) return;
                  if (engine::GameObject* offer = o->gameObject()->FindChild(kOffer)) offer->SetActive(true);
                  AdManager::ReportAd("GAME", AdManager::AdsType::RewardVideo, AdManager::AdsAction::SHOW_BUTTON, true,
                                      0, false, 0, 0);
                });
}
