/*
 * Runs the ads of the game through one shared manager: banners, interstitials and rewarded videos.
 * A request passes a load gate, records its state and hands the load to the ad SDK. The SDK
 * answers through the Handle methods, which update that state, write a log line, post an event to
 * the call queue and, for interstitials and rewarded videos, send a report. The loading flags,
 * times and counters link the two halves, so a request must set them before it calls Load.
 * Anything that touches the rewarded video must go through ensureStarted first, because the SDK
 * object is bound there.
 */
#include "services/AdManager.h"

#include <cstdio>
#include <exception>

#include "diagnostics/GameLog.h"
#include "platform/GameObject.h"
#include "platform/WallClock.h"
#include "platform/World.h"
#include "services/ServiceState.h"

namespace sdk = engine::services;

namespace {
std::string boolText(bool b) { return b ? "True" : "False"; }

// Fifteen significant digits keep whole amounts short and hide binary rounding noise: 1.0 prints
// as "1", and 0.1 + 0.2 prints as "0.3".
std::string amountText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// The names differ on the two sides: IABBanner becomes FullBanner. A value without a case of its
// own falls back to Standard.
sdk::AdSize sdkSize(AdManager::BannerSize size) {
  using S = AdManager::BannerSize;
  switch (size) {
    case S::MediumRectangle:
      return sdk::AdSize::MediumRectangle;
    case S::IABBanner:
      return sdk::AdSize::FullBanner;
    case S::Leaderboard:
      return sdk::AdSize::Leaderboard;
    case S::SmartBanner:
      return sdk::AdSize::Smart;
    default:
      return sdk::AdSize::Standard;
  }
}

// Gives nullopt for a null sender, so the handlers can log an empty adapter name without a check
// of their own.
std::optional<std::string> adapterOf(sdk::AdObject* sender) {
  return sender ? sender->MediationAdapterClassName() : std::nullopt;
}
}  // namespace

// --- creation

AdManager* AdManager::Instance() {
  // The lock is held while NewAndInitialize takes it again on the same thread, so adCreationLock
  // has to be a recursive lock.
  ServiceState& state = ServiceState::Current();
  std::lock_guard lock(state.adCreationLock);
  // Creation is tried once. adManagerMade stays true even when NewAndInitialize returned null or
  // the manager has since gone, so later calls then return null and callers must be ready for
  // that.
  if (!state.adManager.get() && !state.adManagerMade) {
    state.adManager.reset(NewAndInitialize());
    state.adManagerMade = true;
  }
  return state.adManager.get();
}

// Looks the manager up without side effects: it creates neither the service state nor a manager.
// That suits code that must not bring the ads to life, for example during shutdown.
AdManager* AdManager::Existing() {
  ServiceState* state = Bound<ServiceState>::TryGet();
  if (!state) return nullptr;
  std::lock_guard lock(state->adCreationLock);
  return state->adManager.get();
}

// Returns the registered manager if there is one; otherwise it adds the component to the named
// holder object, reusing a holder that the world already has. A standard exception on the way is
// logged and turned into null, which Instance passes on to its caller.
AdManager* AdManager::NewAndInitialize() {
  ServiceState& state = ServiceState::Current();
  std::lock_guard lock(state.adCreationLock);
  if (AdManager* m = state.adManager.get()) return m;
  try {
    GameLog::Info("[ZVXAdmob] New and initialize ZVXAdmobManager");
    engine::World& w = engine::World::Current();
    engine::GameObject* holder = w.Find(kHolderName);
    if (!holder) holder = w.Create(kHolderName);
    return holder->AddComponent<AdManager>();
  } catch (const std::exception& e) {
    GameLog::Error(std::string("[ZVXAdmobManager] Exception : ") + e.what(), GameLog::OffScreen);
    return nullptr;
  }
}

// Registers the component itself, so a manager that was placed in a scene counts just like one
// made by Instance. Only the registered manager reaches DontDestroyOnLoad; a second one returns
// before it.
void AdManager::Awake() {
  QueueOwner::Awake();
  ServiceState& state = ServiceState::Current();
  std::lock_guard lock(state.adCreationLock);
  if (state.adManager.get()) return;  // a second manager stays unregistered
  state.adManager.reset(this);
  state.adManagerMade = true;
  gameObject()->world()->DontDestroyOnLoad(gameObject());
}

