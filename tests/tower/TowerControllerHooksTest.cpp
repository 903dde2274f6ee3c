// How the tower and the profile reach the screens, the ball, the camera and the ad manager,
// and that each of them may be missing.
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "ball/CameraController.h"
#include "config/Localization.h"
#include "platform/Widgets.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdServices.h"
#include "platform/services/AdSettings.h"
#include "profile/RunState.h"
#include "services/AdManager.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

using namespace engine;

namespace {
class TowerControllerHooksTest : public GameSceneFixture {
 protected:
  void Prepare() override {
    GameSceneFixture::Prepare();
    services::AdServices::Shutdown();
    adsFill(1);
    Prefs::SetInt("currentSpirit", 5);
  }
  // Ads that load at once; a share `fill` of them fills, the rest find no ad.
  static void adsFill(double fill) {
    services::AdServiceSettings s;
    s.loadDelaySeconds = 0;
    s.networkErrorRate = 0;
    s.fillRate = fill;
    services::AdSettings::Set(s);
  }
  void Finish() override {
    services::AdServices::Shutdown();  // the SDK's worker goes before the world
    GameSceneFixture::Finish();
  }
  TowerController* load(int level) {
    Prefs::SetInt("currentLevel", level);
    EXPECT_TRUE(LoadGameScene());
    return TowerController::Instance();
  }
  void settle(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ASSERT_TRUE(services::AdSdk::WaitIdle());
    }
  }
  static Text* text(const ObjectRef& r) { return r ? r->GetComponent<Text>() : nullptr; }
  // The translation the scene's language manager holds for a key.
  static std::string localized(const char* key) {
    auto* lang = Localization::GetInstance();
    return lang ? lang->GetString(key) : "";
  }
};
}  // namespace

TEST_F(TowerControllerHooksTest, TheProfileSetterRefreshesTheCountersUnlessTheValueIsNegative) {
  load(0);
  UiController* ui = UiController::Instance();
  ASSERT_NE(ui, nullptr);
  Profile::Current().reviveMoney = 7;
  struct Case {
    const char* name;
    int value;
    ObjectRef UiController::*label;
    const char* shows;
  } cases[] = {
      {"spirit", 3, &UiController::staminaCount, "3"},
      {"revivemoney", 8, &UiController::reviveMoneyText, "8"},
      {"currentTickets", 4, &UiController::hellTickets, "x4"},
      {"coin", 2, &UiController::reviveMoneyText, "8"},  // every accepted change redraws the wallet
      {"gold", 2, &UiController::reviveMoneyText, "8"},  // so does a name the setter does not know
      {"revivemoney", -1, &UiController::reviveMoneyText, "?"},
      {"currentTickets", -1, &UiController::hellTickets, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    Text* label = text(ui->*c.label);
    ASSERT_NE(label, nullptr);
    label->text = "?";
    Profile::Current().Set(c.name, c.value);
    EXPECT_EQ(label->text, c.shows);
  }
}

TEST_F(TowerControllerHooksTest, LoadingTheProfileShowsTheLevelKind) {
  struct Case {
    int level, rewardRow;
    Color labels;
    const char* stageKey;  // none: the stage label stays hidden
  } cases[] = {
      {0, -1, {0, 0, 0, 1}, nullptr},      // normal
      {9, -1, {1, 1, 1, 1}, "CHALLENGE"},  // row 10 is a challenge level
      {0, 2, {0, 0, 0, 1}, "REWARDS"},     // a row of the reward table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level * 100 + c.rewardRow);
    RunState::Current().rewardRow = c.rewardRow;
    load(c.level);
    BallController* ball = BallController::Instance();
    UiController* ui = UiController::Instance();
    ASSERT_TRUE(ball && ui);
    for (const ObjectRef* r : {&ball->scoreText, &ball->levelFrom, &ball->levelTo}) {
      Text* label = text(*r);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->color.r, c.labels.r) << (*r)->name;
      EXPECT_EQ(label->color.g, c.labels.g) << (*r)->name;
      EXPECT_EQ(label->color.b, c.labels.b) << (*r)->name;
    }
    EXPECT_EQ(ui->stageText->activeSelf(), c.stageKey != nullptr);
    if (c.stageKey) {
      EXPECT_EQ(text(ui->stageText)->text, localized(c.stageKey));
    }
  }
}

