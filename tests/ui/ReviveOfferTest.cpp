// The revive offer and the rewards of videos, through the real ad services: prices that grow in
// a game, the shop when money is short, videos that pay once, the login offer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "platform/physics/Physics.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdServices.h"
#include "platform/services/AdSettings.h"
#include "profile/RunState.h"
#include "services/AdManager.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/LoginReviveOffer.h"
#include "ui/ReviveButtons.h"
#include "ui/UiController.h"

using engine::Prefs;
namespace ads = engine::services;

namespace {
class ReviveOfferTest : public GameSceneFixture {
 protected:
  void Prepare() override {
    GameSceneFixture::Prepare();
    ads::AdServices::Shutdown();
    ads::AdServiceSettings s;
    s.loadDelaySeconds = 0;
    s.fillRate = 1;
    s.networkErrorRate = 0;
    s.videoSeconds = s.engineVideoSeconds = s.mediationVideoSeconds = 2;
    ads::AdSettings::Set(s);
    engine::Physics::Install();
    Prefs::SetInt("currentSpirit", 5);
    Prefs::SetInt("currentLevel", 19);
    Prefs::SetInt("revivemoney", 10);
  }
  void Finish() override {
    ads::AdServices::Shutdown();
    GameSceneFixture::Finish();
  }
  // Frames with the SDK's worker done each time.
  void Step(int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      ASSERT_TRUE(ads::AdSdk::WaitIdle());
    }
  }
  // A game in play, with a rewarded video loaded.
  BallController* play() {
    EXPECT_TRUE(LoadGameScene());
    for (int i = 0; i < 30 && !(AdManager::Instance() && AdManager::Instance()->IsRewardedVideoReady()); ++i) Step(1);
    TowerController::Instance()->StartGame();
    BallController* ball = BallController::Instance();
    ball->gameStarted = true;
    Step(5);
    return ball;
  }
  // Whatever covers the game is watched to its end.
  void watchTheCover() {
    for (int i = 0; i < 400 && ads::AdServices::Covering().showing; ++i) Step(1);
    Step(5);  // the ad's events, one a frame
  }
  static std::string text(const engine::ObjectRef& r) { return r->GetComponent<engine::Text>()->text; }
  // The ball is back in play: it falls or bounces under the physics.
  static void expectInPlay(BallController* ball, ReviveOfferTest& t) {
    EXPECT_EQ(RunState::Current().playState, PlayState::Playing);
    EXPECT_TRUE(ball->inPlay);
    EXPECT_FALSE(ball->body()->isKinematic);
    const engine::Vec3 a = ball->gameObject()->position();
    t.Step(7);
    EXPECT_NE(ball->gameObject()->position(), a) << "the ball moves again";
  }
};
}  // namespace

TEST_F(ReviveOfferTest, PricesGrowInAGameAndARevivePlaysOnEveryTime) {
  BallController* ball = play();
  UiController* ui = UiController::Instance();
  int money = 10;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ball->Fail();
    EXPECT_EQ(text(ui->revivePriceText), "x" + std::to_string(n));
    ui->Revive(false);
    money -= n;
    EXPECT_EQ(Profile::Current().reviveMoney, money);
    EXPECT_EQ(Prefs::GetInt("ReviveUseCount"), n);
    EXPECT_TRUE(ads::AdServices::Covering().showing) << "a paid revive asks for a video";
    watchTheCover();
    expectInPlay(ball, *this);
  }
  ui->Revive(false);  // not dead: nothing is charged
  EXPECT_EQ(Profile::Current().reviveMoney, money);
  // A new game starts at 1 again.
  TowerController::Instance()->StartGame();
  Step(2);
  ball->Fail();
  EXPECT_EQ(text(ui->revivePriceText), "x1");
}

