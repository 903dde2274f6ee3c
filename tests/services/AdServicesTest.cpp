// The local ad, video, mediation and analytics services the game runs against.
#include <gtest/gtest.h>

#include <thread>

#include "AdFixture.h"
#include "platform/Engine.h"
#include "platform/services/AdMediation.h"
#include "platform/services/EngineVideoAds.h"
#include "services/AdUnits.h"
#include "services/AnalyticsSessionManager.h"
#include "services/EngineVideoOffers.h"
#include "services/MediationAds.h"
#include "services/ServiceState.h"

namespace {
// Restart gives the services chosen odds and a seed, and LoadOutcomes then turns a run of loads
// into a list that can be compared with another run's.
class AdServicesTest : public AdFixture {
 protected:
  // Loads banners one after another and lists how each load ended.
  std::vector<std::string> LoadOutcomes(int n) {
    std::vector<std::string> out;
    // The handlers can run on the services' worker thread while the test thread owns the list, so
    // both sides take this lock.
    std::mutex mu;
    for (int i = 0; i < n; ++i) {
      auto v = ads::BannerView::Create("unit", ads::AdSize::Standard, 1);
      v->AddLoadedHandler(this, [&](ads::AdObject*, const ads::AdArgs&) {
        std::lock_guard lock(mu);
        out.push_back("fill");
      });
      v->AddFailedToLoadHandler(this, [&](ads::AdObject*, const ads::AdFailedArgs& a) {
        std::lock_guard lock(mu);
        out.push_back(a.message);
      });
      v->Load({});
      // Letting each load end before the next begins keeps the list in load order, and the
      // handlers refer to locals that must still exist when they run.
      Settle();
    }
    std::lock_guard lock(mu);
    return out;
  }
  // The order matters: the running services go first, the settings are in place next, and only
  // then does Initialize start the services on them. Starting from a default struct keeps an
  // earlier test's settings out.
  void Restart(double fill, double error, uint64_t seed) {
    ads::AdServices::Shutdown();
    ads::AdServiceSettings s;
    s.loadDelaySeconds = 0;
    s.fillRate = fill;
    s.networkErrorRate = error;
    s.seed = seed;
    ads::AdSettings::Set(s);
    ads::AdSdk::Initialize("app");
  }
};
}  // namespace

// One draw decides each load: at a fill rate of 0.5 and an error rate of 0.25, the remaining
// quarter ends as "no fill".
TEST_F(AdServicesTest, FillsFollowTheSeedSoRunsRepeat) {
  Restart(0.5, 0.25, 7);
  auto first = LoadOutcomes(16);
  Restart(0.5, 0.25, 7);
  EXPECT_EQ(LoadOutcomes(16), first);
  // A list holding a single kind of outcome would repeat under any seed, so the comparison above
  // means something only if the three kinds occur.
  for (const char* kind : {"fill", "no fill", "network error"})
    EXPECT_NE(std::find(first.begin(), first.end(), kind), first.end()) << kind;
  Restart(0.5, 0.25, 8);
  // Sixteen loads make a chance match between two seeds very unlikely: one load agrees with
  // probability 0.375, sixteen in a row about 1.5 times in ten million.
  EXPECT_NE(LoadOutcomes(16), first);
}

// The last row shows that an empty unit fails with "internal error" even in the mode where loads
// are filled.
TEST_F(AdServicesTest, TheFillModeDecidesHowLoadsEnd) {
  struct Case {
    const char* mode;
    const char* unit;
    const char* want;
  } cases[] = {{"fill", "unit", "loaded"},
               {"nofill", "unit", "no fill"},
               {"fail", "unit", "network error"},
               {"fill", "", "internal error"}};
  ads::AdSdk::Initialize("app");
  auto& rv = ads::RewardedVideoAd::Shared();
  std::string ended;
  rv.AddLoadedHandler(this, [&](ads::AdObject*, const ads::AdArgs&) { ended = "loaded"; });
  rv.AddFailedToLoadHandler(this, [&](ads::AdObject*, const ads::AdFailedArgs& a) { ended = a.message; });
  for (const Case& c : cases) {
    // An empty string is the command's answer for success; anything else is the error text.
    ASSERT_EQ(ads::AdServices::RunCommand({c.mode}), "");
    // Without this, a load that reported nothing could pass on the result of the round before.
    ended.clear();
    rv.Load({}, c.unit);
    Settle();
    EXPECT_EQ(ended, c.want) << c.mode << " " << c.unit;
    if (rv.IsLoaded()) {  // spend it so the next load may start
      rv.Show();
      ads::AdServices::Close();
      Settle();
    }
  }
  // The rewarded video is shared beyond this test, while its handlers refer to the local string,
  // so they have to come off before the test returns.
  rv.RemoveHandlers(this);
}

