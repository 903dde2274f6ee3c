// The ad box: opening a request, handing it to the ad network, the ad events, and the pay-out
// when the box closes; also the revive offer's price.
#include <limits>

#include "common/TimeFormats.h"
#include "config/Config.h"
#include "diagnostics/Debug.h"
#include "diagnostics/SyncEvent.h"
#include "platform/Coroutine.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/WallClock.h"
#include "services/MediationAds.h"
#include "services/ZVXAdmobManager.h"
#include "tower/Base.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/UI.h"
#include "ball/mc.h"

namespace {
constexpr const char* kLoading = "Loading Ads, please wait ...";
constexpr const char* kFailed = "Maybe network failure and Ads failed.";

// A stored use counter one higher, held at the int range's end.
int heldUp(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

void setFill(const engine::ObjectRef& r, float amount) {
  if (engine::GameObject* g = r.get())
    if (auto* img = g->GetComponent<engine::Image>()) img->fillAmount = amount;
}

// One step, then one frame, then done: the box waits for the ad's events after that.
engine::Coroutine handOver(UI* ui, int type) {
  // Any type other than Interstitial is played as a rewarded video.
  if (type == AdRequest::Interstitial) MediationAds::ShowInterstitial();
  else if (ZVXAdmobManager* ads = ZVXAdmobManager::Instance()) ads->ShowRewardedVideoAd();
  // OpenNOADBox set the fill to 1; emptying it marks that the request has been handed over.
  setFill(ui->_imageLoadingAds, 0.0f);
  ui->_loadedAds = true;
  co_await engine::NextFrame{};
}

// A ball that was playing when the ad came up bounces on where it was.
void restoreBall() {
  if (mc::statbak == userstat::PLAYING)
    if (mc* ball = mc::Instance()) ball->setUpvelocity = true;
  // Relies on an Opened handler having saved the state in statbak before it set ADING.
  mc::stat = mc::statbak;
}
}  // namespace

// ---------------------------------------------------------------- subscription

#define UI_AD_EVENTS(X)                                                   \
  X(OnBannerAdLoaded, onHandleBannerAdLoaded)                             \
  X(OnBannerAdFailed, onHandleBannerAdFailed)                             \
  X(OnBannerAdClosed, onHandleBannerAdClosed)                             \
  X(OnInterstitialAdLoaded, onHandleInterstitialAdLoaded)                 \
  X(OnInterstitialAdFailed, onHandleInterstitialAdFailed)                 \
  X(OnInterstitialAdOpened, onHandleInterstitialAdOpened)                 \
  X(OnInterstitialAdClosed, onHandleInterstitialAdClosed)                 \
  X(OnRewardBasedVideoAdLoaded, onHandleRewardBasedVideoAdLoaded)         \
  X(OnRewardBasedVideoAdFailed, onHandleRewardBasedVideoAdFailed)         \
  X(OnRewardBasedVideoAdOpened, onHandleRewardBasedVideoAdOpened)         \
  X(OnRewardBasedVideoAdClosed, onHandleRewardBasedVideoAdClosed)         \
  X(OnRewardBasedVideoAdRewarded, onHandleRewardBasedVideoAdRewarded)

// Awake and OnEnable both come here, so the flag keeps the handlers from being added twice.
// Without a manager the flag stays false, and the next enable tries again.
void UI::subscribeAds() {
  if (subscribed_) return;
  ZVXAdmobManager* ads = ZVXAdmobManager::Instance();
  if (!ads) return;
// The handler's name and this controller together identify the entry. unsubscribeAds removes by
// the same pair, so both macros must build it alike.
#define UI_SUBSCRIBE(event, handler) \
  ads->event.Add(#handler, [this](void* s, const SyncEventArgs& a) { handler(s, a); }, this);
  UI_AD_EVENTS(UI_SUBSCRIBE)
#undef UI_SUBSCRIBE
  subscribed_ = true;
}

// Runs on disable and again on destroy; the second call finds the flag cleared and returns.
void UI::unsubscribeAds() {
  if (!subscribed_) return;
  subscribed_ = false;
  // Never makes a manager on the way out.
  ZVXAdmobManager* ads = ZVXAdmobManager::_instance.get();
  if (!ads) return;
#define UI_UNSUBSCRIBE(event, handler) ads->event.Remove(#handler, this);
  UI_AD_EVENTS(UI_UNSUBSCRIBE)
#undef UI_UNSUBSCRIBE
}

void UI::tryRequestRewardedVideoAd() {
  if (ZVXAdmobManager* ads = ZVXAdmobManager::Instance()) ads->RequestRewardedVideoAd(false);
}

void UI::tryRequestInterstitialAd() {
  if (ZVXAdmobManager* ads = ZVXAdmobManager::Instance()) ads->RequestInterstitialAd(false);
}

// ---------------------------------------------------------------- the box

void UI::OpenADBox() { Show(ADBox, true); }
void UI::CloseADBox() { Show(ADBox, false); }

// Starts one ad request. ADRESULT is what CloseNOADBox will pay out: it stays 0 for an
// interstitial and on the early exits, and takes the type only once a rewarded video is ready to
// play.
void UI::OpenNOADBox(int type, std::any param) {
  ADRESULT = 0;
  ADTYPE = type;
  ADPARAM = std::move(param);
  Debug::Log("[ZVXAdmob] <OpenNOADBox> show(" + std::to_string(type) + ") ads" + (Base::isNoAds ? "(NOADS)" : "") + " ...");
  _showAds = _loadedAds = false;
  SetText(_textLoadingAds, kLoading);
  setFill(_imageLoadingAds, 1.0f);
  ZVXAdmobManager* ads = ZVXAdmobManager::Instance();
  if (type == AdRequest::Interstitial) {
    // Base::isNoAds skips interstitials only; the rewarded branch does not test it.
    if (Base::isNoAds) {
      ADRESULT = 0;
      CloseADBox();
      return;
    }
    // With nothing ready, one is requested for a later try and the box closes with ADRESULT still
    // 0, so nothing is paid.
    if (!ads || !ads->IsInterstitialReady()) {
      Debug::Log("[ZVXAdmob] request interstitial ads....");
      if (ads) ads->RequestInterstitialAd(false);
      CloseNOADBox();
      return;
    }
    Debug::Log("[ZVXAdmob] show interstitial ads....");
  } else {
    if (!ads || !ads->IsRewardedVideoReady()) {
      Debug::Log("[ZVXAdmob] request rewarded video ads....");
      if (ads) ads->RequestRewardedVideoAd(false);
      CloseNOADBox();
      return;
    }
    Debug::Log("[ZVXAdmob] show rewarded video ads....");
    // Set ahead of the reward. The Failed and Closed handlers put it back to 0 when the video was
    // not earned, before they close the box.
    ADRESULT = type;
  }
  Show(ADBox, true);
  StartCoroutine(handOver(this, type));
}

// Pays out by ADRESULT and hides the box. The result is copied first because the revive steps at
// the end still need it after the field is cleared. Clearing it also means that a second close
// finds 0 and pays nothing. FreeRevive has no case in the switch, as its reward is the revive
// itself.
void UI::CloseNOADBox() {
  const int r = ADRESULT;
  switch (r) {
    case AdRequest::Stamina:
      Base::AddUserSprite(Config::vardata().getInt(Config::ADForSpirit, "NULL"), false);
      break;
    case AdRequest::ReviveMoney:
      Base::AddRiviveMoney(Config::vardata().getInt(Config::ADForRevive, "NULL"));
      engine::Prefs::SetInt("ADReviveUseCount", heldUp(engine::Prefs::GetInt("ADReviveUseCount")));
      break;
    case AdRequest::ThreeReviveMoney: Base::AddRiviveMoney(3); break;
    case AdRequest::ThreeHellTickets: Base::AddHellTicket(3); break;
    default: break;
  }
  ADTYPE = 0;
  ADRESULT = 0;
  Show(ADBox, false);
  _showAds = false;
  // Goes straight on to the revive if the pay-out made it affordable. With ReviveCount at 2 the
  // price is 3: holding 3 closes the shop and revives, holding 2 leaves the player on the death
  // menu.
  if (r == AdRequest::ReviveMoney && mc::stat == userstat::DEAD) {
    _reviveMoneyCount = engine::Prefs::GetInt("ReviveCount", 0) + 1;
    if (Base::currentReverseMoney >= _reviveMoneyCount) {
      CloseGiftBox(0);
      Revive(false);
    }
  }
  // Revive(true) skips the price check and the charge.
  if (r == AdRequest::FreeRevive && mc::stat == userstat::DEAD) {
    CloseGiftBox(0);
    Revive(true);
  }
}

// ---------------------------------------------------------------- revive offer

void UI::ShowRevive(float) {
  // The price is ReviveCount plus one: an unset count gives 1, a count of 4 gives 5. Revive(false)
  // checks and charges the value kept in _reviveMoneyCount, so the price has to be set before it
  // is called.
  const int n = engine::Prefs::GetInt("ReviveCount", 0) + 1;
  _reviveMoneyCount = n;
  SetText(reviveCountText, "x" + std::to_string(n));
  // Written only while it is missing or "null", so showing the offer again does not move a time
  // already stored.
  if (engine::Prefs::GetString("LastDieTime", "null") == "null")
    engine::Prefs::SetString("LastDieTime", toString(engine::WallClock::NowLocal()));
}

void UI::ShowReviveGuild(float) { _reviveMoneyCount = engine::Prefs::GetInt("ReviveCount", 0) + 1; }

// With instance true, or under Base::isInifiteRevive, the ball revives without any charge.
void UI::Revive(bool instance) {
  playClick();
  if (!Base::isInifiteRevive && !instance) {
    // Too little money opens the resource box on kind 2 and returns before anything is charged or
    // revived.
    if (_reviveMoneyCount > Base::currentReverseMoney) {
      OpenResourceBox(2);
      return;
    }
    engine::Prefs::SetInt("ReviveUseCount", heldUp(engine::Prefs::GetInt("ReviveUseCount")));
    Base::AddRiviveMoney(-_reviveMoneyCount);
    // The controller is looked up when the video ends instead of capturing this, because it may
    // have been destroyed by then.
    MediationAds::ShowRewardedVideo([](bool completed, const std::string& advertiser) {
      if (UI* ui = UI::Instance()) ui->CompleteMethod(completed, advertiser);
    });
  }
  if (mc* ball = mc::Instance()) ball->Revive();
}

void UI::CompleteMethod(bool completed, const std::string& advertiser) {
  Debug::Log("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
  if (Base::GameMode == 0) return;
  engine::Prefs::SetInt("ReviveUseCount", heldUp(engine::Prefs::GetInt("ReviveUseCount")));
  Base::AddRiviveMoney(-_reviveMoneyCount);
  if (mc* ball = mc::Instance()) ball->Revive();
}

void UI::seeADGetTickets() {
  ZVXAdmobManager* ads = ZVXAdmobManager::Instance();
  // Checked here as well because OpenNOADBox would close without a word when no video is ready;
  // this way the player gets a message.
  if (!ads || !ads->IsRewardedVideoReady()) {
    if (auto* loc = LanguageLocalizationManager::GetInstance()) MessageBox(loc->GetString("ADNOTREADY"), "", nullptr);
    return;
  }
  OpenNOADBox(AdRequest::ThreeHellTickets, {});
}

// ---------------------------------------------------------------- ad events

void UI::onHandleBannerAdLoaded(void*, const SyncEventArgs&) {}
void UI::onHandleBannerAdFailed(void*, const SyncEventArgs&) {}
void UI::onHandleBannerAdClosed(void*, const SyncEventArgs&) {}
void UI::onHandleInterstitialAdLoaded(void*, const SyncEventArgs&) {}

void UI::onHandleInterstitialAdFailed(void*, const SyncEventArgs&) {
  SetText(_textLoadingAds, kFailed);
  if (_showAds) return;
  _showAds = false;
  CloseNOADBox();
}

// The state is saved before ADING overwrites it, for restoreBall to put back. The box closes as
// soon as the ad covers the screen; ADRESULT is 0 for an interstitial, so this close pays nothing.
void UI::onHandleInterstitialAdOpened(void*, const SyncEventArgs&) {
  mc::statbak = mc::stat;
  mc::stat = userstat::ADING;
  _showAds = true;
  CloseNOADBox();
}

void UI::onHandleInterstitialAdClosed(void*, const SyncEventArgs&) {
  restoreBall();
  // Asks for the next one at once, so that it can be ready by the time it is wanted.
  tryRequestInterstitialAd();
}

void UI::onHandleRewardBasedVideoAdLoaded(void*, const SyncEventArgs&) {}

void UI::onHandleRewardBasedVideoAdFailed(void*, const SyncEventArgs&) {
  SetText(_textLoadingAds, kFailed);
  // Once a video is on screen, a failure changes only the label and leaves the running request
  // alone.
  if (_showAds) return;
  ADREWARDED = false;
  _showAds = false;
  // Must come before the close, which would otherwise pay out the type that OpenNOADBox stored.
  ADRESULT = 0;
  CloseNOADBox();
}

void UI::onHandleRewardBasedVideoAdOpened(void*, const SyncEventArgs&) {
  mc::statbak = mc::stat;
  mc::stat = userstat::ADING;
  ++Base::showADCount;
  // Clears the mark of an earlier video, so that Closed judges this one by its own reward.
  ADREWARDED = false;
  _showAds = true;
}

void UI::onHandleRewardBasedVideoAdClosed(void*, const SyncEventArgs&) {
  // After a reward the state is already restored. Restoring again would put the old state back
  // over whatever the pay-out has changed, such as a revive.
  if (mc::stat == userstat::ADING) restoreBall();
  // Still true only if no reward has closed the box yet, since CloseNOADBox clears it. A video
  // left early therefore ends here with ADRESULT at 0 and no pay-out.
  if (_showAds) {
    if (!ADREWARDED) ADRESULT = 0;
    CloseNOADBox();
    _showAds = false;
  }
  tryRequestRewardedVideoAd();
}

void UI::onHandleRewardBasedVideoAdRewarded(void*, const SyncEventArgs&) {
  // Has to run before the close: CloseNOADBox revives only when the state is DEAD. A player who
  // died has DEAD saved on opening and ADING during the video; without this step the free revive
  // would be passed over.
  restoreBall();
  ADREWARDED = true;
  CloseNOADBox();
}
