// The ball in the real game scene: passing layers, contacts, power-ups and the end of a run.
// Physics is not stepped here; the ball is placed by hand and contacts are handed to it.
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/Options.h"
#include "ball/NewAddCoreText.h"
#include "ball/NewAddNanGuaReward.h"
#include "ball/PicMoveByCruve.h"
#include "ball/mc.h"
#include "config/Config.h"
#include "diagnostics/Debug.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "platform/physics/Physics.h"
#include "platform/services/AdServices.h"
#include "scene/GameScene.h"
#include "support/GameSceneFixture.h"
#include "tower/Base.h"
#include "ui/SkinsListInfo.h"
#include "ui/UI.h"

using namespace engine;

namespace {
class BallPlayTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    mc::score = 0;
    mc::_durTime = 0;
    mc::NextProcess = false;
    Prefs::SetInt("currentSpirit", 5);
  }
  mc* start(int level) {
    ball = StartGameAt(level);
    base = Base::Instance();
    return ball;
  }
  GameObject* layer(int i) { return base->platforms[size_t(i)].get(); }
  int layers() { return int(base->platforms.size()); }
  // A segment of the next layer with the tag; made when the layer has none.
  GameObject* segment(const std::string& tag, int i = -1) {
    GameObject* l = layer(i < 0 ? ball->currentPlayformId : i);
    for (GameObject* c : l->children())
      if (c->tag == tag && c->GetComponent<SectorCollider>()) return c;
    GameObject* s = World::Current().Create(tag == "Fail" ? "deadly" : "segment", l);
    s->tag = tag;
    s->AddComponent<SectorCollider>();
    return s;
  }
  // Puts the ball just under layer i and runs a frame.
  void dropBelow(int i) {
    Vec3 p = ball->gameObject()->position();
    p.y = layer(i)->position().y - 0.5f;
    ball->gameObject()->SetPosition(p);
    Frames(1);
  }
  void showShield(bool on) { ball->skinEffectList[6]->SetActive(on); }

  Base* base = nullptr;
  mc* ball = nullptr;
};
}  // namespace

TEST_F(BallPlayTest, FallingThroughLayersScoresTheGrowingComboAndABounceResetsIt) {
  struct Case {
    int level;
    std::vector<int> steps;
  } cases[] = {{0, {1, 2, 3}}, {2, {3, 6, 9}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    mc::score = 0;
    ASSERT_NE(start(c.level), nullptr);
    ASSERT_GE(layers(), 5);
    ball->scoreInRow = c.level + 1;
    int expected = 0;
    for (int k = 0; k < 3; ++k) {
      dropBelow(k);
      expected += c.steps[size_t(k)];
      EXPECT_EQ(mc::score, expected);
      EXPECT_EQ(ball->currentPlayformId, k + 1);
    }
    EXPECT_EQ(ball->scoreInRow, c.steps[2] + c.level + 1);
    ball->OnSolidContact(segment("Untagged"));
    EXPECT_EQ(ball->scoreInRow, c.level + 1);
    EXPECT_TRUE(ball->setUpvelocity);
    Frames(1);
    EXPECT_EQ(ball->body()->velocity.y, 60.0f);
  }
}

TEST_F(BallPlayTest, OneLayerIsPassedPerFrame) {
  ASSERT_NE(start(0), nullptr);
  Vec3 p = ball->gameObject()->position();
  p.y = layer(1)->position().y - 0.5f;
  ball->gameObject()->SetPosition(p);
  Frames(1);
  EXPECT_EQ(ball->currentPlayformId, 1);
  Frames(1);
  EXPECT_EQ(ball->currentPlayformId, 2);
}

TEST_F(BallPlayTest, LandingSmashesAboveTheThresholdOnSafeAndDeadlySegments) {
  struct Case {
    const char* tag;
    int combo;
    int scoreGain;
    bool smashed;
    bool dead;
  } cases[] = {{"Untagged", 4, 4, true, false},
               {"Fail", 4, 1, true, false},
               {"Untagged", 3, 0, false, false},
               {"Fail", 3, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.combo));
    mc::score = 0;
    Prefs::SetInt("FailCount", 0);
    ASSERT_NE(start(0), nullptr);
    dropBelow(0);
    const int id = ball->currentPlayformId, before = mc::score;
    ball->scoreInRow = c.combo;
    ball->OnSolidContact(segment(c.tag));
    if (c.dead) ball->OnSolidContact(segment(c.tag));  // a second touch of the same spikes
    EXPECT_EQ(mc::score - before, c.scoreGain);
    EXPECT_EQ(ball->currentPlayformId, c.smashed ? id + 1 : id);
    EXPECT_EQ(mc::stat == userstat::DEAD, c.dead);
    EXPECT_EQ(Prefs::GetInt("FailCount"), c.dead ? 1 : 0);
    if (c.dead) {
      EXPECT_TRUE(ball->restartMenu->activeInHierarchy());
      EXPECT_FALSE(ball->isActive);
      EXPECT_TRUE(ball->body()->isKinematic);
    }
  }
}