// Plays the video twice, once to its end and once closed halfway after a click. The click adds
// "left", and the early close leaves out "rewarded" while "closed" still comes.
TEST_F(AdServicesTest, TheRewardedVideoRunsOnTheWorkerAndClosingEarlyForfeits) {
  ads::AdSdk::Initialize("app");
  auto& rv = ads::RewardedVideoAd::Shared();
  std::mutex mu;
  std::vector<std::string> seen;
  std::vector<std::thread::id> threads;
  auto note = [&](const char* what) {
    // The auto parameter lets one lambda serve events with different argument types. The label is
    // captured by value because the parameter is gone once note returns.
    return [&, what](ads::AdObject*, const auto&) {
      std::lock_guard lock(mu);
      seen.push_back(what);
      threads.push_back(std::this_thread::get_id());
    };
  };
  rv.AddLoadedHandler(this, note("loaded"));
  rv.AddOpeningHandler(this, note("opening"));
  rv.AddStartedHandler(this, note("started"));
  rv.AddRewardedHandler(this, note("rewarded"));
  rv.AddClosedHandler(this, note("closed"));
  rv.AddLeftApplicationHandler(this, note("left"));
  for (bool closeEarly : {false, true}) {
    seen.clear();
    rv.Load({}, "unit");
    Settle();
    rv.Show();
    Step(30);
    EXPECT_TRUE(rv.showing());
    // The video is half through after 30 steps, so the 40 steps further down carry an unclosed one
    // well past its end. The tolerance allows for a few frames either way.
    EXPECT_NEAR(rv.progress(), 0.5f, 0.05f);
    if (closeEarly) {
      EXPECT_TRUE(rv.RequestClick());
      EXPECT_TRUE(rv.RequestClose());
    }
    Step(40);
    EXPECT_FALSE(rv.showing());
    std::lock_guard lock(mu);
    if (closeEarly)
      EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "started", "left", "closed"}));
    else
      EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
    // The list is not cleared between the two rounds, so this covers the callbacks of both so far;
    // none may come on the test's own thread.
    for (auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());
  }
  rv.RemoveHandlers(this);
}

TEST_F(AdServicesTest, ShutdownJoinsTheWorkerAndDropsWhatWasPending) {
  ads::AdSdk::Initialize("app");
  auto& rv = ads::RewardedVideoAd::Shared();
  int calls = 0;
  rv.AddLoadedHandler(this, [&](ads::AdObject*, const ads::AdArgs&) { ++calls; });
  rv.Load({}, "unit");
  Settle();
  rv.Show();  // a video is playing
  // The long delay is set after the rewarded video has loaded, so it holds up the banner alone.
  Settings([](ads::AdServiceSettings& s) { s.loadDelaySeconds = 1000; });
  auto banner = ads::BannerView::Create("unit", ads::AdSize::Standard, 0);
  banner->Load({});  // a load that will not end before shutdown
  ads::AdServices::Shutdown();
  // The shared object outlives the services: the reference is still used here, and shutdown has
  // reset its playing and loaded states.
  EXPECT_FALSE(rv.showing());
  EXPECT_FALSE(rv.IsLoaded());
  EXPECT_FALSE(ads::AdServices::Covering().showing);
  EXPECT_EQ(calls, 1);
  // The services start again on demand.
  ads::AdSettings::Set({});
  Settings([](ads::AdServiceSettings& s) {
    s.loadDelaySeconds = 0;
    s.fillRate = 1;
  });
  ads::AdSdk::Initialize("app");
  rv.AddLoadedHandler(this, [&](ads::AdObject*, const ads::AdArgs&) { ++calls; });
  rv.Load({}, "unit");
  Settle();
  // Two and not three: the handler added before the shutdown is gone, otherwise this single load
  // would have counted twice.
  EXPECT_EQ(calls, 2);
  rv.RemoveHandlers(this);
}

