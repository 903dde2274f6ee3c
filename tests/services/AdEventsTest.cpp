/*
 * Follows ad events from the thread that raises them to the subscribers on the main thread. A
 * handler of the manager leaves the event in callQueue and a later frame runs it, so the tests
 * first let the worker settle or join their own thread, then step frames and read what was
 * recorded. They check the order of events, the data they carry, subscribing while events arrive,
 * and a manager destroyed before its callback is due.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AdFixture.h"
#include "platform/Prefs.h"

namespace {
class AdEventsTest : public AdFixture {
 protected:
  // Records which events ran, in order, and on which thread.
  struct Recorder {
    // The three lists grow together, so one index describes the same event in each.
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    std::vector<EventArgs> args;
    // The returned handler keeps this recorder's address, so the recorder has to stay in place for
    // as long as frames may run the handler.
    AdManager::AdEvent::Fn Note(const std::string& name) {
      return [this, name](void*, const EventArgs& a) {
        ran.push_back(name);
        threads.push_back(std::this_thread::get_id());
        args.push_back(a);
      };
    }
  };
  void SubscribeRewarded(AdManager* m, Recorder& r) {
    m->OnRewardBasedVideoAdLoaded.Add("OnLoaded", r.Note("loaded"), &r);
    m->OnRewardBasedVideoAdFailed.Add("OnFailed", r.Note("failed"), &r);
    m->OnRewardBasedVideoAdOpened.Add("OnOpened", r.Note("opened"), &r);
    m->OnRewardBasedVideoAdRewarded.Add("OnRewarded", r.Note("rewarded"), &r);
    m->OnRewardBasedVideoAdClosed.Add("OnClosed", r.Note("closed"), &r);
  }
};
}  // namespace

TEST_F(AdEventsTest, AnSdkCallbackReachesTheSubscriberOnTheMainThreadNextFrame) {
  AdManager* m = Started();
  Recorder r;
  SubscribeRewarded(m, r);
  ASSERT_TRUE(m->RequestRewardedVideoAd(false));
  // Settle waits for the worker without running a frame, which leaves the event in the queue for
  // the next two checks.
  Settle();  // the SDK's worker has loaded and posted
  EXPECT_TRUE(r.ran.empty()) << "nothing runs on the SDK's thread";
  EXPECT_EQ(m->callQueue->_callCount, 1);
  EXPECT_EQ(CountLog("[ZVXAdmob] <HandleRewardBasedVideoLoaded> , load (fail: 0, ok:1), adapter name: "
                     "com.google.ads.mediation.admob.AdMobAdapter"),
            1u);
  Step(1);
  ASSERT_EQ(r.ran, (std::vector<std::string>{"loaded"}));
  EXPECT_EQ(r.threads[0], std::this_thread::get_id());
  EXPECT_FALSE(r.args[0].ErrorFlag);
  Step(1);
  EXPECT_EQ(m->callQueue->_callCount, 0);
}

TEST_F(AdEventsTest, AWatchedVideoPaysBeforeItClosesAndAnEarlyCloseForfeits) {
  AdManager* m = Started();
  Recorder r;
  SubscribeRewarded(m, r);
  for (bool closeEarly : {false, true}) {
    SCOPED_TRACE(closeEarly ? "closed early" : "watched");
    // Empties the lists but keeps the recorder's address, so the handlers subscribed before the
    // loop go on writing here in the second round.
    r = {};
    ASSERT_TRUE(m->RequestRewardedVideoAd(false)) << "the last close lets the next load start";
    Step(3);
    ASSERT_TRUE(m->IsRewardedVideoReady());
    m->ShowRewardedVideoAd();
    // Thirty frames end near the middle of the one-second video, hence the wide bounds on progress
    // below.
    Step(30);
    auto cover = ads::AdServices::Covering();
    EXPECT_EQ(cover.source, "sdk-video");
    EXPECT_GT(cover.progress, 0.3f);
    EXPECT_LT(cover.progress, 0.7f);
    if (closeEarly) {
      EXPECT_TRUE(ads::AdServices::Close());
    }
    // With the 30 frames above this makes 80, past the end of the video and long enough for its
    // last events to be delivered.
    Step(50);
    EXPECT_FALSE(ads::AdServices::Covering().showing);
    if (closeEarly) {
      EXPECT_EQ(r.ran, (std::vector<std::string>{"loaded", "opened", "closed"}));
    } else {
      // Stops the test on a mismatch, because args[2] below is the reward just when the order is
      // loaded, opened, rewarded, closed.
      ASSERT_EQ(r.ran, (std::vector<std::string>{"loaded", "opened", "rewarded", "closed"}));
      EXPECT_EQ(std::any_cast<AdManager::RewardData>(r.args[2].Data), (AdManager::RewardData{{"coins", 10.0}}));
      EXPECT_EQ(CountLog("<HandleRewardBasedVideoRewarded> , Amount :10, Type :coins, adapter name: "
                         "com.google.ads.mediation.admob.AdMobAdapter"),
                1u);
    }
    for (auto& id : r.threads) EXPECT_EQ(id, std::this_thread::get_id());
  }
}

TEST_F(AdEventsTest, ARewardPostedAfterAWaitingCloseStillRunsFirst) {
  AdManager* m = Started();
  Recorder r;
  SubscribeRewarded(m, r);
  // The close is posted first on purpose: run in posting order, the list would read closed,
  // rewarded.
  std::thread([&] {
    m->HandleRewardBasedVideoClosed(nullptr, {});
    m->HandleRewardBasedVideoRewarded(nullptr, {"coins", 10});
  }).join();
  Step(4);
  EXPECT_EQ(r.ran, (std::vector<std::string>{"rewarded", "closed"}));
}

TEST_F(AdEventsTest, AFailedLoadKeepsTheMessageAndReportsItsCode) {
  AdManager* m = Started();
  Recorder r;
  SubscribeRewarded(m, r);
  engine::Prefs::SetInt("NoAds", 1);
  // No request was made, so the flag is raised by hand; otherwise finding it false later would
  // prove nothing.
  m->_rewardBasedVideoAdLoading = true;
  std::thread([&] { m->HandleRewardBasedVideoFailedToLoad(nullptr, {"NO FILL"}); }).join();
  Step(1);
  ASSERT_EQ(r.ran, (std::vector<std::string>{"failed"}));
  EXPECT_TRUE(r.args[0].ErrorFlag);
  EXPECT_EQ(r.args[0].ErrorMessage, "NO FILL");
  EXPECT_FALSE(r.args[0].Data.has_value());
  EXPECT_TRUE(m->_rewardBasedVideoAdReset);
  EXPECT_FALSE(m->_rewardBasedVideoAdLoading);
  EXPECT_EQ(CountLog("<HandleRewardBasedVideoFailedToLoad> , load (fail: 1, ok:0), message: NO FILL, adapter name: "),
            1u);
  auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  // remove_ads=1 comes from the NoAds preference set above, and failure=1 from the failed load.
  EXPECT_NE(reports[0].find("&scene=5&action=104&ad_source=0&commercial=1&failure=1&remove_ads=1&reserve1="),
            std::string::npos)
      << reports[0];
}

TEST_F(AdEventsTest, SubscribersComeAndGoFromManyThreadsWhileTheSdkPosts) {
  AdManager* m = Started();
  std::atomic<int> calls{0};
  std::atomic<bool> posting{true};
  std::thread sdk([&] {
    for (int i = 0; i < 40 && posting; ++i) {
      m->HandleRewardBasedVideoRewarded(nullptr, {"coins", 1});
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> screens;
  for (int t = 0; t < 6; ++t)
    screens.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        // Each thread adds 100 times under one name and removes after every odd i, so 50 of its
        // entries stay. A repeated name adds another entry and Remove takes away one: 6 x 100 - 6
        // x 50 = 300.
        m->OnRewardBasedVideoAdRewarded.Add(
            "s" + std::to_string(t), [&](void*, const EventArgs&) { ++calls; }, &calls);
        if (i % 2) m->OnRewardBasedVideoAdRewarded.Remove("s" + std::to_string(t), &calls);
      }
    });
  for (auto& s : screens) s.join();
  posting = false;
  // The posting thread has to end before the drain, or a late reward could run after calls is
  // zeroed and push the count past 300.
  sdk.join();
  EXPECT_EQ(m->OnRewardBasedVideoAdRewarded.count(), 300u);

  // Drain what piled up, then one more reward reaches every subscriber once.
  while (m->callQueue->_callCount > 0) m->callQueue->RunStep();
  // The drained rewards have already raised the counter, so it starts again from zero for the
  // single reward that follows.
  calls = 0;
  std::thread([&] { m->HandleRewardBasedVideoRewarded(nullptr, {"coins", 1}); }).join();
  Step(1);
  EXPECT_EQ(calls, 300);
}

TEST_F(AdEventsTest, ACallbackDueAfterTheManagerIsGoneReachesNothing) {
  // The delay keeps the load pending while the manager is destroyed; with the fixture's zero delay
  // it could finish first.
  Settings([](ads::AdServiceSettings& s) { s.loadDelaySeconds = 0.2; });
  AdManager* m = Started();
  int ran = 0;
  m->OnRewardBasedVideoAdLoaded.Add("OnLoaded", [&](void*, const EventArgs&) { ++ran; });
  ASSERT_TRUE(m->RequestRewardedVideoAd(false));
  engine::World::Current().DestroyImmediate(m->gameObject());
  Step(30);  // the load completes on the worker
  // Proves that the load did complete, so the silence checked next is not just a load that never
  // ended.
  EXPECT_TRUE(ads::RewardedVideoAd::Shared().IsLoaded());
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(CountLog("<HandleRewardBasedVideoLoaded>"), 0u);
}
