// The ad box: opening a request, handing it to the ad network, the ad events, and the pay-out
// when the box closes; also the revive offer's price.
#include <limits>

#include "ball/BallController.h"
#include "common/StoredKeys.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "config/Localization.h"
#include "diagnostics/Event.h"
#include "diagnostics/GameLog.h"
#include "platform/Coroutine.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "profile/RunState.h"
#include "services/AdManager.h"
#include "services/MediationAds.h"
#include "tower/TowerController.h"
#include "ui/GiftPackCell.h"
#include "ui/ShopPage.h"
#include "ui/ShopPageSwitcher.h"
#include "ui/UiController.h"

namespace {

// A stored use counter one higher, held at the int range's end.
int heldUp(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

// Does nothing when the object is gone or carries no Image.
void setFill(const engine::ObjectRef& r, float amount) {
  if (engine::GameObject* g = r.get())
    if (auto* img = g->GetComponent<engine::Image>()) img->fillAmount = amount;
}

// One step, then one frame, then done: the box waits for the ad's events after that.
engine::Coroutine handOver(UiController* ui, int type) {
  // Interstitials go through MediationAds, rewarded videos through AdManager. Nothing is paid
  // here: that is left to the ad events and CloseAdRequest.
  if (type == AdRequest::Interstitial)
    MediationAds::ShowInterstitial();
  else if (AdManager* ads = AdManager::Instance())
    ads->ShowRewardedVideoAd();
  setFill(ui->adLoadingImage, 0.0f);
  ui->adHandedOver = true;
  co_await engine::NextFrame{};
}

// A ball that was playing when the ad came up bounces on where it was. A ball that has left play
// since (it died, or won) stays out of play: waking it would leave it frozen with a bounce.
void restoreBall() {
  BallController* ball = BallController::Instance();
  if (RunState::Current().savedPlayState == PlayState::Playing && ball && !ball->inPlay) {
    GameLog::Warning("[UI] an ad's end found the ball out of play; it stays out");
    // Only UnderAd is replaced by Dead. A state that was set while the ad was up is left alone.
    if (RunState::Current().playState == PlayState::UnderAd) RunState::Current().playState = PlayState::Dead;
    return;
  }
  if (RunState::Current().savedPlayState == PlayState::Playing && ball) ball->bouncePending = true;
  RunState::Current().playState = RunState::Current().savedPlayState;
}
}  // namespace

// ---------------------------------------------------------------- subscription

#define AD_EVENT_HANDLERS(X)                                      \
  X(OnBannerAdLoaded, onHandleBannerAdLoaded)                     \
  X(OnBannerAdFailed, onHandleBannerAdFailed)                     \
  X(OnBannerAdClosed, onHandleBannerAdClosed)                     \
  X(OnInterstitialAdLoaded, onHandleInterstitialAdLoaded)         \
  X(OnInterstitialAdFailed, onHandleInterstitialAdFailed)         \
  X(OnInterstitialAdOpened, onHandleInterstitialAdOpened)         \
  X(OnInterstitialAdClosed, onHandleInterstitialAdClosed)         \
  X(OnRewardBasedVideoAdLoaded, onHandleRewardBasedVideoAdLoaded) \
  X(OnRewardBasedVideoAdFailed, onHandleRewardBasedVideoAdFailed) \
  X(OnRewardBasedVideoAdOpened, onHandleRewardBasedVideoAdOpened) \
  X(OnRewardBasedVideoAdClosed, onHandleRewardBasedVideoAdClosed) \
  X(OnRewardBasedVideoAdRewarded, onHandleRewardBasedVideoAdRewarded)

// Awake and OnEnable both call this, and the flag keeps the second call from adding the handlers
// twice. Without a manager the flag stays false, so a later call tries again.
void UiController::subscribeAds() {
  if (subscribed_) return;
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
// The handler's name and the controller together are the key under which Remove finds the entry
// again. Both macros walk the same list, so an event added there is subscribed and unsubscribed
// alike.
#define SUBSCRIBE_AD_EVENT(event, handler) \
  ads->event.Add(                          \
      #handler, [this](void* s, const EventArgs& a) { handler(s, a); }, this);
  AD_EVENT_HANDLERS(SUBSCRIBE_AD_EVENT)
#undef SUBSCRIBE_AD_EVENT
  subscribed_ = true;
}

void UiController::unsubscribeAds() {
  // OnDisable and OnDestroy both end here; the second call finds the flag cleared and returns.
  if (!subscribed_) return;
  subscribed_ = false;
  // Never makes a manager on the way out.
  AdManager* ads = AdManager::Existing();
  if (!ads) return;
#define UNSUBSCRIBE_AD_EVENT(event, handler) ads->event.Remove(#handler, this);
  AD_EVENT_HANDLERS(UNSUBSCRIBE_AD_EVENT)
#undef UNSUBSCRIBE_AD_EVENT
}

void UiController::tryRequestRewardedVideoAd() {
  if (AdManager* ads = AdManager::Instance()) ads->RequestRewardedVideoAd(false);
}

void UiController::tryRequestInterstitialAd() {
  if (AdManager* ads = AdManager::Instance()) ads->RequestInterstitialAd(false);
}

// ---------------------------------------------------------------- the box

void UiController::ShowAdBox() { Show(adBox, true); }
void UiController::HideAdBox() { Show(adBox, false); }

void UiController::RequestAd(int type, std::any param) {
  // A hell game's ball ignores revives: a video for one would pay nothing.
  if (type == AdRequest::FreeRevive && Profile::Current().hellStage != 0) {
    GameLog::Info("[UI] no revive in a hell game; no video asked for");
    return;
  }
  // Cleared before the early exits below, so closing the box from one of them pays nothing left
  // over from an earlier request.
  adPayout = 0;
  adRequestKind = type;
  adRequestParam = std::move(param);
  GameLog::Info("[ZVXAdmob] <OpenNOADBox> show(" + std::to_string(type) + ") ads" +
                (Profile::Current().noAds ? "(NOADS)" : "") + " ...");
  adShowing = adHandedOver = false;
  SetText(adLoadingText, Localization::TextOr("AD_LOADING"));
  setFill(adLoadingImage, 1.0f);
  AdManager* ads = AdManager::Instance();
  if (type == AdRequest::Interstitial) {
    // The no-ads purchase stops interstitials only; rewarded videos, which the player asks for,
    // still run.
    if (Profile::Current().noAds) {
      adPayout = 0;
      HideAdBox();
      return;
    }
    if (!ads || !ads->IsInterstitialReady()) {
      GameLog::Info("[ZVXAdmob] request interstitial ads....");
      if (ads) ads->RequestInterstitialAd(false);
      // No ad is ready: one is requested for a later try, and this request ends with a payout of
      // 0.
      CloseAdRequest();
      return;
    }
    GameLog::Info("[ZVXAdmob] show interstitial ads....");
  } else {
    if (!ads || !ads->IsRewardedVideoReady()) {
      GameLog::Info("[ZVXAdmob] request rewarded video ads....");
      if (ads) ads->RequestRewardedVideoAd(false);
      CloseAdRequest();
      return;
    }
    GameLog::Info("[ZVXAdmob] show rewarded video ads....");
    // Set only once a video is ready to show. It is a promise, not yet a payment: a failure before
    // opening or a close without reward sets it back to 0. An interstitial leaves it at 0.
    adPayout = type;
  }
  Show(adBox, true);
  StartCoroutine(handOver(this, type));
}

void UiController::CloseAdRequest() {
  // Pays out what adPayout holds, then clears it, so a second call for the same ad pays nothing.
  // The local copy is what the revive checks at the end go by, after the fields are reset.
  const int r = adPayout;
  BallController* ball = BallController::Instance();
  auto flyIn = [ball](const char* what) {
    if (ball) ball->FlyRewardIcon(what);
  };
  switch (r) {
    case AdRequest::Stamina:
      Profile::Current().AddStamina(Config::variables().getInt(Config::AdForStamina, "NULL"), false);
      flyIn("spirit");
      break;
    case AdRequest::ReviveMoney:
      Profile::Current().AddReviveMoney(Config::variables().getInt(Config::AdForRevive, "NULL"));
      flyIn("revivemoney");
      // Counts the videos that paid revive money; the count stops at the int maximum instead of
      // overflowing.
      engine::Prefs::SetInt(StoredKey::kAdReviveUseCount, heldUp(engine::Prefs::GetInt(StoredKey::kAdReviveUseCount)));
      break;
    case AdRequest::ThreeReviveMoney:
      Profile::Current().AddReviveMoney(3);
      flyIn("revivemoney");
      break;
    case AdRequest::ThreeHellTickets:
      Profile::Current().AddHellTickets(3);
      flyIn("ticket");
      break;
    default:
      break;
  }
  adRequestKind = 0;
  adPayout = 0;
  Show(adBox, false);
  adShowing = false;
  // Revive money earned while dead is spent at once if it covers the price. With a stored count of
  // 2 the price is 3: a balance of 3 revives, a balance of 2 is just kept. The price is refreshed
  // first because Revive charges revivePrice.
  if (r == AdRequest::ReviveMoney && RunState::Current().playState == PlayState::Dead) {
    revivePrice = engine::Prefs::GetInt(StoredKey::kReviveCount, 0) + 1;
    if (Profile::Current().reviveMoney >= revivePrice) {
      CloseShop(0);
      Revive(false);
    }
  }
  // A free revive has no case in the switch above: the revive itself is the payment, and true
  // makes it skip the price.
  if (r == AdRequest::FreeRevive && RunState::Current().playState == PlayState::Dead) {
    CloseShop(0);
    Revive(true);
  }
}

// ---------------------------------------------------------------- revive offer

void UiController::ShowRevive(float) {
  // The price is one more than the stored count: a count of 0 shows "x1", a count of 2 shows "x3".
  const int n = engine::Prefs::GetInt(StoredKey::kReviveCount, 0) + 1;
  revivePrice = n;
  SetText(revivePriceText, "x" + std::to_string(n));
  updateReviveShortage();
  // Written only when no date is stored, so showing the offer again does not move an existing one.
  if (engine::Prefs::GetString(StoredKey::kLastDeathDate, "null") == "null")
    engine::Prefs::SetString(StoredKey::kLastDeathDate, toString(engine::WallClock::NowLocal()));
}

// Sets the price that Revive will charge, without touching the label or the death date.
void UiController::ShowReviveGuide(float) { revivePrice = engine::Prefs::GetInt(StoredKey::kReviveCount, 0) + 1; }

// With instance true, or with infinite revives, the ball is revived without a charge and without a
// video. Otherwise the price is taken first, and too little money opens the shop and leaves the
// ball dead.
void UiController::Revive(bool instance) {
  playClick();
  // Only a dead ball is revived: a second tap or a late reward must not charge or move it again.
  if (RunState::Current().playState != PlayState::Dead) {
    GameLog::Info("[UI] revive asked for while the ball is not dead; nothing done");
    return;
  }
  // Nor a ball of a hell game, which stays dead: neither money nor a video is taken for nothing.
  if (Profile::Current().hellStage != 0) {
    GameLog::Info("[UI] no revive in a hell game; nothing done");
    return;
  }
  if (!Profile::Current().infiniteRevives && !instance) {
    if (revivePrice > Profile::Current().reviveMoney) {
      if (ShopPageSwitcher* pages = shopPages.get()) pages->ShowShop(2);
      return;
    }
    engine::Prefs::SetInt(StoredKey::kReviveUseCount, heldUp(engine::Prefs::GetInt(StoredKey::kReviveUseCount)));
    Profile::Current().AddReviveMoney(-revivePrice);
    // The callback looks the controller up again instead of capturing this one, which may be gone
    // by the time the video ends. The revive below does not wait for it.
    MediationAds::ShowRewardedVideo([](bool completed, const std::string& advertiser) {
      if (UiController* ui = UiController::Instance()) ui->OnRewardedVideoDone(completed, advertiser);
    });
  }
  if (BallController* ball = BallController::Instance()) ball->Revive();
}

void UiController::OnRewardedVideoDone(bool completed, const std::string& advertiser) {
  // The revive was paid and given when the video was asked for; a hell game has none to pay for.
  GameLog::Info("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
}

void UiController::WatchVideoForTickets() {
  AdManager* ads = AdManager::Instance();
  // Checked here as well as in RequestAd, which would close without a word: this way the player is
  // told that no video is ready.
  if (!ads || !ads->IsRewardedVideoReady()) {
    if (auto* loc = Localization::GetInstance()) MessageBox(loc->GetString("ADNOTREADY"), "", nullptr);
    return;
  }
  RequestAd(AdRequest::ThreeHellTickets, {});
}

// ---------------------------------------------------------------- ad events

void UiController::onHandleBannerAdLoaded(void*, const EventArgs&) {}
// Empty, yet the handler list names it: removing a handler means removing its entry there too.
void UiController::onHandleBannerAdFailed(void*, const EventArgs&) {}
void UiController::onHandleBannerAdClosed(void*, const EventArgs&) {}
void UiController::onHandleInterstitialAdLoaded(void*, const EventArgs&) {}

void UiController::onHandleInterstitialAdFailed(void*, const EventArgs&) {
  SetText(adLoadingText, Localization::TextOr("AD_FAILED"));
  if (adShowing) return;
  adShowing = false;
  CloseAdRequest();
}

void UiController::onHandleInterstitialAdOpened(void*, const EventArgs&) {
  // The state is saved before it is overwritten, because restoreBall goes back to it when the ad
  // closes.
  RunState::Current().savedPlayState = RunState::Current().playState;
  RunState::Current().playState = PlayState::UnderAd;
  adShowing = true;
  // An interstitial has nothing to pay, so the box goes as soon as the ad is up. This also clears
  // adShowing.
  CloseAdRequest();
}

void UiController::onHandleInterstitialAdClosed(void*, const EventArgs&) {
  // The ball gets its state back first, then the next interstitial is requested in advance.
  restoreBall();
  tryRequestInterstitialAd();
}

// With the gift shop open on a listing of type 1 or 2, a video that has just loaded is offered at
// once: the first pack priced in videos swaps its limit text for the video mark. Later packs are
// left as they are.
void UiController::onHandleRewardBasedVideoAdLoaded(void*, const EventArgs&) {
  engine::GameObject* shop = giftShop.get();
  if (!shop || !shop->activeInHierarchy()) return;
  // The page's shop type is its listing's, on the page switcher that holds it.
  const ShopPage* listing = shop->parent() ? shop->parent()->GetComponent<ShopPage>() : nullptr;
  if (!listing || (listing->shopType != 1 && listing->shopType != 2)) return;
  engine::GameObject* layout = shop->FindChild("background/layout");
  if (!layout) return;
  for (engine::GameObject* entry : layout->children()) {
    auto* item = entry->GetComponent<GiftPackCell>();
    if (!item || item->pack().money.videos < 1) continue;
    Show(entry->FindChild("limitText"), false);
    Show(item->videoMarker, true);
    break;
  }
}

void UiController::onHandleRewardBasedVideoAdFailed(void*, const EventArgs&) {
  SetText(adLoadingText, Localization::TextOr("AD_FAILED"));
  // An ad that is already open is not cut short by a failure event; its own close event settles
  // it.
  if (adShowing) return;
  adRewarded = false;
  adShowing = false;
  // Cleared before the close, or CloseAdRequest would pay for a video that was never seen.
  adPayout = 0;
  CloseAdRequest();
}

void UiController::onHandleRewardBasedVideoAdOpened(void*, const EventArgs&) {
  RunState::Current().savedPlayState = RunState::Current().playState;
  RunState::Current().playState = PlayState::UnderAd;
  ++Profile::Current().videosShown;
  // Reset for each video, so the reward of an earlier one cannot count for this one.
  adRewarded = false;
  adShowing = true;
}

void UiController::onHandleRewardBasedVideoAdClosed(void*, const EventArgs&) {
  // After a reward the state has already been restored, and a revive may have changed it since.
  // Restoring a second time would put back the saved state, for example Dead, over a revived ball.
  if (RunState::Current().playState == PlayState::UnderAd) restoreBall();
  if (adShowing) {
    // Closed without a reward: the promised payout is dropped. After a reward, CloseAdRequest has
    // already paid and cleared adShowing, so this block is skipped and only the next video is
    // requested.
    if (!adRewarded) adPayout = 0;
    CloseAdRequest();
    adShowing = false;
  }
  tryRequestRewardedVideoAd();
}

void UiController::onHandleRewardBasedVideoAdRewarded(void*, const EventArgs&) {
  // Must come before CloseAdRequest, whose revive checks look for Dead: while the state is still
  // UnderAd they would fail and the player would get no revive.
  restoreBall();
  adRewarded = true;
  CloseAdRequest();
}