TEST_F(AdServicesTest, LoadsTakeTheirDelayOnTheFrameClockEvenWhenItStartsAgain) {
  // Half a second is 30 frames of 1/60 s. The 20 frames before the clock restarts and the 9 after
  // it make 29, one too few; two more make 31 and the load ends. A deadline kept as an absolute
  // time would wait on after the restart, because the clock begins again at zero.
  Settings([](ads::AdServiceSettings& s) { s.loadDelaySeconds = 0.5; });
  ads::AdSdk::Initialize("app");
  auto& rv = ads::RewardedVideoAd::Shared();
  rv.Load({}, "unit");
  Step(20);
  EXPECT_FALSE(rv.IsLoaded());
  engine::Time::Reset();  // another run of the frame loop, without a shutdown
  engine::Time::SetFixedFrameTime(1.0f / 60.0f);
  Step(9);
  EXPECT_FALSE(rv.IsLoaded());
  Step(2);
  EXPECT_TRUE(rv.IsLoaded());
}

TEST_F(AdServicesTest, TheEngineVideoReportsFinishedSkippedOrFailed) {
  struct Case {
    const char* name;
    bool ready, fails, closeEarly;
    ads::ShowResult want;
  } cases[] = {{"finished", true, false, false, ads::ShowResult::Finished},
               {"skipped", true, false, true, ads::ShowResult::Skipped},
               {"not ready", false, false, false, ads::ShowResult::Failed},
               {"playback fails", true, true, false, ads::ShowResult::Failed}};
  for (const Case& c : cases) {
    // The current settings are copied, changed and put back, so that the fixture's other values
    // stay as they are.
    auto s = ads::AdSettings::Get();
    s.engineVideoReady = c.ready;
    s.engineVideoFails = c.fails;
    ads::AdSettings::Set(s);
    EXPECT_EQ(ads::EngineVideoAds::IsReady(ads::EngineVideoAds::kRewardedPlacement), c.ready) << c.name;
    std::vector<ads::ShowResult> results;
    ads::ShowOptions options;
    options.resultCallbacks.push_back([&](ads::ShowResult r) { results.push_back(r); });
    ads::EngineVideoAds::Show(ads::EngineVideoAds::kRewardedPlacement, options);
    if (c.closeEarly) {
      Step(5);
      // Called without a placement, IsReady is also false while a video plays, although the
      // setting says ready.
      EXPECT_FALSE(ads::EngineVideoAds::IsReady()) << "one video at a time";
      EXPECT_TRUE(ads::AdServices::Close());
    }
    Step(70);
    // Comparing the whole list also catches a second result for the same video.
    EXPECT_EQ(results, std::vector<ads::ShowResult>{c.want}) << c.name;
  }
  // The last row left the setting at ready, so the refusal comes from the unknown placement name.
  EXPECT_FALSE(ads::EngineVideoAds::IsReady("noSuchPlacement"));
}

