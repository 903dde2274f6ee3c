/*
 * Checks the ad manager's rules on when a video may load, when it counts as ready and what is paid
 * and reported when it is shown, along with banners, interstitials and how the single manager
 * comes to exist. Time limits are tested by setting the wall clock by hand, and videos by stepping
 * frames through their one second. Many calls return the same false for different reasons, so the
 * filed actions, the log and the manager's counters tell which path was taken.
 */
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "platform/Prefs.h"
#include "platform/services/EngineVideoAds.h"
#include "services/AdManagerStarter.h"
#include "services/AdTemplates.h"

namespace {
class AdManagerTest : public AdFixture {
 protected:
  // Takes an absolute time, not a step forward, so callers add their offset to a time they saved.
  void ClockAt(int64_t ms) { engine::WallClock::SetUtcMillis(ms); }
};
}  // namespace

TEST_F(AdManagerTest, LoadGateRefusesUntilTheTimeoutToTheMillisecond) {
  Settings([](ads::AdServiceSettings& s) { s.loadDelaySeconds = 1000; });  // the SDK never answers
  AdManager* m = Started();
  const int64_t t0 = AdManager::GetTimeStamp(false);
  ASSERT_TRUE(m->RequestRewardedVideoAd(false));
  // Holds because t0 was read just before the request with no clock change between; the limits
  // below count from this moment.
  EXPECT_EQ(m->_rewardBasedVideoAdLoadingTime, t0);
  EXPECT_EQ(m->_rewardBasedVideoAdRequestCount, 1);

  // The first load may stay in flight 60 s.
  for (int64_t after : {1, 59'999}) {
    ClockAt(t0 + after);
    EXPECT_FALSE(m->RequestRewardedVideoAd(false)) << after;
  }
  EXPECT_EQ(CountLog("Timeout"), 0u);
  ClockAt(t0 + 60'000);
  EXPECT_FALSE(m->RequestRewardedVideoAd(false)) << "let through, but no new load without a callback";
  // The result is false on both sides of the limit, so this log line is what shows that the gate
  // opened at exactly 60,000 ms and not at 59,999.
  EXPECT_EQ(CountLog("[ZVXAdmob] <RequestRewardedVideoAd> Timeout : 60.000 s."), 1u);
  ClockAt(t0 + 61'500);
  EXPECT_FALSE(m->RequestRewardedVideoAd(false));
  // The wait is measured from the start of the load, not from the last attempt, which would give
  // 1.500 s here.
  EXPECT_EQ(CountLog("[ZVXAdmob] <RequestRewardedVideoAd> Timeout : 61.500 s."), 1u);
  EXPECT_EQ(m->_rewardBasedVideoAdRequestCount, 1);
  EXPECT_TRUE(m->_rewardBasedVideoAdLoading);
  // One report for each refused request, at +1, +59,999, +60,000 and +61,500 ms; the accepted one
  // filed nothing.
  EXPECT_EQ(Actions(), std::vector<int>(4, A(Action::ADS_LOADING)));

  // A failure lets the next load start; from the second load on the gate opens after 5 s.
  m->HandleRewardBasedVideoFailedToLoad(nullptr, {"no fill"});
  // The new wait counts from t1. Counted from t0, the request at t1 + 4,999 would already be
  // 74.999 s old and pass the gate.
  const int64_t t1 = t0 + 70'000;
  ClockAt(t1);
  ASSERT_TRUE(m->RequestRewardedVideoAd(false));
  EXPECT_EQ(m->_rewardBasedVideoAdRequestCount, 2);
  ClockAt(t1 + 4'999);
  EXPECT_FALSE(m->RequestRewardedVideoAd(false));
  EXPECT_EQ(CountLog("Timeout : 4.999"), 0u);
  ClockAt(t1 + 5'000);
  EXPECT_FALSE(m->RequestRewardedVideoAd(false));
  EXPECT_EQ(CountLog("[ZVXAdmob] <RequestRewardedVideoAd> Timeout : 5.000 s."), 1u);
}

TEST_F(AdManagerTest, ALoadedVideoIsNotLoadedAgainAndAnotherRequestReportsWhy) {
  AdManager* m = Started();
  ASSERT_TRUE(m->RequestRewardedVideoAd(false));
  Settle();
  ASSERT_TRUE(m->_rewardBasedVideoAd->IsLoaded());
  ClearReports();
  EXPECT_FALSE(m->RequestRewardedVideoAd(false));  // reset is still false after a load
  // Without a reset the request reports ADS_LOADING even though the SDK already has the video.
  EXPECT_EQ(Actions(), (std::vector<int>{A(Action::ADS_LOADING)}));
  // A closed video resets; with the SDK still holding an ad the request reports it loaded.
  m->HandleRewardBasedVideoClosed(nullptr, {});
  ClearReports();
  EXPECT_FALSE(m->RequestRewardedVideoAd(false));
  EXPECT_EQ(Actions(), (std::vector<int>{A(Action::ADS_LOADED)}));
  // The counter goes up when a load starts, so the two refused requests left it at 1.
  EXPECT_EQ(m->_rewardBasedVideoAdRequestCount, 1);
}

TEST_F(AdManagerTest, ReadinessFollowsTheTwentySecondRuleToTheMillisecond) {
  AdManager* m = Started();
  struct Case {
    int64_t after;
    bool want;
  };
  // The SDK holds nothing: ready only inside the 20 s.
  m->HandleRewardBasedVideoLoaded(nullptr, {});
  // The handler was called by hand, which stamps the loaded time while the SDK has no video, so
  // the clock alone decides the cases below.
  int64_t t = m->_rewardBasedVideoAdLoadedTime;
  for (const Case& c : {Case{0, true}, Case{19'999, true}, Case{20'000, false}, Case{20'001, false}}) {
    ClockAt(t + c.after);
    EXPECT_EQ(m->IsRewardedVideoReady(), c.want) << "SDK holds nothing, +" << c.after;
  }
  // The word in brackets is not the answer of the call: at 19,999 ms it returned true, while the
  // log says False for the empty SDK.
  EXPECT_EQ(CountLog("[ZVXAdmob] Test IsRewardedVideoReady : (False) time : 19999 ms"), 1u);

  // The SDK holds a video: after the 20 s it stays ready, except at exactly 20 000 ms.
  ASSERT_TRUE(m->RequestRewardedVideoAd(false));
  Settle();
  ASSERT_TRUE(m->_rewardBasedVideoAd->IsLoaded());
  // The real load stamped a new time, so the offsets need this new base.
  t = m->_rewardBasedVideoAdLoadedTime;
  for (const Case& c : {Case{19'999, true}, Case{20'000, false}, Case{20'001, true}, Case{3'600'000, true}}) {
    ClockAt(t + c.after);
    EXPECT_EQ(m->IsRewardedVideoReady(), c.want) << "SDK holds a video, +" << c.after;
  }
  EXPECT_EQ(CountLog("[ZVXAdmob] Test IsRewardedVideoReady : (True) timeout 20001 ms"), 1u);

  // Opening the video ends readiness at once.
  m->ShowRewardedVideoAd();
  Settle();
  // No frame has run since the show, so clearing the time does not wait for the queued event.
  EXPECT_EQ(m->_rewardBasedVideoAdLoadedTime, 0);
  EXPECT_FALSE(m->IsRewardedVideoReady());
}

TEST_F(AdManagerTest, WithNothingReadyTheEngineVideoPaysOnlyWhenWatchedToTheEnd) {
  AdManager* m = Started();
  std::vector<AdManager::RewardData> rewards;
  m->OnRewardBasedVideoAdRewarded.Add("OnRewarded", [&](void*, const EventArgs& a) {
    rewards.push_back(std::any_cast<AdManager::RewardData>(a.Data));
  });
  struct Case {
    const char* name;
    bool engineReady;
    bool closeEarly;
    size_t rewards;
  } cases[] = {{"finished", true, false, 1}, {"skipped", true, true, 0}, {"not ready", false, false, 0}};
  for (const Case& c : cases) {
    rewards.clear();
    ClearReports();
    const bool ready = c.engineReady;
    // Settings() takes a plain function pointer, which a lambda capturing ready cannot become, so
    // the change is written out here.
    auto s = ads::AdSettings::Get();
    s.engineVideoReady = ready;
    ads::AdSettings::Set(s);
    m->ShowRewardedVideoAd();
    // The same two reports are filed in all three cases, even when the engine video starts in
    // place of the missing one.
    EXPECT_EQ(Actions(), (std::vector<int>{A(Action::ADS_SHOW), A(Action::SHOW_FAIL)})) << c.name;
    EXPECT_EQ(ads::AdServices::Covering().source, ready ? "engine-video" : "") << c.name;
    if (c.closeEarly) {
      // Ten frames are well short of the one-second video, so this close is an early one.
      Step(10);
      EXPECT_TRUE(ads::AdServices::Close());
    }
    Step(70);  // longer than the 1 s video
    EXPECT_FALSE(ads::AdServices::Covering().showing);
    ASSERT_EQ(rewards.size(), c.rewards) << c.name;
    if (c.rewards) {
      // The engine video pays its own reward, not the 10 coins set up for the SDK's videos. The
      // key is compared exactly as spelled.
      EXPECT_EQ(rewards[0], (AdManager::RewardData{{"Retrive", 1.0}}));
    }
  }
}

TEST_F(AdManagerTest, AShowWithNothingReadyReportsTheLoadStateAndTheNoAdsFlag) {
  Settings([](ads::AdServiceSettings& s) {
    s.loadDelaySeconds = 1000;
    // Keeps the engine video from starting, so both shows find nothing at all to play.
    s.engineVideoReady = false;
  });
  AdManager* m = Started();
  m->ShowRewardedVideoAd();
  ASSERT_TRUE(m->RequestRewardedVideoAd(false));
  engine::Prefs::SetInt("NoAds", 1);
  m->ShowRewardedVideoAd();
  auto r = Reports();
  // Two reports for each show and none for the accepted request, so r[1] and r[3] are the second
  // reports of the two shows. Between them reserve2 goes from 2, with no load started, to 1, with
  // one in flight, and remove_ads follows the preference.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_NE(r[1].find("&action=10&ad_source=0&commercial=1&failure=0&remove_ads=0&reserve1=0&reserve2=2&"),
            std::string::npos)
      << r[1];
  EXPECT_NE(r[3].find("&action=10&ad_source=0&commercial=1&failure=0&remove_ads=1&reserve1=0&reserve2=1&"),
            std::string::npos)
      << r[3];
}

TEST_F(AdManagerTest, BannerShowCountAndHide) {
  Settings([](ads::AdServiceSettings& s) { s.loadDelaySeconds = 1000; });
  AdManager* m = Started();
  ASSERT_TRUE(m->RequestBanner(AdManager::BannerSize::SmartBanner, AdManager::BannerPosition::Bottom, false));
  EXPECT_FALSE(m->RequestBanner(AdManager::BannerSize::Normal, AdManager::BannerPosition::Top, false))
      << "a banner load is in flight";
  ASSERT_TRUE(m->_bannerView);
  // The refused request asked for the Normal size, so this also shows that it left the first view
  // alone.
  EXPECT_EQ(m->_bannerView->size(), ads::AdSize::Smart);
  EXPECT_EQ(m->_bannerView->unitId(), "ca-app-pub-3940256099942544/6300978111");

  m->HideBannerView();
  // A hide with nothing shown stops at 0. Had it gone to -1, the two shows and one hide below
  // would end at 0 instead of 1.
  EXPECT_EQ(m->_bannerAdShowRefCount, 0);
  m->ShowBannerView();
  m->ShowBannerView();
  EXPECT_TRUE(ads::AdServices::Banner().bottom);
  m->HideBannerView();
  EXPECT_EQ(m->_bannerAdShowRefCount, 1);
  // One hide takes the banner off the screen although the count still stands at 1.
  EXPECT_FALSE(m->_bannerView->visible());
  EXPECT_FALSE(ads::AdServices::Banner().shown);
}

TEST_F(AdManagerTest, InterstitialRequestsLoadNothing) {
  AdManager* m = Started();
  // The request answers true without starting a load, so its result says nothing about readiness.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(m->RequestInterstitialAd(false));
  EXPECT_FALSE(m->IsInterstitialReady());
  EXPECT_FALSE(m->interstitialAd());
  EXPECT_EQ(m->_interstitialAdRequestCount, 0);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(AdManagerTest, OneManagerIsMadeOnAdmobUtilAndNeverRemadeOnceLost) {
  AdManager* m = AdManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(AdManager::Instance(), m);
  EXPECT_EQ(m->gameObject()->name, "AdmobUtil");
  EXPECT_TRUE(m->gameObject()->dontDestroyOnLoad());
  EXPECT_EQ(CountLog("[ZVXAdmob] New and initialize ZVXAdmobManager"), 1u);

  // A second manager stays unregistered and is not kept across loads.
  engine::GameObject* other = engine::World::Current().Create("Other");
  AdManager* second = other->AddComponent<AdManager>();
  EXPECT_EQ(AdManager::Instance(), m);
  EXPECT_FALSE(other->dontDestroyOnLoad());
  EXPECT_EQ(AdManager::NewAndInitialize(), m);

  engine::World::Current().DestroyImmediate(m->gameObject());
  // Asked twice to show that the first null does not lead to a new manager on the next call. The
  // second manager, still alive, does not take the place either.
  EXPECT_EQ(AdManager::Instance(), nullptr);
  EXPECT_EQ(AdManager::Instance(), nullptr);
  EXPECT_NE(second, nullptr);
}

TEST_F(AdManagerTest, TheDynamicSingletonCreatesTheManager) {
  RegisterAdTemplates();
  RegisterAdTemplates();  // once is enough
  AdManagerStarter* util = AdManagerStarter::SingletonAndCreate();
  ASSERT_NE(util, nullptr);
  EXPECT_EQ(util->gameObject()->parent()->name, "SingletonManager");
  ASSERT_NE(util->adManager.get(), nullptr);
  // Both ways in, through the starter and through Instance(), have to lead to the same manager.
  EXPECT_EQ(util->adManager.get(), AdManager::Instance());
  EXPECT_EQ(CountLog("[ZVXAdmobUtil] initialize Ended."), 1u);
  EXPECT_EQ(CountLog("New and initialize ZVXAdmobManager error."), 0u);
  EXPECT_EQ(AdManagerStarter::SingletonAndCreate(), util);
}

TEST_F(AdManagerTest, ARequestBeforeTheManagersFirstFrameIsNotLost) {
  // The screens start before the manager in the same frame and ask for a video at once.
  AdManager* m = AdManager::Instance();
  // Started() is left out on purpose, as it would run the first frame before this request.
  ASSERT_TRUE(m->RequestRewardedVideoAd(false));
  Settle();
  // The load was counted before any frame ran, so the callbacks were in place by the time of the
  // request.
  EXPECT_EQ(m->_rewardBasedVideoAdLoadedCount, 1);
  EXPECT_TRUE(m->IsRewardedVideoReady());
  Step(2);  // the manager's own first frame must not register its callbacks twice
  m->ShowRewardedVideoAd();
  Step(70);
  // Callbacks registered twice would make these counts 2.
  EXPECT_EQ(CountLog("<HandleRewardBasedVideoOpened>"), 1u);
  EXPECT_EQ(CountLog("<HandleRewardBasedVideoClosed>"), 1u);
}

TEST_F(AdManagerTest, TimeStampInSecondsRoundsHalfToEven) {
  struct Case {
    int64_t ms;
    int64_t seconds;
  } cases[] = {{0, 0},    {499, 0},  {500, 0},    {501, 1},    {1500, 2},
               {2500, 2}, {2501, 3}, {-1500, -2}, {-2500, -2}, {kStart + 999, 1'700'000'001}};
  // A tie goes to the even second: 500 ms gives 0, 1500 and 2500 both give 2, and -1500 and -2500
  // both give -2. Off the tie the nearest second wins, so 501 gives 1 and 2501 gives 3.
  for (const Case& c : cases) {
    ClockAt(c.ms);
    EXPECT_EQ(AdManager::GetTimeStamp(false), c.ms);
    EXPECT_EQ(AdManager::GetTimeStamp(true), c.seconds) << c.ms;
  }
}