TEST_F(BallPlayTest, TheShieldTakesOneDeadlyContactAndBreaksTheNextLayer) {
  ASSERT_NE(start(0), nullptr);
  dropBelow(0);
  const int id = ball->currentPlayformId;
  GameObject* next = layer(id);
  showShield(true);
  ball->OnSolidContact(segment("Fail"));
  EXPECT_NE(mc::stat, userstat::DEAD);
  EXPECT_FALSE(ball->shieldShown());
  EXPECT_TRUE(ball->setUpvelocity);
  EXPECT_EQ(next->childCount(), 0);  // its pieces now fly apart under wPlatforms
  ball->currentPlatform.reset(nullptr);
  GameObject* below = segment("Fail", id + 1);
  ball->currentPlayformId = id + 1;
  ball->OnSolidContact(below);
  EXPECT_EQ(mc::stat, userstat::DEAD);
}

TEST_F(BallPlayTest, TheFinishWinsWithAHighComboAndPaysTheLevel) {
  Prefs::SetInt("currentSpirit", 3);
  ASSERT_NE(start(0), nullptr);
  Base::currentSpirit = 3;
  WallClock::Advance(12.0);
  ball->currentPlayformId = layers() - 1;
  ball->scoreInRow = 50;
  GameObject* fin = layer(layers() - 1);
  ASSERT_EQ(fin->tag, "Finish");
  ball->OnSolidContact(segment("Finish"));
  // The ring's next segment touched in the same step.
  GameObject* seam = World::Current().Create("segment", fin);
  seam->tag = "Finish";
  ball->OnSolidContact(seam);
  EXPECT_EQ(ball->scoreInRow, 0);
  EXPECT_EQ(mc::stat, userstat::EVENT);
  EXPECT_TRUE(mc::go2Next);
  EXPECT_TRUE(fin->activeSelf());
  Frames(20);
  EXPECT_EQ(Prefs::GetInt("currentLevel"), 1);
  EXPECT_EQ(Base::currentSpirit, 3 + Config::vardata().getInt(Config::FinishGiveSpirit, "NULL"));
  EXPECT_TRUE(ball->finishMenu->activeInHierarchy());
  EXPECT_EQ(ball->finishLevelText->GetComponent<Text>()->text, "Level 1 passed");
  EXPECT_EQ(mc::stat, userstat::WAITTING);
  // A second start of the sequence for the same win does nothing.
  ball->Next();
  Frames(20);
  EXPECT_EQ(Prefs::GetInt("currentLevel"), 1);
}

TEST_F(BallPlayTest, AWinThatEarnsASkinAsksFirstUnlessTheMessageBoxIsTaken) {
  for (bool boxTaken : {false, true}) {
    SCOPED_TRACE(boxTaken ? "another box open" : "box free");
    Base::strSkin = "10000000000000000000";
    ASSERT_NE(start(4), nullptr);  // finishing the fifth level earns skin 1
    UI* ui = UI::Instance();
    ASSERT_NE(ui, nullptr);
    if (boxTaken) ui->MessageBox("busy", "", nullptr);
    ball->currentPlayformId = layers() - 1;
    ball->OnSolidContact(segment("Finish"));
    EXPECT_TRUE(Base::hasGotSkin(1));
    Frames(20);
    if (!boxTaken) {
      EXPECT_EQ(Prefs::GetInt("currentLevel"), 4) << "waits for the answer";
      ui->messageYes->GetComponent<Button>()->Click();
      Frames(20);
      EXPECT_EQ(Base::currentSkin, 1) << "\"Yes\" wears the new skin";
      EXPECT_EQ(Prefs::GetInt("currentSkin"), 1);
      ASSERT_NE(SkinsListInfo::Find(), nullptr);
      EXPECT_EQ(SkinsListInfo::Find()->Shown(), 1);
    }
    EXPECT_EQ(Prefs::GetInt("currentLevel"), 5);
    EXPECT_TRUE(ball->finishMenu->activeInHierarchy());
  }
}