// The first start offers, then two do not, then the fourth does again: with n starts before it, a
// start offers when n is a multiple of 3.
TEST_F(AdServicesTest, EveryThirdSceneStartOffersTheEngineVideoPerComponentClass) {
  std::vector<bool> offered;
  for (int scene = 0; scene < 4; ++scene) {
    engine::World::Current().Create("Ads")->AddComponent<EngineVideoOfferOnStart>();
    Step(1);
    offered.push_back(ads::EngineVideoAds::showing());
    // Runs the offered video to its end, so that showing() in the next round speaks of that
    // round's start alone.
    Step(70);
  }
  EXPECT_EQ(offered, (std::vector<bool>{true, false, false, true}));
  engine::World::Current().Create("AdsLoaded")->AddComponent<EngineVideoOfferOnLoad>();
  Step(1);
  EXPECT_TRUE(ads::EngineVideoAds::showing()) << "the other class counts its own starts";
  // The counts are kept in ServiceState under a slot for each class, since a new component comes
  // with each start. Were the count shared, the start just above would be the fifth and offer
  // nothing.
  EXPECT_EQ(ServiceState::Current().engineVideoStarts[EngineVideoOfferOnStart::kSlot], 4);
  EXPECT_EQ(ServiceState::Current().engineVideoStarts[EngineVideoOfferOnLoad::kSlot], 1);
}

TEST_F(AdServicesTest, TheMediationFrontEndCoversClosesAndCompletes) {
  std::vector<std::string> closed;
  // This callback must never run: the list checked below holds one name, from the second call.
  MediationAds::ShowInterstitial([&](const std::string& who) { closed.push_back(who); });
  EXPECT_FALSE(ads::AdServices::Covering().showing) << "nothing before the front end is initialised";

  MediationAds::Initialize();
  MediationAds::ShowInterstitial([&](const std::string& who) { closed.push_back(who); });
  // Long enough for a rewarded video to finish, which shows that an interstitial does not end by
  // itself.
  Step(200);
  EXPECT_EQ(ads::AdServices::Covering().source, "mediation-interstitial") << "covers until closed";
  EXPECT_TRUE(ads::AdServices::Close());
  // The close is reported to the callback from a frame step, not from within Close.
  Step(1);
  EXPECT_EQ(closed, (std::vector<std::string>{"house"}));
  EXPECT_FALSE(ads::AdServices::Covering().showing);

  // The advertiser is named even when the viewer closes early; completed alone tells whether a
  // reward is due. With no ad ready the callback still comes, with false and an empty name.
  struct Case {
    const char* name;
    bool ready, closeEarly;
    bool completed;
    std::string advertiser;
  } cases[] = {{"watched", true, false, true, "house"},
               {"closed early", true, true, false, "house"},
               {"no ad", false, false, false, ""}};
  for (const Case& c : cases) {
    auto s = ads::AdSettings::Get();
    s.mediationRewardedReady = c.ready;
    ads::AdSettings::Set(s);
    std::vector<std::pair<bool, std::string>> done;
    MediationAds::ShowRewardedVideo([&](bool completed, const std::string& who) { done.emplace_back(completed, who); });
    EXPECT_TRUE(done.empty()) << c.name << ": answers come from the frame step";
    if (c.closeEarly) {
      Step(10);
      EXPECT_TRUE(ads::AdServices::Close());
    }
    Step(70);
    EXPECT_EQ(done, (std::vector<std::pair<bool, std::string>>{{c.completed, c.advertiser}})) << c.name;
  }

  MediationAds::ShowBanner();
  auto banner = ads::AdServices::Banner();
  EXPECT_TRUE(banner.shown);
  EXPECT_TRUE(banner.bottom);
  EXPECT_EQ(banner.source, "mediation");
}