void AdManager::Start() { ensureStarted(); }

// Does the SDK setup once, on whichever comes first: Start or a request that needs the SDK. The
// flag is set before the work, so a nested call returns at once. The units are loaded before
// Initialize because it needs their app id.
void AdManager::ensureStarted() {
  if (_started) return;
  _started = true;
  _units = AdUnits::Load();
  _reportUtils = sdk::JavaBridge::FindClass("com.zorvex.internalpush.ZVXReportUtils");
  sdk::AdSdk::Initialize(_units.appId);
  // The rewarded video is one shared SDK object that this manager does not own. Its handlers are
  // therefore registered under this as the key, which lets OnDestroy remove exactly these and
  // leave the object alone.
  _rewardBasedVideoAd = &sdk::RewardedVideoAd::Shared();
  sdk::RewardedVideoAd& rv = *_rewardBasedVideoAd;
  rv.AddLoadedHandler(this, [this](sdk::AdObject* s, const AdArgs& a) { HandleRewardBasedVideoLoaded(s, a); });
  rv.AddFailedToLoadHandler(
      this, [this](sdk::AdObject* s, const AdFailedArgs& a) { HandleRewardBasedVideoFailedToLoad(s, a); });
  rv.AddOpeningHandler(this, [this](sdk::AdObject* s, const AdArgs& a) { HandleRewardBasedVideoOpened(s, a); });
  rv.AddStartedHandler(this, [this](sdk::AdObject* s, const AdArgs& a) { HandleRewardBasedVideoStarted(s, a); });
  rv.AddRewardedHandler(this,
                        [this](sdk::AdObject* s, const AdRewardArgs& a) { HandleRewardBasedVideoRewarded(s, a); });
  rv.AddClosedHandler(this, [this](sdk::AdObject* s, const AdArgs& a) { HandleRewardBasedVideoClosed(s, a); });
  rv.AddLeftApplicationHandler(
      this, [this](sdk::AdObject* s, const AdArgs& a) { HandleRewardBasedVideoLeftApplication(s, a); });
}

void AdManager::OnDestroy() {
  // No SDK callback may reach this component once it is gone; removal waits for one in flight.
  if (_rewardBasedVideoAd) _rewardBasedVideoAd->RemoveHandlers(this);
  // The current banner and the views that RequestBanner set aside are all destroyed here; the
  // older ones have no other place where they are released.
  if (_bannerView) _bannerView->Destroy();
  for (auto& v : _olderBannerViews) v->Destroy();
  if (auto ad = interstitialAd()) ad->RemoveHandlers(this);
}

// Copies the shared pointer under the lock, so the caller's ad stays alive even if the member is
// reset meanwhile. Callers work on the copy with the lock already released.
std::shared_ptr<sdk::InterstitialAd> AdManager::interstitialAd() const {
  std::lock_guard lock(_interstitialLock);
  return _interstitialAd;
}

// --- time and the load gate

int64_t AdManager::GetTimeStamp(bool inSeconds) {
  int64_t ms = engine::WallClock::NowUtcMillis();
  if (!inSeconds) return ms;
  int64_t q = ms / 1000, r = ms % 1000;
  // Division truncates toward zero, so a time before the epoch leaves a negative remainder. This
  // shifts it to a floor: -1500 ms starts as -1 and -500, becomes -2 and 500, and stays at -2
  // because that is even.
  if (r < 0) {
    r += 1000;
    --q;
  }
  if (r > 500 || (r == 500 && (q & 1) != 0)) ++q;
  return q;
}

// Decides whether a request may go ahead while an earlier load is pending. The count was raised
// when that load began, so it is 1 during the very first load, which gets its own timeout. The
// limit itself already counts as timed out: now equal to loadingTime + timeout is no longer
// refused.
AdManager::Gate AdManager::loadGate(bool loading, int64_t loadingTime, int32_t requestCount, int64_t now) {
  if (!loading) return Gate::Open;
  int64_t timeout = requestCount <= 1 ? ADS_FIRST_LOADING_TIMEOUT : ADS_LOADING_TIMEOUT;
  return now < loadingTime + timeout ? Gate::Refused : Gate::TimedOut;
}