TEST_F(BallPlayTest, DragFallsWithDepthAndFreeFallAndAFlashHoldsItUntilAContact) {
  ASSERT_NE(start(12), nullptr);
  const int n = layers();
  ASSERT_GT(n, 4);
  Rigidbody* rb = ball->body();
  ASSERT_NE(rb, nullptr);
  const float dt = 1.0f / 60.0f;
  // (layer index, seconds already in free fall) → startDrag 1.5 … finalDrag 0.8 by depth,
  // minus 0.1 … 1.68 over 1.98 s of falling, never below 0.
  struct Case {
    int id;
    float falling;
    float drag;
  };
  const float half = 1.5f + (0.8f - 1.5f) * (float((n - 1) / 2) / float(n - 1));
  for (const Case& c : {Case{0, 0.0f, 1.5f - 0.1f - 1.58f * dt / 1.98f}, Case{(n - 1) / 2, 0.99f - dt, half - 0.89f},
                        Case{n - 1, 5.0f, 0.0f}}) {
    ball->currentPlayformId = c.id;
    ball->dropTime = c.falling;
    ball->gameObject()->SetPosition({0, layer(c.id)->position().y + 5, ball->gameObject()->position().z});
    Frames(1);
    EXPECT_NEAR(rb->drag, c.drag, 1e-3f) << "layer " << c.id << ", falling " << c.falling << " s";
  }

  // The flash: 6.2 while it runs, then the depth's drag alone (no fall term) in the frame it ends.
  ball->currentPlayformId = 0;
  ball->gameObject()->SetPosition({0, layer(0)->position().y + 5, ball->gameObject()->position().z});
  ball->Flash();
  EXPECT_EQ(Prefs::GetInt("FlashCount"), 1);
  for (int i = 0; i < 300; ++i) {  // 3.6 s is 216 frames
    ball->dropTime = 0.5f;
    Frames(1);
    if (ball->flashTime <= 0) break;
    ASSERT_FLOAT_EQ(rb->drag, 6.2f) << "frame " << i;
  }
  EXPECT_EQ(ball->flashTime, 0.0f);
  EXPECT_FLOAT_EQ(rb->drag, 1.5f);

  // Any solid contact ends it at once.
  ball->Flash();
  ASSERT_GT(ball->flashTime, 0.0f);
  ball->OnSolidContact(segment("Untagged", 0));
  EXPECT_EQ(ball->flashTime, 0.0f);
  EXPECT_FALSE(ball->psFlash->activeSelf());
}

TEST_F(BallPlayTest, ABoostNearTheBottomStopsAtTheFinishLayer) {
  ASSERT_NE(start(0), nullptr);
  const int n = layers();
  ball->currentPlayformId = n - 3;
  ball->Boost();
  EXPECT_TRUE(ball->isInBoost);
  for (int i = 0; i < 120 && ball->isInBoost; ++i) Frames(1);
  EXPECT_FALSE(ball->isInBoost);
  EXPECT_EQ(ball->currentPlayformId, n - 1);
  EXPECT_TRUE(layer(n - 1)->activeSelf());
  EXPECT_EQ(Prefs::GetInt("BoostCount"), 1);
}

TEST_F(BallPlayTest, ASmashCollectsCoinsAndCrownsButNotPumpkins) {
  ASSERT_NE(start(0), nullptr);
  dropBelow(0);
  GameObject* next = layer(ball->currentPlayformId);
  auto pickup = [&](const std::string& tag) {
    GameObject* p = World::Current().Create(tag, next);
    p->tag = tag;
    GameObject* t = World::Current().Create("trigger", p);
    t->tag = tag;
    t->AddComponent<BoxCollider>()->isTrigger = true;
    return p;
  };
  pickup("coin");
  pickup("crown");
  pickup("pumpin");
  const int coins = Base::currentCoin, crowns = Base::currentCrown;
  ball->scoreInRow = 10;
  ball->OnSolidContact(segment("Untagged"));
  EXPECT_EQ(Base::currentCoin, coins + 1);
  EXPECT_EQ(Base::currentCrown, crowns + 1);
  EXPECT_EQ(Prefs::GetInt("currentCoin"), coins + 1);
  EXPECT_EQ(Prefs::GetInt("GotPumpinCount"), 0);
}