TEST_F(AdServicesTest, SettingsComeFromTheFileAndSurviveBadValues) {
  ads::AdServiceSettings shipped;
  std::string error;
  auto text = engine::Resources::LoadText("ads.json");
  ASSERT_TRUE(text);
  ASSERT_TRUE(ads::AdSettings::Parse(*text, shipped, error));
  EXPECT_EQ(shipped.adapters.size(), 2u);

  ads::AdServiceSettings s;
  EXPECT_FALSE(ads::AdSettings::Parse("{ not json", s, error));
  EXPECT_FALSE(ads::AdSettings::Parse("[1, 2]", s, error));
  // One document holds a bad value of each sort. Numbers out of range are clamped: 1.7 becomes 1
  // and -3 becomes 0. A wrong type or a negative seed leaves the default, and an adapter that is
  // no string is dropped from the list.
  ASSERT_TRUE(ads::AdSettings::Parse(R"({"services": {"sdk": {"fill_rate": 1.7, "network_error_rate": 0.5,
      "load_delay_seconds": "slow", "video_seconds": -3, "seed": -4, "adapters": ["a", 5]},
      "engine_video": {"ready": "yes"}}})",
                                     s, error));
  EXPECT_EQ(s.fillRate, 1.0);
  // The error rate may take what the fill rate leaves: 1 - 1.0 = 0, so the 0.5 asked for is cut to
  // nothing.
  EXPECT_EQ(s.networkErrorRate, 0.0) << "rates share one draw";
  EXPECT_EQ(s.loadDelaySeconds, ads::AdServiceSettings{}.loadDelaySeconds);
  EXPECT_EQ(s.videoSeconds, 0.0);
  EXPECT_EQ(s.seed, ads::AdServiceSettings{}.seed);
  EXPECT_EQ(s.adapters, std::vector<std::string>{"a"});
  EXPECT_TRUE(s.engineVideoReady);

  // The ad units: the shipped file and the built-in values agree.
  AdUnits fromFile = AdUnits::Load(), builtIn;
  EXPECT_EQ(fromFile.appId, builtIn.appId);
  EXPECT_EQ(fromFile.bannerUnit, builtIn.bannerUnit);
  EXPECT_EQ(fromFile.rewardedVideoUnit, builtIn.rewardedVideoUnit);
  EXPECT_EQ(fromFile.interstitialUnit, "");
  // Each unit falls back by itself: the number given for app_id is ignored while the banner beside
  // it is taken. Text that does not parse leaves the built-in values.
  EXPECT_EQ(AdUnits::Parse(R"({"units": {"banner": "b", "app_id": 3}})").bannerUnit, "b");
  EXPECT_EQ(AdUnits::Parse(R"({"units": {"banner": "b", "app_id": 3}})").appId, builtIn.appId);
  EXPECT_EQ(AdUnits::Parse("nonsense").rewardedVideoUnit, builtIn.rewardedVideoUnit);
}

TEST_F(AdServicesTest, TheScriptCommandChecksAndSteers) {
  using Args = std::vector<std::string>;
  for (const Args& ok : {Args{"fill"}, Args{"nofill"}, Args{"fail"}, Args{"close"}, Args{"delay", "2.5"},
                         Args{"video", "0"}, Args{"engine", "off"}})
    EXPECT_EQ(ads::AdServices::CheckCommand(ok), "") << ok[0];
  // Covers an empty command, an unknown word, a missing, negative, non-numeric or too large
  // number, and an argument too many. CheckCommand returns the error text, so a bad command must
  // give something non-empty.
  for (const Args& bad : {Args{}, Args{"maybe"}, Args{"delay"}, Args{"delay", "-1"}, Args{"delay", "abc"},
                          Args{"video", "1e9"}, Args{"engine", "on"}, Args{"fill", "x"}})
    EXPECT_NE(ads::AdServices::CheckCommand(bad), "");

  // An override made before the services start is kept when they read the file.
  ads::AdSettings::Reset();
  ASSERT_EQ(ads::AdServices::RunCommand({"nofill"}), "");
  ads::AdSdk::Initialize("app");
  EXPECT_EQ(ads::AdSettings::Get().fillRate, 0.0);
  EXPECT_EQ(ads::AdSettings::Get().loadDelaySeconds, 1.5) << "the rest comes from the shipped file";

  ASSERT_EQ(ads::AdServices::RunCommand({"delay", "2"}), "");
  // One length is given to the three kinds of video: the SDK's, the engine's and the mediation's.
  ASSERT_EQ(ads::AdServices::RunCommand({"video", "3"}), "");
  ASSERT_EQ(ads::AdServices::RunCommand({"engine", "fail"}), "");
  auto s = ads::AdSettings::Get();
  EXPECT_EQ(s.loadDelaySeconds, 2.0);
  EXPECT_EQ(s.videoSeconds, 3.0);
  EXPECT_EQ(s.engineVideoSeconds, 3.0);
  EXPECT_EQ(s.mediationVideoSeconds, 3.0);
  EXPECT_TRUE(s.engineVideoFails);
  EXPECT_EQ(ads::AdServices::RunCommand({"close"}), "") << "nothing to close is not an error";
}