// Both times are in milliseconds and the log line shows seconds: a difference of 12345 prints as
// 12.345.
void AdManager::printTimeout(const char* operation, int64_t now, int64_t loadingTime) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", double(float(now - loadingTime) / 1000.0f));
  GameLog::Info(std::string("[ZVXAdmob] <") + operation + "> Timeout : " + buf + " s.", GameLog::OffScreen);
}

std::optional<std::string> AdManager::rewardedAdapter() const {
  return _rewardBasedVideoAd ? _rewardBasedVideoAd->MediationAdapterClassName() : std::nullopt;
}

// Queues an event for its listeners instead of calling them from inside the SDK callback. Without
// listeners or without a queue the event is dropped. Loads and failures use priority 0, opens 1
// and rewards 2; a close uses 3 for the rewarded video and 2 for the banner and the interstitial.
void AdManager::post(const AdEvent& event, EventArgs args, int32_t priority) {
  if (event.empty() || !callQueue) return;
  callQueue->Post(std::make_shared<QueuedCall>(event, std::move(args), priority));
}

// --- banner

bool AdManager::RequestBanner(BannerSize size, BannerPosition position, bool) {
  ensureStarted();
  int64_t now = GetTimeStamp(false);
  if (_bannerAdLoading) {
    int64_t since = _bannerAdLoadingTime;
    if (loadGate(true, since, _bannerAdRequestCount, now) == Gate::Refused) return false;
    if (_bannerView) {
      printTimeout("RequestBanner", now, since);
      _bannerView->Destroy();
      _bannerView.reset();
    }
  }
  // Set before Load, because the loaded and failed handlers clear this flag. Were it set
  // afterwards, a callback that came during Load would be overwritten and the next request refused
  // until the timeout.
  _bannerAdLoading = true;
  _bannerAdLoadingTime = now;
  ++_bannerAdRequestCount;
  // A view still held here is not waiting for a load, so it may be on screen. It is set aside
  // rather than dropped, which keeps it reachable for OnDestroy.
  if (_bannerView) _olderBannerViews.push_back(_bannerView);
  _bannerView = sdk::BannerView::Create(_units.bannerUnit, sdkSize(size), int(position));
  // The handlers go on before Load, so that even an immediate answer finds them.
  registerBannerHandlers(*_bannerView);
  _bannerView->Load(sdk::AdLoadRequest{});
  return true;
}

void AdManager::registerBannerHandlers(sdk::BannerView& v) {
  v.AddLoadedHandler(this, [this](sdk::AdObject* s, const AdArgs& a) { HandleOnBannerAdLoaded(s, a); });
  v.AddFailedToLoadHandler(this,
                           [this](sdk::AdObject* s, const AdFailedArgs& a) { HandleOnBannerAdFailedToLoad(s, a); });
  v.AddOpeningHandler(this, [this](sdk::AdObject* s, const AdArgs& a) { HandleOnBannerAdOpened(s, a); });
  v.AddClosedHandler(this, [this](sdk::AdObject* s, const AdArgs& a) { HandleOnBannerAdClosed(s, a); });
  v.AddLeftApplicationHandler(this,
                              [this](sdk::AdObject* s, const AdArgs& a) { HandleOnBannerAdLeavingApplication(s, a); });
}

void AdManager::ShowBannerView() {
  if (!_bannerView) return;
  ++_bannerAdShowRefCount;
  _bannerView->Show();
}

// Hides pair up with shows: after two shows, two hides go through and a third is ignored. Each
// hide that goes through hides the current view.
void AdManager::HideBannerView() {
  if (!_bannerView || _bannerAdShowRefCount <= 0) return;
  _bannerView->Hide();
  --_bannerAdShowRefCount;
}

// --- interstitial (no unit is configured: the request loads nothing)