TEST_F(BallPlayTest, AFullWalletOrCounterStaysFullOnPickupsAndSaysSoOnce) {
  for (const char* key : {"currentCoin", "currentDiamond", "currentCrown", "currentDepth"}) Prefs::SetInt(key, INT_MAX);
  ASSERT_NE(start(0), nullptr);
  for (const char* key : {"BoostCount", "FlashCount"}) Prefs::SetInt(key, INT_MAX);  // counted per game
  Debug::_logList.clear();
  Base::gametype = 2;  // a reward level, so a broken layer digs too
  for (int round = 0; round < 2; ++round) {
    dropBelow(ball->currentPlayformId);
    GameObject* next = layer(ball->currentPlayformId);
    for (const char* tag : {"coin", "diamond", "crown"}) {
      GameObject* p = World::Current().Create(tag, next);
      p->tag = tag;
      GameObject* t = World::Current().Create("trigger", p);
      t->tag = tag;
      t->AddComponent<BoxCollider>()->isTrigger = true;
    }
    ball->scoreInRow = 10;
    ball->OnSolidContact(segment("Untagged"));
    ball->Boost();
    ball->Flash();
  }
  Base::gametype = 0;
  EXPECT_EQ(Base::currentCoin, INT_MAX);
  EXPECT_EQ(Base::currentDiamond, INT_MAX);
  EXPECT_EQ(Base::currentCrown, INT_MAX);
  EXPECT_EQ(Base::currentDepth, INT_MAX);
  for (const char* key : {"currentCoin", "currentDiamond", "currentCrown", "BoostCount", "FlashCount", "currentDepth"})
    EXPECT_EQ(Prefs::GetInt(key), INT_MAX) << key;
  for (const char* what : {"coin", "diamond", "crown"}) {
    const std::string said = std::string("[mc] the ") + what + " count is at its most";
    EXPECT_EQ(std::count_if(Debug::_logList.begin(), Debug::_logList.end(),
                            [&](const std::string& l) { return l.find(said) != std::string::npos; }),
              1)
        << what;
  }
}

TEST_F(BallPlayTest, ALevelStoredBelowTheFirstPlaysTheFirst) {
  ASSERT_NE(start(INT_MIN), nullptr);
  EXPECT_EQ(Base::currentLevel, 0);
  EXPECT_EQ(ball->levelFrom->GetComponent<Text>()->text, "1");
  dropBelow(0);
  dropBelow(1);
  EXPECT_EQ(mc::score, 1 + 2);
  EXPECT_EQ(ball->scoreInRow, 3);
}

TEST_F(BallPlayTest, EveryBrokenLayerOfARewardLevelDigsOneDeeper) {
  ASSERT_NE(start(0), nullptr);
  Base::gametype = 2;
  Base::currentDepth = 4;
  dropBelow(0);
  EXPECT_EQ(Base::currentDepth, 5);
  ball->scoreInRow = 10;
  ball->OnSolidContact(segment("Untagged"));
  EXPECT_EQ(Prefs::GetInt("currentDepth"), 6);
  // A deadly segment ends a reward level as a win.
  ball->scoreInRow = 1;
  ball->OnSolidContact(segment("Fail"));
  EXPECT_EQ(mc::stat, userstat::EVENT);
  Base::gametype = 0;
}

