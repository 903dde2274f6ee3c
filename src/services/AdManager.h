// The game's gateway to the ad SDK: loads on request, decides when a rewarded video counts as
// ready, shows it (or the engine's own video as a fallback) and republishes the SDK's callbacks
// as thirteen events. Callbacks arrive on the SDK's thread, so they only update the state below
// and post the events into this component's main-thread queue.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "diagnostics/Event.h"
#include "diagnostics/QueueOwner.h"
#include "platform/Component.h"
#include "platform/services/AdSdk.h"
#include "platform/services/EngineVideoAds.h"
#include "platform/services/JavaBridge.h"
#include "services/AdUnits.h"

class AdManager : public QueueOwner {
 public:
  // Milliseconds.
  static constexpr int64_t ADS_TIMEOUT = 20000;                // ready after a load, whatever the SDK says
  static constexpr int64_t ADS_LOADING_TIMEOUT = 5000;         // a later load may stay in flight this long
  static constexpr int64_t ADS_FIRST_LOADING_TIMEOUT = 60000;  // the first load of a format

  enum class ErrorCode : int32_t { Unknown = 0, NoFill = 1, NetworkError = 2, InternalError = 3 };
  enum class AdsType : int32_t {
    Normal = 0,
    Interstitial = 1,
    Reserve1 = 2,
    Reserve2 = 3,
    Reserve3 = 4,
    RewardVideo = 5,
    Banner = 6
  };
  enum class AdsAction : int32_t {
    Normal = 0,
    OK = 1,
    CLICK = 2,
    PLAY_START = 3,
    PLAY_OK = 4,
    PLAY_FAIL = 5,
    HIDE_BUTTON = 6,
    CLOSE = 7,
    REQUEST = 8,
    LOADED = 9,
    SHOW_FAIL = 10,
    SHOW_BUTTON = 11,
    ADS_REQ = 101,
    ADS_SHOW = 102,
    ADS_REQ_OK = 103,
    ADS_REQ_FAIL = 104,
    ADS_LOADED = 105,
    ADS_LOADING = 106,
  };
  enum class BannerSize : int32_t { Normal = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };
  enum class BannerPosition : int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
  };

  using AdEvent = Event<EventArgs>;
  // Reward payloads: reward type → amount.
  using RewardData = std::map<std::string, double>;

  // Subscribing and unsubscribing are safe from any thread.
  AdEvent OnBannerAdLoaded, OnBannerAdFailed, OnBannerAdClosed, OnBannerAdOpened;
  AdEvent OnInterstitialAdLoaded, OnInterstitialAdFailed, OnInterstitialAdClosed, OnInterstitialAdOpened;
  AdEvent OnRewardBasedVideoAdLoaded, OnRewardBasedVideoAdFailed, OnRewardBasedVideoAdClosed,
      OnRewardBasedVideoAdOpened, OnRewardBasedVideoAdRewarded;

  AdManager() = default;
  // A copy starts fresh: SDK objects and counters belong to one instance.
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<AdManager>(); }

  // The scene object the manager is made on.
  static constexpr const char* kHolderName = "AdmobUtil";

  // Created at most once per process; none when creation failed or the manager was lost.
  static AdManager* Instance();
  // The manager when one is made; never makes one (also once the game is gone).
  static AdManager* Existing();
  static AdManager* NewAndInitialize();

  bool RequestBanner(BannerSize size, BannerPosition position, bool test);
  void ShowBannerView();
  void HideBannerView();
  bool RequestInterstitialAd(bool test);
  bool IsInterstitialReady() const;
  bool RequestRewardedVideoAd(bool test);
  bool IsRewardedVideoReady();
  void ShowRewardedVideoAd();
  void OnEngineVideoCallback(engine::services::ShowResult showResult);
  // UTC time since 1970 in milliseconds, or in seconds rounded half to even.
  static int64_t GetTimeStamp(bool inSeconds);
  std::shared_ptr<engine::services::InterstitialAd> interstitialAd() const;
  engine::services::RewardedVideoAd* rewardBasedVideoAd() const { return _rewardBasedVideoAd; }

  // --- SDK callbacks; they run on the SDK's thread.
  using AdArgs = engine::services::AdArgs;
  using AdFailedArgs = engine::services::AdFailedArgs;
  using AdRewardArgs = engine::services::AdRewardArgs;
  using AdSender = engine::services::AdObject;
  void HandleRewardBasedVideoLoaded(AdSender* sender, const AdArgs& args);
  void HandleRewardBasedVideoFailedToLoad(AdSender* sender, const AdFailedArgs& args);
  void HandleRewardBasedVideoOpened(AdSender* sender, const AdArgs& args);
  void HandleRewardBasedVideoStarted(AdSender* sender, const AdArgs& args);
  void HandleRewardBasedVideoRewarded(AdSender* sender, const AdRewardArgs& args);
  void HandleRewardBasedVideoClosed(AdSender* sender, const AdArgs& args);
  void HandleRewardBasedVideoLeftApplication(AdSender* sender, const AdArgs& args);
  void HandleOnBannerAdLoaded(AdSender* sender, const AdArgs& args);
  void HandleOnBannerAdFailedToLoad(AdSender* sender, const AdFailedArgs& args);
  void HandleOnBannerAdOpened(AdSender* sender, const AdArgs& args);
  void HandleOnBannerAdClosed(AdSender* sender, const AdArgs& args);
  void HandleOnBannerAdLeavingApplication(AdSender* sender, const AdArgs& args);
  void HandleOnAdLoaded(AdSender* sender, const AdArgs& args);
  void HandleOnAdFailedToLoad(AdSender* sender, const AdFailedArgs& args);
  void HandleOnAdOpened(AdSender* sender, const AdArgs& args);
  void HandleOnAdClosed(AdSender* sender, const AdArgs& args);
  void HandleOnAdLeavingApplication(AdSender* sender, const AdArgs& args);
  void HandleMediationTestSuiteDismissed(AdSender* sender, const AdArgs& args);

  // --- ad reports of the table "zorvexsdk_ads" (AdReports.cpp)
  using ReportValue = std::variant<int64_t, int32_t, uint8_t, std::string>;
  using ReportPairs = std::vector<std::pair<std::string, ReportValue>>;
  static void ReportAd(const std::optional<std::string>& adapterName, AdsType scene, AdsAction action, bool commercial,
                       int failure, bool removeAds, int64_t startTime, uint8_t failFlag);
  static void ReportAdData(const std::optional<std::string>& adapterName, AdsType scene, AdsAction action, int adSource,
                           bool commercial, int failure, bool removeAds, int64_t startTime, uint8_t failFlag,
                           const std::string& attachData);
  static ReportPairs BuildReport(const std::optional<std::string>& adapterName, AdsType scene, AdsAction action,
                                 int adSource, bool commercial, int failure, bool removeAds, int64_t startTime,
                                 uint8_t failFlag, const std::string& attachData);
  static std::string SerializeReport(const ReportPairs& pairs);
  static void ReportTable(const std::string& tableName, const ReportPairs& reportDict);
  // Where finished reports go. Nothing is sent, stored or logged.
  static void ReportData(const std::string& tableName, const std::string& data);
  // Lets a test see what reaches ReportData; pass {} to stop.
  using ReportObserver = std::function<void(const std::string& tableName, const std::string& data)>;
  static void ObserveReports(ReportObserver observer);
  static int AdSourceOf(const std::optional<std::string>& adapterName);
  static int ToErrorCode(const std::optional<std::string>& message);
  // The device's millisecond tick count since boot, 32-bit and wrapping.
  static int32_t TickCount();
  // The profile's no-ads purchase, read from the store so the SDK's thread can ask too.
  static bool NoAdsFlag();

  // --- lifecycle
  void Awake() override;
  // Replaces the queue base's first-frame step, so the queue keeps its creating thread as owner.
  void Start() override;
  void OnDestroy() override;

  // --- per-format state; shared with the SDK's thread, each field written whole.
  std::shared_ptr<engine::services::BannerView> _bannerView;          // main thread only
  std::shared_ptr<engine::services::InterstitialAd> _interstitialAd;  // under _interstitialLock
  engine::services::RewardedVideoAd* _rewardBasedVideoAd = nullptr;

  std::atomic<bool> _bannerAdLoading{false}, _interstitialAdLoading{false}, _rewardBasedVideoAdLoading{false};
  std::atomic<int64_t> _bannerAdLoadingTime{0}, _interstitialAdLoadingTime{0}, _rewardBasedVideoAdLoadingTime{0};
  std::atomic<int32_t> _bannerAdRequestCount{0}, _interstitialAdRequestCount{0}, _rewardBasedVideoAdRequestCount{0};
  std::atomic<int32_t> _bannerAdLoadedCount{0}, _interstitialAdLoadedCount{0}, _rewardBasedVideoAdLoadedCount{0};
  std::atomic<int32_t> _bannerAdFailedCount{0}, _interstitialAdFailedCount{0}, _rewardBasedVideoAdFailedCount{0};
  std::atomic<int32_t> _bannerAdShowRefCount{0};
  std::atomic<bool> _rewardBasedVideoAdReset{true};
  std::atomic<int64_t> _rewardBasedVideoAdLoadedTime{0};

  std::shared_ptr<engine::services::JavaObject> _reportUtils;
  AdUnits _units;

 private:
  enum class Gate { Open, Refused, TimedOut };
  static Gate loadGate(bool loading, int64_t loadingTime, int32_t requestCount, int64_t now);
  static void printTimeout(const char* operation, int64_t now, int64_t loadingTime);
  // Runs the first-frame step early when the game asks for ads before it, so no load starts
  // before the SDK is initialised and the callbacks are registered.
  void ensureStarted();
  void post(const AdEvent& event, EventArgs args, int32_t priority);
  void registerBannerHandlers(engine::services::BannerView& view);
  std::optional<std::string> rewardedAdapter() const;

  mutable std::mutex _interstitialLock;
  bool _started = false;
  // Earlier banner views are left as they are when a new one is requested.
  std::vector<std::shared_ptr<engine::services::BannerView>> _olderBannerViews;
};