TEST_F(ReviveOfferTest, ShortOfMoneyOpensTheShopAndTakesNothing) {
  Prefs::SetInt("revivemoney", 2);
  BallController* ball = play();
  Prefs::SetInt("ReviveCount", 2);  // the third revive of the game costs 3
  ball->Fail();
  UiController* ui = UiController::Instance();
  ui->Revive(false);
  EXPECT_TRUE(UiController::Shown(ui->shopBox));
  EXPECT_EQ(RunState::Current().playState, PlayState::Dead);
  EXPECT_EQ(Profile::Current().reviveMoney, 2);
  EXPECT_EQ(Prefs::GetInt("ReviveUseCount"), 0);
  EXPECT_FALSE(ads::AdServices::Covering().showing);
}

TEST_F(ReviveOfferTest, InfiniteRevivesCostNothingAndAskForNoVideo) {
  BallController* ball = play();
  Profile::Current().infiniteRevives = true;
  ball->Fail();
  UiController::Instance()->Revive(false);
  Profile::Current().infiniteRevives = false;
  EXPECT_EQ(Profile::Current().reviveMoney, 10);
  EXPECT_FALSE(ads::AdServices::Covering().showing);
  expectInPlay(ball, *this);
}

TEST_F(ReviveOfferTest, VideosRewardWhatTheyWereFor) {
  struct Case {
    const char* what;
    int kind;
    int money;  // revive money before
    bool dead;  // the ball is dead when the video starts
    bool closeEarly;
    int moneyAfter;
    bool revived;
  } cases[] = {
      {"revive money that buys the revive at once", AdRequest::ReviveMoney, 0, true, false, 0, true},
      {"revive money still short of the price", AdRequest::ReviveMoney, 0, true, false, 1, false},
      {"a free revive while dead", AdRequest::FreeRevive, 4, true, false, 4, true},
      {"a free revive after leaving the death menu", AdRequest::FreeRevive, 4, false, false, 4, false},
      {"three revive money", AdRequest::ThreeReviveMoney, 4, false, false, 7, false},
      {"closed before its reward", AdRequest::ThreeReviveMoney, 4, false, true, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::SetInt("revivemoney", c.money);
    BallController* ball = play();
    // The second price is 2: one video's revive money covers it only from 1 up.
    if (c.kind == AdRequest::ReviveMoney) Prefs::SetInt("ReviveCount", c.moneyAfter == 0 ? 0 : 1);
    if (c.dead) ball->Fail();
    UiController* ui = UiController::Instance();
    ui->RequestAd(c.kind, {});
    Step(2);
    ASSERT_TRUE(ads::AdServices::Covering().showing);
    if (c.closeEarly) ads::AdServices::Close();
    watchTheCover();
    if (c.revived) {
      EXPECT_TRUE(ball->inPlay);
      EXPECT_NE(RunState::Current().playState, PlayState::Dead);
      watchTheCover();  // a revive bought with money asks for its own video
      expectInPlay(ball, *this);
    } else if (c.dead) {
      EXPECT_EQ(RunState::Current().playState, PlayState::Dead);
    }
    EXPECT_EQ(Profile::Current().reviveMoney, c.moneyAfter);
    EXPECT_EQ(ui->adPayout, 0);
    StartOver();
  }
}

TEST_F(ReviveOfferTest, AHellGameTakesNoReviveMoneyNorAVideoForARevive) {
  // The ball stays dead in a hell game whatever is paid: nothing may be asked for a revive.
  struct Case {
    const char* what;
    std::function<void(UiController&)> ask;
    bool video;      // a video plays (and pays what it pays)
    int moneyAfter;  // from 1
  } cases[] = {
      {"a paid revive", [](UiController& ui) { ui.Revive(false); }, false, 1},
      {"a free revive's video", [](UiController& ui) { ui.RequestAd(AdRequest::FreeRevive, {}); }, false, 1},
      {"the end of a paid revive's video", [](UiController& ui) { ui.OnRewardedVideoDone(true, "test"); }, false, 1},
      {"revive money by video, enough for the price",
       [](UiController& ui) { ui.RequestAd(AdRequest::ReviveMoney, {}); }, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::SetInt("revivemoney", 1);
    ASSERT_TRUE(LoadGameScene());
    for (int i = 0; i < 30 && !AdManager::Instance()->IsRewardedVideoReady(); ++i) Step(1);
    ASSERT_TRUE(AdManager::Instance()->IsRewardedVideoReady());
    Profile::Current().hellStage = 1;
    TowerController::Instance()->StartGame();
    BallController* ball = BallController::Instance();
    ball->gameStarted = true;
    Step(5);
    ball->Fail();
    UiController* ui = UiController::Instance();
    ui->revivePrice = 1;
    c.ask(*ui);
    Step(2);
    EXPECT_EQ(ads::AdServices::Covering().showing, c.video);
    watchTheCover();
    EXPECT_EQ(Profile::Current().reviveMoney, c.moneyAfter);
    EXPECT_EQ(Prefs::GetInt("ReviveUseCount"), 0);
    EXPECT_EQ(RunState::Current().playState, PlayState::Dead);
    EXPECT_FALSE(ads::AdServices::Covering().showing) << "no video for a revive";
    Step(70);
    EXPECT_FALSE(engine::World::Current().Find("restartADBTN", true)->activeSelf()) << "no video offered either";
    StartOver();
  }
}

TEST_F(ReviveOfferTest, TheFirstDeathEverIsStampedOnce) {
  engine::WallClock::SetLocal("2026-03-07T10:00:00");
  BallController* ball = play();
  ball->Fail();
  const std::string first = Prefs::GetString("LastDieTime");
  EXPECT_EQ(first.substr(0, 10), "2026-03-07");
  UiController::Instance()->Revive(false);
  watchTheCover();
  engine::WallClock::Advance(3600);
  ball->Fail();
  EXPECT_EQ(Prefs::GetString("LastDieTime"), first);
}

TEST_F(ReviveOfferTest, TheLoginOfferShowsOnceAnHourToPlayersItSuits) {
  const int lev = Config::variables().getInt(Config::AdForReviveLevel, "NULL");
  struct Case {
    const char* what;
    int money, level;
    bool video;
    const char* lastShown;  // "LoginSeeAdGetReward_Time"
    bool shows;
  } cases[] = {
      {"a player it suits", 5, lev + 3, true, "", true},
      {"more than 22 revive money", 23, lev + 3, true, "", false},
      {"a level before the offer's first", 5, lev - 1, true, "", false},
      {"no video ready", 5, lev + 3, false, "", false},
      {"shown 30 minutes ago", 5, lev + 3, true, "03/07/2026 09:30:00", false},
      {"shown 61 minutes ago", 5, lev + 3, true, "03/07/2026 08:59:00", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::WallClock::SetLocal("2026-03-07T10:00:00");
    Prefs::SetString("lastrewards", TimeFormats::ProfileStampNow());
    Prefs::SetInt("revivemoney", c.money);
    Prefs::SetInt("currentLevel", c.level);
    Prefs::SetString("LoginSeeAdGetReward_Time", c.lastShown);
    if (!c.video) ads::AdSettings::SetFill("nofill");
    ASSERT_TRUE(LoadGameScene());
    for (int i = 0; c.video && i < 30 && !AdManager::Instance()->IsRewardedVideoReady(); ++i) Step(1);
    // The check runs when its object starts: reload now that a video may be ready.
    ASSERT_TRUE(engine::SceneManager::LoadNow(0));
    Step(1);
    engine::GameObject* offer = engine::World::Current().Find(LoginReviveOffer::kOffer, true);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->activeInHierarchy(), c.shows);
    if (c.shows) {
      engine::World::Current().Find("ChanceReviveButton")->GetComponent<engine::Button>()->Click();
      EXPECT_EQ(Prefs::GetString("LoginSeeAdGetReward_Time"), "03/07/2026 10:00:00");
      watchTheCover();
      EXPECT_EQ(Profile::Current().reviveMoney, c.money + 3);
    }
    StartOver();
  }
}

TEST_F(ReviveOfferTest, TheWatchAVideoReviveShowsOnlyWhileAVideoIsReady) {
  ads::AdSettings::SetFill("nofill");
  BallController* ball = play();
  ball->Fail();
  engine::GameObject* button = engine::World::Current().Find("restartADBTN", true);
  ASSERT_NE(button, nullptr);
  Step(70);
  EXPECT_FALSE(button->activeSelf()) << "no video has loaded";
  // In a hell game the button is not looked at again...
  ads::AdSettings::SetFill("fill");
  UiController::Instance()->tryRequestRewardedVideoAd();
  Profile::Current().hellStage = 1;
  Step(90);
  ASSERT_TRUE(AdManager::Instance()->IsRewardedVideoReady());
  EXPECT_FALSE(button->activeSelf());
  // ...in a normal one it shows within a second of the video being ready.
  Profile::Current().hellStage = 0;
  Step(70);
  EXPECT_TRUE(button->activeSelf());
}

TEST_F(ReviveOfferTest, TheFirstReviveGuideBuysTheReviveAndIsNotShownAgain) {
  BallController* ball = play();
  ball->Fail();
  engine::GameObject* guide = engine::World::Current().Create("guide");
  engine::GameObject* b = engine::World::Current().Create("guideButton", guide);
  b->AddComponent<FirstReviveGuideButton>()->OnClick();
  EXPECT_FALSE(guide->activeSelf());
  EXPECT_EQ(Prefs::GetInt(FirstReviveGuideButton::kUsedKey), 1);
  EXPECT_EQ(Profile::Current().reviveMoney, 9);
  auto* texts = b->AddComponent<FirstReviveGuideTexts>();
  texts->progressText = engine::World::Current().Create("per");
  texts->priceText = engine::World::Current().Create("pay");
  texts->progressText->AddComponent<engine::Text>();
  texts->priceText->AddComponent<engine::Text>();
  texts->Init(80.9f, 2);
  EXPECT_EQ(text(texts->progressText), "80%");
  EXPECT_EQ(text(texts->priceText), "(-2)");
}

// The boxes a start opens by itself come one at a time, each once the one before is closed,
// the seven-day page first; the login offer gives way to that page altogether.
TEST_F(ReviveOfferTest, BoxesAStartOpensComeOneAtATime) {
  struct Case {
    const char* what;
    bool newDay;
    std::vector<std::string> order;
  } cases[] = {
      {"a new day", true, {"7day", "hellModeBox", "GiftOffer"}},
      {"the same day", false, {"hellModeBox", "AnChanceToGetRevive", "GiftOffer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::WallClock::SetLocal("2026-03-07T10:00:00");
    Prefs::SetInt("currentLevel", 20);
    Prefs::SetInt("revivemoney", 5);
    ASSERT_TRUE(LoadGameScene());
    for (int i = 0; i < 30 && !AdManager::Instance()->IsRewardedVideoReady(); ++i) Step(1);
    // Back from a hell game, with the limited offer due between games.
    Prefs::SetString("lastrewards", c.newDay ? "" : TimeFormats::ProfileStampNow());
    Prefs::SetInt("rewardsTimes", 1);  // a later login day: the first one's page waits for its button
    Prefs::SetInt("crazyStat", 1);
    Prefs::SetInt("2018.11.8GiftUIHasShow", 1);
    Prefs::SetInt("2018.11.7GiftShowFlag", 0);
    ASSERT_TRUE(engine::SceneManager::LoadNow(0));
    Step(1);
    std::vector<engine::GameObject*> boxes;
    for (const char* name : {"7day", "hellModeBox", "AnChanceToGetRevive", "GiftOffer"})
      boxes.push_back(engine::World::Current().Find(name, true));
    for (const std::string& next : c.order) {
      std::vector<std::string> up;
      for (engine::GameObject* b : boxes)
        if (b && b->activeInHierarchy()) up.push_back(b->name);
      ASSERT_EQ(up, std::vector<std::string>{next});
      engine::World::Current().Find(next)->SetActive(false);
      Step(1);
    }
    for (engine::GameObject* b : boxes) EXPECT_FALSE(b && b->activeInHierarchy()) << b->name;
    StartOver();
  }
}