TEST_F(TowerControllerHooksTest, AGameStartReloadsTheWalletIntoTheCounters) {
  TowerController* b = load(0);
  ASSERT_NE(b, nullptr);
  UiController* ui = UiController::Instance();
  Prefs::SetInt("revivemoney", 6);
  text(ui->reviveMoneyText)->text = "?";
  b->StartGame();
  EXPECT_EQ(text(ui->reviveMoneyText)->text, "6");
}

TEST_F(TowerControllerHooksTest, TheBuiltLevelShowsTheFrontEffectOfItsKind) {
  for (int level : {0, 9}) {
    SCOPED_TRACE(level);
    TowerController* b = load(level);
    BallController* ball = BallController::Instance();
    ASSERT_TRUE(b && ball);
    World& w = World::Current();
    std::vector<GameObject*> effects = {w.Create("front0"), w.Create("front1"), w.Create("front2")};
    ball->frontSceneEffects = effects;
    b->StartGame();
    ASSERT_GT(b->layers.size(), 2u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(effects[size_t(k)]->activeSelf(), k == Profile::Current().levelKind) << k;
  }
}

TEST_F(TowerControllerHooksTest, ANextLevelStartsWithTheCameraFollowing) {
  TowerController* b = load(3);
  CameraController* cam = CameraController::Instance();
  ASSERT_TRUE(b && cam);
  cam->following = false;  // as the win's lift leaves it
  RunState::Current().startNextLevelOnLoad = true;
  b->Start();
  EXPECT_TRUE(cam->following);
  EXPECT_FALSE(RunState::Current().startNextLevelOnLoad);
  EXPECT_EQ(RunState::Current().playState, PlayState::Playing);
  EXPECT_GT(b->layers.size(), 2u);
}

TEST_F(TowerControllerHooksTest, TheSceneStartAsksForAVideoOnlyWhenNoneIsReady) {
  for (double fill : {1.0, 0.0}) {
    SCOPED_TRACE(fill);
    StartOver();  // a fresh ad manager for each case
    adsFill(fill);
    TowerController* b = load(0);
    ASSERT_NE(b, nullptr);
    settle(5);  // the first loads have filled or failed
    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    const bool ready = ads->IsRewardedVideoReady();
    EXPECT_EQ(ready, fill == 1.0);
    size_t reports = 0;
    AdManager::ObserveReports([&reports](const std::string&, const std::string&) { ++reports; });
    const int requests = ads->_rewardBasedVideoAdRequestCount;
    b->Start();
    AdManager::ObserveReports({});
    EXPECT_EQ(ads->_rewardBasedVideoAdRequestCount, requests + (ready ? 0 : 1));
    if (ready) {
      EXPECT_EQ(reports, 0u) << "a ready video is not asked for again";
    }
  }
}

TEST_F(TowerControllerHooksTest, ABareTowerStartsWithoutScreensBallCameraOrAds) {
  Prefs::SetInt("currentLevel", 9);   // a challenge level: labels and stage text are wanted
  Prefs::SetInt("currentSpirit", 0);  // and no stamina, so the shop would be wanted too
  RunState::Current().startNextLevelOnLoad = true;
  World& w = World::Current();
  w.BeginBatch();
  TowerController* b = w.Create("Base")->AddComponent<TowerController>();
  w.EndBatch();
  Frames(1);
  EXPECT_FALSE(RunState::Current().startNextLevelOnLoad);
  EXPECT_EQ(b->layers.size(), 0u);
  EXPECT_EQ(w.Find("AdmobUtil", true), nullptr) << "nobody could show a video, so none is asked for";
  for (const char* name : {"spirit", "currentTickets", "revivemoney"}) Profile::Current().Set(name, 2);
  EXPECT_EQ(Profile::Current().hellTickets, 2);
}
