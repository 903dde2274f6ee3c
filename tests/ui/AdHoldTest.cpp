// A full-screen ad holds the game: no game time, physics or play while it covers the screen,
// every pointer event goes to the cover, and play resumes when it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ball/BallController.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/audio/Mixer.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdServices.h"
#include "platform/services/AdSettings.h"
#include "platform/services/EngineVideoAds.h"
#include "profile/RunState.h"
#include "services/MediationAds.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

using engine::Prefs;
namespace ads = engine::services;

namespace {
class AdHoldTest : public GameSceneFixture {
 protected:
  void Prepare() override {
    GameSceneFixture::Prepare();
    ads::AdServices::Shutdown();
    ads::AdServiceSettings s;
    s.loadDelaySeconds = 0;
    s.fillRate = 1;
    s.networkErrorRate = 0;
    s.videoSeconds = s.engineVideoSeconds = s.mediationVideoSeconds = 30;
    ads::AdSettings::Set(s);
    Prefs::SetInt("currentSpirit", 5);
    Prefs::SetInt("revivemoney", 5);
  }
  void Finish() override {
    ads::AdServices::Shutdown();
    GameSceneFixture::Finish();
  }
  // A game in play on level 3.
  BallController* play() {
    Prefs::SetInt("currentLevel", 3);
    EXPECT_TRUE(LoadGameScene());
    for (int i = 0; i < 20 && !ads::RewardedVideoAd::Shared().IsLoaded(); ++i) {
      Frames(1);
      EXPECT_TRUE(ads::AdSdk::WaitIdle());
    }
    TowerController::Instance()->StartGame();
    BallController* ball = BallController::Instance();
    ball->gameStarted = true;
    Frames(10);
    return ball;
  }
};
}  // namespace

TEST_F(AdHoldTest, EveryFullScreenAdHoldsPlayTillItCloses) {
  struct Case {
    const char* what;
    std::function<void(BallController&)> show;
  } cases[] = {
      {"the interstitial between levels", [](BallController&) { MediationAds::ShowInterstitial(); }},
      {"the video a paid revive asks for",
       [](BallController& ball) {
         ball.Fail();
         UiController::Instance()->Revive(false);
       }},
      {"a rewarded video from the ad box",
       [](BallController&) {
         UiController::Instance()->RequestAd(AdRequest::Stamina, {});
         engine::Engine::Frame();  // the hand-over step
       }},
      {"the engine's own video", [](BallController&) { ads::EngineVideoAds::Show(""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BallController* ball = play();
    ASSERT_NE(ball, nullptr);
    c.show(*ball);
    ASSERT_TRUE(ads::AdServices::Covering().showing);
    ASSERT_TRUE(engine::Application::isCovered());
    const double time = engine::Time::time;
    const engine::Vec3 at = ball->gameObject()->position();
    const float angle = TowerController::Instance()->currentAngle;
    const PlayState stat = RunState::Current().playState;
    // A drag across the cover, with the press, moves and release spread over frames.
    engine::Input::Press(100, 500);
    Frames(1);
    for (int x = 120; x <= 400; x += 40) {
      engine::Input::Move(float(x), 500);
      Frames(1);
    }
    engine::Input::Release(400, 500);
    Frames(30);
    EXPECT_EQ(engine::Time::time, time) << "no game time";
    EXPECT_EQ(ball->gameObject()->position(), at) << "no physics";
    EXPECT_EQ(TowerController::Instance()->currentAngle, angle) << "the drag went to the cover";
    EXPECT_EQ(RunState::Current().playState, stat);

    ASSERT_TRUE(ads::AdServices::Close());
    Frames(10);
    EXPECT_FALSE(engine::Application::isCovered());
    EXPECT_GT(engine::Time::time, time) << "play resumes";
    EXPECT_EQ(TowerController::Instance()->currentAngle, angle) << "nothing of the drag is left over";
    StartOver();
  }
}

TEST_F(AdHoldTest, TheMusicHoldsUnderAnAdAndGoesOnFromThereWhenItCloses) {
  engine::audio::Mixer mixer;
  ASSERT_TRUE(mixer.Init(false));
  mixer.RegisterTrack({"play", 22050, std::vector<float>(22050 * 4, 0.5f)});
  std::vector<float> out(size_t(mixer.sampleRate() / 10) * engine::audio::Mixer::kChannels);
  auto peakOfNextTenth = [&] {
    mixer.Mix(out.data(), mixer.sampleRate() / 10);
    float p = 0;
    for (float v : out) p = std::max(p, std::fabs(v));
    return p;
  };
  play();
  ASSERT_EQ(mixer.music().track, "play") << "a game in play asks for its track";
  EXPECT_GT(peakOfNextTenth(), 0.1f);
  MediationAds::ShowInterstitial();
  Frames(1);
  EXPECT_TRUE(mixer.music().held);
  peakOfNextTenth();  // the fade
  const double at = mixer.music().seconds;
  EXPECT_EQ(peakOfNextTenth(), 0.0f);
  EXPECT_EQ(mixer.music().seconds, at);
  ASSERT_TRUE(ads::AdServices::Close());
  Frames(2);
  EXPECT_FALSE(mixer.music().held);
  EXPECT_GT(peakOfNextTenth(), 0.1f);
  EXPECT_NEAR(mixer.music().seconds, at + 0.1, 0.01);
}

TEST_F(AdHoldTest, ATouchThatOutlivesTheCoverDoesNotTurnTheTower) {
  play();
  MediationAds::ShowInterstitial();
  engine::Input::Press(100, 500);  // the finger goes down on the ad
  Frames(2);
  ads::AdServices::Close();
  Frames(1);
  ASSERT_FALSE(engine::Application::isCovered());
  const float angle = TowerController::Instance()->currentAngle;
  for (int x = 140; x <= 400; x += 40) {
    engine::Input::Move(float(x), 500);
    Frames(1);
  }
  engine::Input::Release(400, 500);
  Frames(5);
  EXPECT_EQ(TowerController::Instance()->currentAngle, angle);
  // The next touch is the game's again.
  engine::Input::Press(100, 500);
  Frames(1);
  engine::Input::Move(300, 500);
  Frames(1);
  EXPECT_NE(TowerController::Instance()->currentAngle, angle);
}

TEST_F(AdHoldTest, TimeUnderAnAdIsNotPlayTime) {
  BallController* ball = play();
  const engine::DateTime start = RunState::Current().playStart;
  MediationAds::ShowInterstitial();
  Frames(600);  // ten seconds under the ad
  ads::AdServices::Close();
  Frames(1);
  EXPECT_LE(BallController::PlayedSeconds(engine::WallClock::NowLocal()), 1) << "started " << start.second;
  (void)ball;
}