TEST_F(BallPlayTest, SegmentsOfALayerBrokenByAnEarlierContactOfTheSameStepDontKill) {
  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield ? "shield" : "smash");
    ASSERT_NE(start(0), nullptr);
    dropBelow(0);
    const int id = ball->currentPlayformId;
    // The ball lands where two deadly segments meet: the step reports both.
    GameObject* first = segment("Fail");
    GameObject* second = World::Current().Create("deadly", layer(id));
    second->tag = "Fail";
    second->AddComponent<SectorCollider>();
    if (shield)
      showShield(true);
    else
      ball->scoreInRow = 10;  // above the smash threshold of level 1
    for (GameObject* s : {first, second}) {
      Collision c;
      c.collider = s->GetComponent<SectorCollider>();
      c.gameObject = s;
      ball->OnCollisionEnter(c);
    }
    EXPECT_EQ(mc::stat, userstat::PLAYING);
    EXPECT_TRUE(ball->isActive);
  }
}

TEST_F(BallPlayTest, ARevivePutsTheBallBackAboveWithTheShield) {
  ASSERT_NE(start(0), nullptr);
  auto worldRadius = [&] {
    const Vec3 s = ball->gameObject()->lossyScale();
    return ball->gameObject()->GetComponent<SphereCollider>()->radius * std::max({s.x, s.y, s.z});
  };
  const float radius = worldRadius();
  dropBelow(0);
  dropBelow(1);
  ball->OnSolidContact(segment("Fail"));
  ASSERT_EQ(mc::stat, userstat::DEAD);
  const float y = ball->gameObject()->position().y;
  ball->Revive();
  EXPECT_EQ(ball->currentPlayformId, 1);
  EXPECT_FLOAT_EQ(ball->gameObject()->position().y, y + 20.0f);
  EXPECT_TRUE(ball->shieldShown());
  EXPECT_TRUE(ball->isActive);
  EXPECT_FALSE(ball->body()->isKinematic);
  EXPECT_EQ(mc::stat, userstat::PLAYING);
  EXPECT_EQ(Prefs::GetInt("ReviveCount"), 1);
  EXPECT_FALSE(ball->restartMenu->activeInHierarchy());
  EXPECT_NEAR(worldRadius(), radius, 1e-5f) << "as big as before, to fit through the same gaps";
  // A death on the first layer has no layer above to go back to.
  ball->currentPlayformId = 0;
  ball->Revive();
  EXPECT_EQ(ball->currentPlayformId, 0);
}

TEST_F(BallPlayTest, ARestartChargesStaminaCountsTheSessionAndReloads) {
  ASSERT_NE(start(0), nullptr);
  mc::score = 40;
  const int loads = SceneManager::loadCount();
  services::AdServices::RunCommand({"cap", "off"});  // an interstitial may show at once
  ball->Restart();
  ball->Restart();  // a second tap before the reload
  EXPECT_EQ(Prefs::GetInt("currentSpirit"), 5 - Config::vardata().getInt(Config::EnterUseSpirit, "NULL"));
  EXPECT_EQ(Prefs::GetInt("sessionsCount"), 1);
  EXPECT_EQ(mc::score, 0);
  EXPECT_EQ(mc::stat, userstat::WAITTING);
  // The restart's interstitial holds the game: the reload waits for its close.
  ASSERT_TRUE(services::AdServices::Covering().showing);
  Frames(20);
  EXPECT_EQ(SceneManager::loadCount(), loads);
  services::AdServices::Close();
  Frames(20);
  EXPECT_EQ(SceneManager::loadCount(), loads + 1);
}