bool AdManager::RequestInterstitialAd(bool) {
  int64_t now = GetTimeStamp(false);
  if (_interstitialAdLoading) {
    int64_t since = _interstitialAdLoadingTime;
    if (loadGate(true, since, _interstitialAdRequestCount, now) == Gate::Refused) return false;
    if (auto ad = interstitialAd()) {
      printTimeout("RequestInterstitialAd", now, since);
      // Destroy runs on the local copy, outside the lock; the lock then covers only the reset of
      // the member.
      ad->Destroy();
      std::lock_guard lock(_interstitialLock);
      _interstitialAd.reset();
    }
  } else if (auto ad = interstitialAd(); ad && ad->IsLoaded()) {
    ReportAd(ad->MediationAdapterClassName(), AdsType::Interstitial, AdsAction::ADS_LOADED, true, 0, false, 0, 0);
    return false;
  }
  [[maybe_unused]] sdk::AdLoadRequest request{};
  return true;
}

bool AdManager::IsInterstitialReady() const {
  auto ad = interstitialAd();
  return ad && ad->IsLoaded();
}

// --- rewarded video

bool AdManager::RequestRewardedVideoAd(bool) {
  ensureStarted();
  int64_t now = GetTimeStamp(false);
  if (_rewardBasedVideoAdLoading) {
    int64_t since = _rewardBasedVideoAdLoadingTime;
    if (loadGate(true, since, _rewardBasedVideoAdRequestCount, now) == Gate::Refused) {
      ReportAd(rewardedAdapter(), AdsType::RewardVideo, AdsAction::ADS_LOADING, true, 0, false, 0, 0);
      return false;
    }
    printTimeout("RequestRewardedVideoAd", now, since);
  }
  bool loaded = _rewardBasedVideoAd->IsLoaded();
  // A new load needs both conditions. The failed and closed handlers set the reset flag, so it
  // tells that the previous request has run its course, and the SDK must not be holding a loaded
  // video.
  if (_rewardBasedVideoAdReset && !loaded) {
    // State first: a fast SDK may call back before Load returns.
    _rewardBasedVideoAdReset = false;
    _rewardBasedVideoAdLoading = true;
    _rewardBasedVideoAdLoadingTime = now;
    _rewardBasedVideoAdLoadedTime = 0;
    ++_rewardBasedVideoAdRequestCount;
    _rewardBasedVideoAd->Load(sdk::AdLoadRequest{}, _units.rewardedVideoUnit);
    return true;
  }
  // With the flag set, this point is reached only because the SDK has a video, so the report says
  // loaded. With the flag clear, the last request has neither failed nor been closed yet.
  AdsAction action = _rewardBasedVideoAdReset ? AdsAction::ADS_LOADED : AdsAction::ADS_LOADING;
  ReportAd(rewardedAdapter(), AdsType::RewardVideo, action, true, 0, false, 0, 0);
  return false;
}

// Judges by the time that the loaded handler recorded. A new request, a failure and the opening of
// the video put it back to 0, which means that nothing is ready.
bool AdManager::IsRewardedVideoReady() {
  ensureStarted();
  bool loaded = _rewardBasedVideoAd->IsLoaded();
  int64_t t = _rewardBasedVideoAdLoadedTime;
  int64_t now = GetTimeStamp(false);
  // The SDK already has the video, but the loaded handler has not yet cleared the loading flag.
  // The answer stays false until that state has caught up.
  if (_rewardBasedVideoAdLoading && loaded) return false;
  if (t >= 1 && now < t + ADS_TIMEOUT) {
    GameLog::Info(
        "[ZVXAdmob] Test IsRewardedVideoReady : (" + boolText(loaded) + ") time : " + std::to_string(now - t) + " ms",
        GameLog::OffScreen);
    return true;
  }
  // Past ADS_TIMEOUT the recorded time is no longer enough alone; the SDK must also still hold the
  // video.
  if (loaded && t >= 1 && now > t + ADS_TIMEOUT) {
    GameLog::Info(
        "[ZVXAdmob] Test IsRewardedVideoReady : (" + boolText(loaded) + ") timeout " + std::to_string(now - t) + " ms",
        GameLog::OffScreen);
    return true;
  }
  return false;
}