// The first manager outlives the scene and the copy made afterwards removes itself. Had both
// stayed, each log line counted below could appear twice.
TEST_F(AdServicesTest, AnalyticsHearsPauseResumeAndQuitOnce) {
  auto* first = engine::World::Current().Create("Analytics")->AddComponent<AnalyticsSessionManager>();
  Step(1);
  engine::World::Current().UnloadScene();
  engine::World::Current().Create("Analytics")->AddComponent<AnalyticsSessionManager>();  // the reloaded scene's copy
  Step(1);
  EXPECT_EQ(engine::World::Current().FindObjectsOfType<AnalyticsSessionManager>(true),
            std::vector<AnalyticsSessionManager*>{first});
  engine::Engine::SetPaused(true);
  engine::Engine::SetPaused(false);
  engine::Engine::NotifyQuit();
  EXPECT_EQ(CountLog("[AnalyticsSession] ---- paused ----"), 1u);
  EXPECT_EQ(CountLog("[Analytics] app paused"), 1u);
  EXPECT_EQ(CountLog("[AnalyticsSession] ---- resumed ----"), 1u);
  EXPECT_EQ(CountLog("[Analytics] app resumed"), 1u);
  EXPECT_EQ(CountLog("[Analytics] app quitting"), 1u);
}

// Once the surviving manager has been destroyed, the next one must not take itself for a copy: it
// stays, is marked to outlive scenes, and hears the pause.
TEST_F(AdServicesTest, AnalyticsCopyStaysWhenTheOneBeforeItIsGone) {
  engine::World& w = engine::World::Current();
  w.Create("Analytics")->AddComponent<AnalyticsSessionManager>();
  Step(1);
  w.Clear();  // survivors too
  auto* next = w.Create("Analytics")->AddComponent<AnalyticsSessionManager>();
  Step(1);
  EXPECT_EQ(w.FindObjectsOfType<AnalyticsSessionManager>(true), std::vector<AnalyticsSessionManager*>{next});
  EXPECT_TRUE(next->gameObject()->dontDestroyOnLoad());
  engine::Engine::SetPaused(true);
  EXPECT_EQ(CountLog("[AnalyticsSession] ---- paused ----"), 1u);
}

TEST_F(AdServicesTest, TheMediationCapsHowOftenInterstitialsShow) {
  // The cap of the shipped settings: none in a session's first 180 s, then one per 90 s.
  ads::AdServiceSettings s = ads::AdSettings::Get();
  s.mediationInterstitialStartDelaySeconds = 180;
  s.mediationInterstitialIntervalSeconds = 90;
  ads::AdSettings::Set(s);
  // Quarter-second frames reach 400 s in about 1600 frames, where 1/60 s would need 24000.
  engine::Time::SetFixedFrameTime(0.25f);
  MediationAds::Initialize();
  struct Step {
    double at;  // seconds since the session started
    // After the show at 181 s the tries at 200 s and 270 s are 19 s and 89 s later, too soon, and
    // 272 s is 91 s later. The refused try at 270 s does not restart the interval, or 272 s would
    // be refused too.
    bool shows;
  } steps[] = {{10, false}, {179, false}, {181, true}, {200, false}, {270, false}, {272, true}, {400, true}};
  double now = 0;
  for (const auto& st : steps) {
    SCOPED_TRACE(st.at);
    while (now < st.at) {
      // The local struct hides the fixture's Step, so frames are run through the engine here.
      engine::Engine::Frame();
      now = engine::Time::realtimeSinceStartup();
    }
    MediationAds::ShowInterstitial();
    EXPECT_EQ(ads::AdServices::Covering().showing, st.shows);
    // Clears the screen before the next try; an interstitial left open would still read as showing
    // when that try is refused.
    ads::AdServices::Close();
    engine::Engine::Frame();
  }
}