TEST(BallPlayTime, TheShownTimeSumsTheStretchesAndNeverGoesBelowZero) {
  mc::startTime = WallClock::ToLocal(1'000'000'000'000LL);
  mc::_durTime = 5.7;
  EXPECT_EQ(mc::PlayedSeconds(WallClock::ToLocal(1'000'000'010'900LL)), 15);
  mc::_durTime = 0.0;
  EXPECT_EQ(mc::PlayedSeconds(WallClock::ToLocal(999'999'990'000LL)), 0);
}

TEST_F(BallPlayTest, StoredSkinAndMaterialStringsOfTheWrongShapeKeepWhatTheyHold) {
  const std::string m6 = "0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0";
  struct Case {
    std::string skin, material;
    std::string skinAfter;
    int currentSkinAfter;  // 1 is stored; kept while that skin is owned
    std::string materialAfter;
  } cases[] = {
      {"1000000000000000000", "1,2", "10000000000000000000", 0, "1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"11000000000000000000", m6, "11000000000000000000", 1, m6},
      {"0110000000000000000001", m6 + ",9", "11100000000000000000", 1, m6},  // cut to 20; skin 0 is always owned
      {"1x1", "0,0,0,0,0,0,3", "10100000000000000000", 0, m6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    Base::skinMaterial.fill(7);
    Prefs::SetString("strSkin", c.skin);
    Prefs::SetInt("currentSkin", 1);
    Prefs::SetString("strMaterial", c.material);
    ASSERT_NE(start(0), nullptr);
    EXPECT_EQ(Base::strSkin, c.skinAfter);
    EXPECT_EQ(Prefs::GetString("strSkin"), c.skinAfter);
    EXPECT_EQ(Base::currentSkin, c.currentSkinAfter);
    EXPECT_EQ(Base::strMaterial, c.materialAfter);
    EXPECT_EQ(Prefs::GetString("strMaterial"), c.materialAfter);
    EXPECT_EQ(Base::JoinList(Base::skinMaterial), c.materialAfter);
  }
}

TEST_F(BallPlayTest, AtTheLastLevelTheCounterAndTheScoresStopRatherThanWrap) {
  ASSERT_NE(start(INT_MAX), nullptr);
  ASSERT_EQ(Base::currentLevel, Base::kMaxLevel);
  EXPECT_EQ(ball->levelFrom->GetComponent<Text>()->text, std::to_string(Base::kMaxLevel + 1));
  EXPECT_EQ(ball->levelTo->GetComponent<Text>()->text, std::to_string(Base::kMaxLevel + 2));

  mc::score = INT_MAX - 10;
  ball->scoreInRow = INT_MAX - 10;
  dropBelow(0);
  EXPECT_EQ(mc::score, INT_MAX);
  EXPECT_EQ(ball->scoreInRow, INT_MAX);

  Prefs::SetInt("FailCount", INT_MAX);
  ball->Fail();
  EXPECT_EQ(Prefs::GetInt("FailCount"), INT_MAX);

  Prefs::SetString("strSkin", "11111111111111111111");  // no skin to ask about before the panel
  ASSERT_NE(start(INT_MAX), nullptr);
  ball->currentPlayformId = layers() - 1;
  ball->OnSolidContact(segment("Finish"));
  Frames(20);
  EXPECT_EQ(Base::currentLevel, Base::kMaxLevel);
  EXPECT_EQ(Prefs::GetInt("currentLevel"), Base::kMaxLevel);
  EXPECT_EQ(ball->finishLevelText->GetComponent<Text>()->text,
            "Level " + std::to_string(Base::kMaxLevel + 1) + " passed");
}

TEST_F(BallPlayTest, DeathRecordsTheBestScoreOrTheHellProgress) {
  ASSERT_NE(start(0), nullptr);
  Prefs::SetInt("bestScore", 10);
  mc::score = 25;
  ball->Fail();
  EXPECT_EQ(Prefs::GetInt("bestScore"), 25);
  EXPECT_TRUE(ball->newRecord->activeInHierarchy());
  EXPECT_EQ(ball->bestScore->GetComponent<Text>()->text, "10");
  EXPECT_EQ(ball->nowScore->GetComponent<Text>()->text, "25");
  EXPECT_TRUE(ball->reviveBTN->activeSelf());

  // Hell mode: the share of the tower passed, never lowered.
  ASSERT_NE(start(0), nullptr);
  Base::GameMode = 1;
  Base::setHellData(1, 0);
  ball->currentPlayformId = 0;
  Frames(1);
  EXPECT_EQ(Base::getHellData(1), 0);  // nothing written on the first layer
  ball->Fail();                        // nor by a death there: 0 % is no record
  EXPECT_EQ(Base::getHellData(1), 0);
  EXPECT_FALSE(ball->newRecord->activeInHierarchy());
  EXPECT_EQ(ball->nowScore->GetComponent<Text>()->text, "0%");

  ASSERT_NE(start(0), nullptr);
  const int n = layers();
  ball->currentPlayformId = (n - 1) / 2;
  const int pct = ball->currentPlayformId * 100 / (n - 1);
  ball->Fail();
  EXPECT_EQ(Base::getHellData(1), pct);
  EXPECT_EQ(ball->nowScore->GetComponent<Text>()->text, std::to_string(pct) + "%");
  EXPECT_FALSE(ball->reviveBTN->activeSelf());
  EXPECT_EQ(Prefs::GetInt("FailCount"), 0);  // hell deaths are not counted
  ball->currentPlayformId = 1;
  Frames(1);
  EXPECT_EQ(Base::getHellData(1), pct);
  Base::GameMode = 0;
}

TEST_F(BallPlayTest, ABoostCollectedBySmashingLeavesNoLayerStandingAboveTheBall) {
  ASSERT_NE(start(12), nullptr);  // a tall hand-made tower
  ASSERT_GE(layers(), 10);
  dropBelow(0);
  GameObject* next = layer(ball->currentPlayformId);
  GameObject* p = World::Current().Create("boost", next);
  p->tag = "boost";
  GameObject* t = World::Current().Create("trigger", p);
  t->tag = "Boost";
  t->AddComponent<BoxCollider>()->isTrigger = true;
  ball->scoreInRow = 50;
  ball->OnSolidContact(segment("Untagged"));
  EXPECT_EQ(layer(2)->childCount(), 0);  // the boost smashes the layer after the smashed one
  for (int i = 0; i < 240 && ball->isInBoost; ++i) Frames(1);
  EXPECT_GE(Prefs::GetInt("BoostCount"), 1);  // the tower may hold more boosts that the smashes collect
  EXPECT_GE(ball->currentPlayformId, 6);
  for (int i = 1; i < ball->currentPlayformId; ++i) {
    SCOPED_TRACE(i);
    int solid = 0;
    for (GameObject* c : layer(i)->children())
      if (c->GetComponent<SectorCollider>()) ++solid;
    EXPECT_EQ(solid, 0);
  }
}

TEST_F(BallPlayTest, PopupsKeepThreeAndRewardIconsFlyToTheirCounter) {
  ASSERT_NE(start(0), nullptr);
  NewAddCoreText* pops = ball->m_newAddCoreText.get();
  ASSERT_NE(pops, nullptr);
  for (int i = 1; i <= 4; ++i) pops->AddText(i);
  ASSERT_EQ(pops->_ListAddScore.size(), 3u);
  EXPECT_EQ(pops->_ListAddScore.front()->GetComponentInChildren<Text>(true)->text, "+2");
  EXPECT_EQ(NewAddNanGuaReward::SpriteIndex("vampire"), 6);
  EXPECT_EQ(NewAddNanGuaReward::SpriteIndex("nothing"), 5);

  // The stamina counter's spot on the canvas, shown while the main screen is hidden.
  GameObject* target = World::Current().FindWithTag("spriteTargetPos");
  ASSERT_NE(target, nullptr);
  ball->picMove("spirit");
  auto flights = World::Current().FindObjectsOfType<PicMoveByCruve>();
  ASSERT_EQ(flights.size(), 1u);
  GameObject* icon = flights[0]->gameObject();
  EXPECT_EQ(icon->GetComponent<Image>()->sprite, flights[0]->sprite);
  auto gap = [&] {
    Vec2 d = CanvasCentreOf(target) - CanvasCentreOf(icon);
    return std::sqrt(d.x * d.x + d.y * d.y);
  };
  const float start = gap();
  ASSERT_GT(start, 100.0f);
  Frames(50);  // 0.83 s: most of the way, on screen as well as in its transform
  EXPECT_LT(gap(), start * 0.2f);
  Frames(20);
  EXPECT_TRUE(World::Current().FindObjectsOfType<PicMoveByCruve>().empty());
}

TEST_F(BallPlayTest, PumpkinsPayEveryKindOfTheirTable) {
  ASSERT_NE(start(0), nullptr);
  Base::skinMaterial.fill(0);
  Base::strSkin = "10000000000000000000";
  const int spirit = Base::currentSpirit;
  Random::InitState(3);
  for (int i = 0; i < 60; ++i) {
    ball->currentPlayformId = 1;  // power-ups always find a layer to break
    ball->pumpin();
    Frames(1);
  }
  EXPECT_EQ(Prefs::GetInt("GotPumpinCount"), 60);
  EXPECT_GT(Prefs::GetInt("BoostCount"), 0);
  EXPECT_GT(Prefs::GetInt("FlashCount"), 0);
  EXPECT_GT(Base::currentSpirit, spirit);
  EXPECT_GT(Base::skinMaterial[6] + Base::skinMaterial[7], 0);
}