// Plays the rewarded video if it is ready and otherwise falls back to the engine's own video ads.
// The attempt is reported before the check, so a failed one yields two reports: ADS_SHOW and then
// SHOW_FAIL. If the fallback has nothing either, the call ends without an event, and a caller that
// waits for a reward gets none.
void AdManager::ShowRewardedVideoAd() {
  ensureStarted();
  ReportAd(rewardedAdapter(), AdsType::RewardVideo, AdsAction::ADS_SHOW, true, 0, false, 0, 0);
  if (IsRewardedVideoReady()) {
    _rewardBasedVideoAd->Show();
    return;
  }
  // The last argument tells the two failures apart: 1 while a load is still running, 2 when none
  // is.
  ReportAd(rewardedAdapter(), AdsType::RewardVideo, AdsAction::SHOW_FAIL, true, 0, NoAdsFlag(), 0,
           _rewardBasedVideoAdLoading ? 1 : 2);
  if (!sdk::EngineVideoAds::IsReady(sdk::EngineVideoAds::kRewardedPlacement)) return;
  sdk::ShowOptions options;
  engine::Weak<AdManager> self(this);  // the video may outlive the manager
  options.resultCallbacks.push_back([self](sdk::ShowResult r) {
    if (AdManager* m = self.get()) m->OnEngineVideoCallback(r);
  });
  sdk::EngineVideoAds::Show(sdk::EngineVideoAds::kRewardedPlacement, std::move(options));
}

// Only a video watched to its end pays out; other results post nothing. The reward goes out
// through the same event as the SDK's, with "Retrive" as its type and an amount of 1, so listeners
// need no separate path for the fallback.
void AdManager::OnEngineVideoCallback(sdk::ShowResult showResult) {
  if (showResult != sdk::ShowResult::Finished || OnRewardBasedVideoAdRewarded.empty()) return;
  post(OnRewardBasedVideoAdRewarded, EventArgs(std::nullopt, RewardData{{"Retrive", 1.0}}), 2);
}

// --- SDK callbacks: state, log line, event, report

void AdManager::HandleRewardBasedVideoLoaded(AdSender* sender, const AdArgs&) {
  int32_t ok = ++_rewardBasedVideoAdLoadedCount;
  int32_t fail = _rewardBasedVideoAdFailedCount;
  _rewardBasedVideoAdLoading = false;
  _rewardBasedVideoAdLoadedTime = GetTimeStamp(false);
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleRewardBasedVideoLoaded> , load (fail: " + std::to_string(fail) +
                    ", ok:" + std::to_string(ok) + "), adapter name: " + a.value_or(""),
                GameLog::OffScreen);
  post(OnRewardBasedVideoAdLoaded, EventArgs(std::nullopt, {}), 0);
  ReportAd(a, AdsType::RewardVideo, AdsAction::ADS_REQ_OK, true, 0, NoAdsFlag(), TickCount(), 0);
}

// Frees the slot by setting the reset flag and clearing the loading flag and time. No retry starts
// here; the next attempt is up to whoever calls RequestRewardedVideoAd.
void AdManager::HandleRewardBasedVideoFailedToLoad(AdSender* sender, const AdFailedArgs& args) {
  int32_t fail = ++_rewardBasedVideoAdFailedCount;
  int32_t ok = _rewardBasedVideoAdLoadedCount;
  _rewardBasedVideoAdReset = true;
  _rewardBasedVideoAdLoading = false;
  _rewardBasedVideoAdLoadedTime = 0;
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleRewardBasedVideoFailedToLoad> , load (fail: " + std::to_string(fail) +
                    ", ok:" + std::to_string(ok) + "), message: " + args.message + ", adapter name: " + a.value_or(""),
                GameLog::OffScreen);
  post(OnRewardBasedVideoAdFailed, EventArgs(args.message, {}), 0);
  ReportAd(a, AdsType::RewardVideo, AdsAction::ADS_REQ_FAIL, true, ToErrorCode(args.message), NoAdsFlag(), TickCount(),
           0);
}

void AdManager::HandleRewardBasedVideoOpened(AdSender* sender, const AdArgs&) {
  // An opened video is spent: from here on IsRewardedVideoReady says no. The reset flag waits for
  // the close, so no new load can begin while the video plays.
  _rewardBasedVideoAdLoadedTime = 0;
  GameLog::Info("[ZVXAdmob] <HandleRewardBasedVideoOpened> , adapter name: " + adapterOf(sender).value_or(""),
                GameLog::OffScreen);
  post(OnRewardBasedVideoAdOpened, EventArgs(std::nullopt, {}), 1);
}

void AdManager::HandleRewardBasedVideoStarted(AdSender* sender, const AdArgs&) {
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleRewardBasedVideoStarted> , adapter name: " + a.value_or(""), GameLog::OffScreen);
  ReportAd(a, AdsType::RewardVideo, AdsAction::PLAY_START, true, 0, false, 0, 0);
}

void AdManager::HandleRewardBasedVideoRewarded(AdSender* sender, const AdRewardArgs& args) {
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleRewardBasedVideoRewarded> , Amount :" + amountText(args.amount) +
                    ", Type :" + args.type + ", adapter name: " + a.value_or(""),
                GameLog::OffScreen);
  // The reward travels as a single pair of type and amount, in the form that OnEngineVideoCallback
  // uses too.
  post(OnRewardBasedVideoAdRewarded, EventArgs(std::nullopt, RewardData{{args.type, args.amount}}), 2);
  ReportAd(a, AdsType::RewardVideo, AdsAction::PLAY_OK, true, 0, false, 0, 0);
}

void AdManager::HandleRewardBasedVideoClosed(AdSender* sender, const AdArgs&) {
  // Set before the event is posted, so a listener that answers the close with a new request finds
  // the slot free.
  _rewardBasedVideoAdReset = true;
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleRewardBasedVideoClosed> , adapter name: " + a.value_or(""), GameLog::OffScreen);
  post(OnRewardBasedVideoAdClosed, EventArgs(std::nullopt, {}), 3);
  ReportAd(a, AdsType::RewardVideo, AdsAction::CLOSE, true, 0, false, 0, 0);
}

// Leaving for another application is reported as a click. No event is posted, so the game's
// listeners do not hear of it.
void AdManager::HandleRewardBasedVideoLeftApplication(AdSender* sender, const AdArgs&) {
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleRewardBasedVideoLeftApplication> , adapter name: " + a.value_or(""),
                GameLog::OffScreen);
  ReportAd(a, AdsType::RewardVideo, AdsAction::CLICK, true, 0, false, 0, 0);
}

// The banner handlers log and, except for leaving the application, post an event, but unlike those
// of the other two kinds they send no report. Clearing the loading flag lets the next
// RequestBanner pass without waiting for the timeout.
void AdManager::HandleOnBannerAdLoaded(AdSender* sender, const AdArgs&) {
  int32_t ok = ++_bannerAdLoadedCount;
  int32_t fail = _bannerAdFailedCount;
  _bannerAdLoading = false;
  GameLog::Info("[ZVXAdmob] <HandleBannerAdLoaded> , load (fail: " + std::to_string(fail) +
                    ", ok:" + std::to_string(ok) + "), adapter name: " + adapterOf(sender).value_or(""),
                GameLog::OffScreen);
  post(OnBannerAdLoaded, EventArgs(std::nullopt, {}), 0);
}

void AdManager::HandleOnBannerAdFailedToLoad(AdSender* sender, const AdFailedArgs& args) {
  int32_t fail = ++_bannerAdFailedCount;
  int32_t ok = _bannerAdLoadedCount;
  _bannerAdLoading = false;
  GameLog::Info("[ZVXAdmob] <HandleBannerFailedToReceiveAd> , load (fail: " + std::to_string(fail) +
                    ", ok:" + std::to_string(ok) + "), message: " + args.message +
                    ", adapter name: " + adapterOf(sender).value_or(""),
                GameLog::OffScreen);
  post(OnBannerAdFailed, EventArgs(args.message, {}), 0);
}

void AdManager::HandleOnBannerAdOpened(AdSender* sender, const AdArgs&) {
  GameLog::Info("[ZVXAdmob] <HandleBannerAdOpened>  , adapter name: " + adapterOf(sender).value_or(""),
                GameLog::OffScreen);
  post(OnBannerAdOpened, EventArgs(std::nullopt, {}), 1);
}

void AdManager::HandleOnBannerAdClosed(AdSender* sender, const AdArgs&) {
  GameLog::Info("[ZVXAdmob] <HandleBannerAdClosed> , adapter name: " + adapterOf(sender).value_or(""),
                GameLog::OffScreen);
  post(OnBannerAdClosed, EventArgs(std::nullopt, {}), 2);
}

void AdManager::HandleOnBannerAdLeavingApplication(AdSender* sender, const AdArgs&) {
  GameLog::Info("[ZVXAdmob] <HandleBannerAdLeavingApplication> , adapter name: " + adapterOf(sender).value_or(""),
                GameLog::OffScreen);
}

void AdManager::HandleOnAdLoaded(AdSender* sender, const AdArgs&) {
  int32_t ok = ++_interstitialAdLoadedCount;
  int32_t fail = _interstitialAdFailedCount;
  _interstitialAdLoading = false;
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleAdLoaded> , load (fail: " + std::to_string(fail) + ", ok:" + std::to_string(ok) +
                    "), adapter name: " + a.value_or(""),
                GameLog::OffScreen);
  post(OnInterstitialAdLoaded, EventArgs(std::nullopt, {}), 0);
  ReportAd(a, AdsType::Interstitial, AdsAction::ADS_REQ_OK, true, 0, NoAdsFlag(), TickCount(), 0);
}

// Counts the failure, clears the loading flag and passes the SDK's message on twice: as text to
// the listeners, and as a code from ToErrorCode in the report.
void AdManager::HandleOnAdFailedToLoad(AdSender* sender, const AdFailedArgs& args) {
  int32_t fail = ++_interstitialAdFailedCount;
  int32_t ok = _interstitialAdLoadedCount;
  _interstitialAdLoading = false;
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleFailedToReceiveAd> , load (fail: " + std::to_string(fail) +
                    ", ok:" + std::to_string(ok) + "), message: " + args.message + ", adapter name: " + a.value_or(""),
                GameLog::OffScreen);
  post(OnInterstitialAdFailed, EventArgs(args.message, {}), 0);
  ReportAd(a, AdsType::Interstitial, AdsAction::ADS_REQ_FAIL, true, ToErrorCode(args.message), NoAdsFlag(), TickCount(),
           0);
}

void AdManager::HandleOnAdOpened(AdSender* sender, const AdArgs&) {
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleAdOpened>  , adapter name: " + a.value_or(""), GameLog::OffScreen);
  post(OnInterstitialAdOpened, EventArgs(std::nullopt, {}), 1);
  ReportAd(a, AdsType::Interstitial, AdsAction::OK, true, 0, false, 0, 0);
}

void AdManager::HandleOnAdClosed(AdSender* sender, const AdArgs&) {
  // Read before the ad is destroyed below, since the log line and the report still need the name.
  auto a = adapterOf(sender);
  // The closed interstitial is spent; the reference stays until the next request replaces it.
  if (auto* ad = dynamic_cast<sdk::InterstitialAd*>(sender)) ad->Destroy();
  GameLog::Info("[ZVXAdmob] <HandleAdClosed> , adapter name: " + a.value_or(""), GameLog::OffScreen);
  post(OnInterstitialAdClosed, EventArgs(std::nullopt, {}), 2);
  ReportAd(a, AdsType::Interstitial, AdsAction::CLOSE, true, 0, false, 0, 0);
}

void AdManager::HandleOnAdLeavingApplication(AdSender* sender, const AdArgs&) {
  auto a = adapterOf(sender);
  GameLog::Info("[ZVXAdmob] <HandleAdLeavingApplication> , adapter name: " + a.value_or(""), GameLog::OffScreen);
  ReportAd(a, AdsType::Interstitial, AdsAction::CLICK, true, 0, false, 0, 0);
}

// Ignores its sender and names the adapter of the shared rewarded video instead; the name is empty
// if ensureStarted has not run yet.
void AdManager::HandleMediationTestSuiteDismissed(AdSender*, const AdArgs&) {
  GameLog::Info("[ZVXAdmob] <HandleMediationTestSuiteDismissed> , adapter name: " + rewardedAdapter().value_or(""),
                GameLog::OffScreen);
}
