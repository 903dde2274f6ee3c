// The ball in the real game scene: passing layers, contacts, power-ups and the end of a run.
// Physics is not stepped here; the ball is placed by hand and contacts are handed to it.
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/Options.h"
#include "ball/BallController.h"
#include "ball/FlyingRewardIcon.h"
#include "ball/PumpkinRewardPopups.h"
#include "ball/ScorePopups.h"
#include "ball/SkinModelList.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "platform/physics/Physics.h"
#include "platform/services/AdServices.h"
#include "profile/RunState.h"
#include "scene/GameScene.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

using namespace engine;

namespace {
// Sets up a real game scene at a chosen level and drives the ball without physics. A test calls
// start first, because the other helpers work through the ball and tower pointers it fills in. It
// then sets fields such as combo or nextLayerIndex, moves the ball past a layer or hands it a
// contact, and runs frames so that pending effects take place. Results are read from the ball, the
// current RunState and Profile, and the stored Prefs. Several tests start more than once, so
// values left by one round are reset by hand where they matter.
class BallPlayTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    RunState::Current().score = 0;
    RunState::Current().playedBeforeRevive = 0;
    RunState::Current().winPending = false;
    // The stamina the restart test counts down from; a test that needs another amount overwrites
    // it before start.
    Prefs::SetInt("currentSpirit", 5);
  }
  BallController* start(int level) {
    ball = StartGameAt(level);
    // Fetched again at each start, so that layer and segment look into the tower of the game just
    // started.
    base = TowerController::Instance();
    return ball;
  }
  GameObject* layer(int i) { return base->layers[size_t(i)].get(); }
  int layers() { return int(base->layers.size()); }
  // A segment of the next layer with the tag; made when the layer has none.
  GameObject* segment(const std::string& tag, int i = -1) {
    GameObject* l = layer(i < 0 ? ball->nextLayerIndex : i);
    // The collider is checked as well as the tag, so a child that merely carries the tag is passed
    // over. A new segment becomes a child of the layer, which lets a smash of that layer take it
    // along and a later call find it again.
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
    // Only the height changes. With a layer at y = -10 the ball goes to -10.5, and the frame that
    // follows notices the pass and moves nextLayerIndex on by one.
    p.y = layer(i)->position().y - 0.5f;
    ball->gameObject()->SetPosition(p);
    Frames(1);
  }
  // Switches entry 6 of the effect list directly, so a test can have the shield without collecting
  // anything.
  void showShield(bool on) { ball->skinEffectList[6]->SetActive(on); }

  TowerController* base = nullptr;
  BallController* ball = nullptr;
};
}  // namespace

TEST_F(BallPlayTest, FallingThroughLayersScoresTheGrowingComboAndABounceResetsIt) {
  // Each pass scores the current combo and then raises it by level + 1. Level 0 starts at 1 and
  // scores 1, 2, 3, together 6; level 2 starts at 3 and scores 3, 6, 9, together 18.
  struct Case {
    int level;
    std::vector<int> steps;
  } cases[] = {{0, {1, 2, 3}}, {2, {3, 6, 9}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    RunState::Current().score = 0;
    ASSERT_NE(start(c.level), nullptr);
    ASSERT_GE(layers(), 5);
    ball->combo = c.level + 1;
    int expected = 0;
    for (int k = 0; k < 3; ++k) {
      dropBelow(k);
      expected += c.steps[size_t(k)];
      EXPECT_EQ(RunState::Current().score, expected);
      EXPECT_EQ(ball->nextLayerIndex, k + 1);
    }
    // The combo already stands at what a fourth pass would score: 3 + 1 = 4 on level 0 and 9 + 3 =
    // 12 on level 2.
    EXPECT_EQ(ball->combo, c.steps[2] + c.level + 1);
    ball->OnSolidContact(segment("Untagged"));
    EXPECT_EQ(ball->combo, c.level + 1);
    EXPECT_TRUE(ball->bouncePending);
    // The contact only marks the bounce as pending; the upward speed is set in the next frame.
    Frames(1);
    EXPECT_EQ(ball->body()->velocity.y, 60.0f);
  }
}

TEST_F(BallPlayTest, OneLayerIsPassedPerFrame) {
  ASSERT_NE(start(0), nullptr);
  Vec3 p = ball->gameObject()->position();
  // The ball is now below layers 0 and 1 together, yet the index has to move one step in each
  // frame, so that no layer is skipped without being handled.
  p.y = layer(1)->position().y - 0.5f;
  ball->gameObject()->SetPosition(p);
  Frames(1);
  EXPECT_EQ(ball->nextLayerIndex, 1);
  Frames(1);
  EXPECT_EQ(ball->nextLayerIndex, 2);
}

TEST_F(BallPlayTest, LandingSmashesAboveTheThresholdOnSafeAndDeadlySegments) {
  // On level 0 a combo of 4 smashes and 3 does not. A smashed plain segment pays the combo, 4,
  // while a smashed deadly one pays 1. Below the threshold the plain segment just bounces the ball
  // and the deadly one kills.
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
    RunState::Current().score = 0;
    // The rounds share the stored counter, and the last one expects exactly 1.
    Prefs::SetInt("FailCount", 0);
    ASSERT_NE(start(0), nullptr);
    dropBelow(0);
    // Taken after the drop, which itself scored a point and moved the index, so that the
    // differences below belong to the contact alone.
    const int id = ball->nextLayerIndex, before = RunState::Current().score;
    ball->combo = c.combo;
    ball->OnSolidContact(segment(c.tag));
    // The repeated touch must not count a second death: FailCount is still expected to be 1.
    if (c.dead) ball->OnSolidContact(segment(c.tag));  // a second touch of the same spikes
    EXPECT_EQ(RunState::Current().score - before, c.scoreGain);
    EXPECT_EQ(ball->nextLayerIndex, c.smashed ? id + 1 : id);
    EXPECT_EQ(RunState::Current().playState == PlayState::Dead, c.dead);
    EXPECT_EQ(Prefs::GetInt("FailCount"), c.dead ? 1 : 0);
    if (c.dead) {
      EXPECT_TRUE(ball->restartMenu->activeInHierarchy());
      EXPECT_FALSE(ball->inPlay);
      EXPECT_TRUE(ball->body()->isKinematic);
    }
  }
}

TEST_F(BallPlayTest, TheShieldTakesOneDeadlyContactAndBreaksTheNextLayer) {
  ASSERT_NE(start(0), nullptr);
  dropBelow(0);
  const int id = ball->nextLayerIndex;
  // Kept before the contact, because the index may move on while the checks below still need this
  // layer.
  GameObject* next = layer(id);
  showShield(true);
  ball->OnSolidContact(segment("Fail"));
  EXPECT_NE(RunState::Current().playState, PlayState::Dead);
  EXPECT_FALSE(ball->shieldShown());
  EXPECT_TRUE(ball->bouncePending);
  EXPECT_EQ(next->childCount(), 0);  // its pieces now fly apart under brokenPieces
  // No frame runs between the two contacts, so the segment the ball landed on is forgotten by hand
  // before the next contact is handed over.
  ball->landedSegment.reset(nullptr);
  GameObject* below = segment("Fail", id + 1);
  ball->nextLayerIndex = id + 1;
  ball->OnSolidContact(below);
  // The first contact used up the shield, so the same kind of segment one layer down now kills.
  EXPECT_EQ(RunState::Current().playState, PlayState::Dead);
}

TEST_F(BallPlayTest, TheFinishWinsWithAHighComboAndPaysTheLevel) {
  Prefs::SetInt("currentSpirit", 3);
  ASSERT_NE(start(0), nullptr);
  Profile::Current().stamina = 3;
  WallClock::Advance(12.0);
  ball->nextLayerIndex = layers() - 1;
  // Far above what smashes an ordinary layer. The finish must still end the run as a win and stay
  // standing, which the activeSelf check below confirms.
  ball->combo = 50;
  GameObject* fin = layer(layers() - 1);
  ASSERT_EQ(fin->tag, "Finish");
  ball->OnSolidContact(segment("Finish"));
  // The ring's next segment touched in the same step.
  GameObject* seam = World::Current().Create("segment", fin);
  seam->tag = "Finish";
  // Must not win a second time: further down the level has risen by one and the stamina by a
  // single win's pay.
  ball->OnSolidContact(seam);
  EXPECT_EQ(ball->combo, 0);
  EXPECT_EQ(RunState::Current().playState, PlayState::Event);
  EXPECT_TRUE(RunState::Current().startNextLevelOnLoad);
  EXPECT_TRUE(fin->activeSelf());
  // The win is worked off over several frames: the state is Event straight after the contact and
  // Waiting once the panel is up.
  Frames(20);
  EXPECT_EQ(Prefs::GetInt("currentLevel"), 1);
  EXPECT_EQ(Profile::Current().stamina, 3 + Config::variables().getInt(Config::StaminaPerWin, "NULL"));
  EXPECT_TRUE(ball->finishMenu->activeInHierarchy());
  // Levels are counted from 0 and shown from 1, so finishing level 0 reads "Level 1" while the
  // stored level becomes 1.
  EXPECT_EQ(ball->finishLevelText->GetComponent<Text>()->text, "Level 1 passed");
  EXPECT_EQ(RunState::Current().playState, PlayState::Waiting);
  // A second start of the sequence for the same win does nothing.
  ball->Next();
  Frames(20);
  EXPECT_EQ(Prefs::GetInt("currentLevel"), 1);
}

TEST_F(BallPlayTest, AWinThatEarnsASkinAsksFirstUnlessTheMessageBoxIsTaken) {
  for (bool boxTaken : {false, true}) {
    SCOPED_TRACE(boxTaken ? "another box open" : "box free");
    // One digit per skin, and here only skin 0 is owned. Reset in each round, because the round
    // before has already earned skin 1.
    Profile::Current().ownedSkins = "10000000000000000000";
    ASSERT_NE(start(4), nullptr);  // finishing the fifth level earns skin 1
    UiController* ui = UiController::Instance();
    ASSERT_NE(ui, nullptr);
    // Occupies the message box before the win, so the question about the new skin cannot be put
    // and the win has to go on without an answer.
    if (boxTaken) ui->MessageBox("busy", "", nullptr);
    ball->nextLayerIndex = layers() - 1;
    ball->OnSolidContact(segment("Finish"));
    // The skin is granted by the contact itself, before any answer; the answer decides whether it
    // is worn.
    EXPECT_TRUE(Profile::Current().OwnsSkin(1));
    Frames(20);
    if (!boxTaken) {
      EXPECT_EQ(Prefs::GetInt("currentLevel"), 4) << "waits for the answer";
      ui->messageYes->GetComponent<Button>()->Click();
      Frames(20);
      EXPECT_EQ(Profile::Current().currentSkin, 1) << "\"Yes\" wears the new skin";
      EXPECT_EQ(Prefs::GetInt("currentSkin"), 1);
      ASSERT_NE(SkinModelList::Find(), nullptr);
      EXPECT_EQ(SkinModelList::Find()->Shown(), 1);
    }
    // Both ways end alike, one level up from 4 with the finish panel open.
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
  // The depth's share at the middle layer, with the same integer division as the index, so it also
  // holds for an even count. With 9 layers it is 1.5 - 0.7 * 4 / 8 = 1.15, and with 10 it is 1.5 -
  // 0.7 * 4 / 9, about 1.19.
  const float half = 1.5f + (0.8f - 1.5f) * (float((n - 1) / 2) / float(n - 1));
  // The frame adds its own dt to the fall time before the drag is worked out. The first case
  // therefore loses 0.1 and one frame's share, giving about 1.387. The second starts one frame
  // short of 0.99 s, half of 1.98, and loses 0.1 + 0.79 = 0.89. The last would come to 0.8 - 1.68,
  // below zero, and is held at 0.
  for (const Case& c : {Case{0, 0.0f, 1.5f - 0.1f - 1.58f * dt / 1.98f}, Case{(n - 1) / 2, 0.99f - dt, half - 0.89f},
                        Case{n - 1, 5.0f, 0.0f}}) {
    ball->nextLayerIndex = c.id;
    ball->dropTime = c.falling;
    // Five units above the layer, so the frame does not count it as passed and change the index
    // under test.
    ball->gameObject()->SetPosition({0, layer(c.id)->position().y + 5, ball->gameObject()->position().z});
    Frames(1);
    EXPECT_NEAR(rb->drag, c.drag, 1e-3f) << "layer " << c.id << ", falling " << c.falling << " s";
  }

  // The flash: 6.2 while it runs, then the depth's drag alone (no fall term) in the frame it ends.
  ball->nextLayerIndex = 0;
  ball->gameObject()->SetPosition({0, layer(0)->position().y + 5, ball->gameObject()->position().z});
  ball->Flash();
  EXPECT_EQ(Prefs::GetInt("FlashCount"), 1);
  for (int i = 0; i < 300; ++i) {  // 3.6 s is 216 frames
    // Held at half a second so that a fall term would show: it would take off 0.1 + 1.58 * 0.5 /
    // 1.98, about 0.5, and the drag after the flash would be near 1.0 instead of 1.5.
    ball->dropTime = 0.5f;
    Frames(1);
    // Leaves before the check on 6.2, since the frame that ends the flash already has the depth's
    // drag. The 300 is just an upper bound, and the check after the loop shows that the flash did
    // end.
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
  // Two layers remain above the finish, fewer than a boost could break. With 10 layers the index
  // goes from 7 to 9 and must stop there.
  ball->nextLayerIndex = n - 3;
  ball->Boost();
  EXPECT_TRUE(ball->inBoost);
  // Bounded, so a boost that did not end would fail the next check rather than hang the test.
  for (int i = 0; i < 120 && ball->inBoost; ++i) Frames(1);
  EXPECT_FALSE(ball->inBoost);
  EXPECT_EQ(ball->nextLayerIndex, n - 1);
  EXPECT_TRUE(layer(n - 1)->activeSelf());
  EXPECT_EQ(Prefs::GetInt("BoostCount"), 1);
}

TEST_F(BallPlayTest, ASmashCollectsCoinsAndCrownsButNotPumpkins) {
  ASSERT_NE(start(0), nullptr);
  dropBelow(0);
  GameObject* next = layer(ball->nextLayerIndex);
  // A pickup is a tagged object on the layer with a trigger collider on a child that carries the
  // tag too. Being part of the layer, it is reached when the layer is smashed.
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
  const int coins = Profile::Current().currentCoin, crowns = Profile::Current().currentCrown;
  // Well above the threshold of level 0, where 4 is already enough, so the contact smashes the
  // layer instead of bouncing.
  ball->combo = 10;
  ball->OnSolidContact(segment("Untagged"));
  EXPECT_EQ(Profile::Current().currentCoin, coins + 1);
  EXPECT_EQ(Profile::Current().currentCrown, crowns + 1);
  // A collected coin goes to the store at once as well as to the profile in memory.
  EXPECT_EQ(Prefs::GetInt("currentCoin"), coins + 1);
  EXPECT_EQ(Prefs::GetInt("GotPumpinCount"), 0);
}

TEST_F(BallPlayTest, AFullWalletOrCounterStaysFullOnPickupsAndSaysSoOnce) {
  // Stored before start, which loads the profile from these values.
  for (const char* key : {"currentCoin", "currentDiamond", "currentCrown", "currentDepth"}) Prefs::SetInt(key, INT_MAX);
  ASSERT_NE(start(0), nullptr);
  for (const char* key : {"BoostCount", "FlashCount"}) Prefs::SetInt(key, INT_MAX);  // counted per game
  // Drops lines written earlier, so the counts at the end cover just the pickups of the two
  // rounds.
  GameLog::screenLines.clear();
  Profile::Current().levelKind = 2;  // a reward level, so a broken layer digs too
  // The second round collects everything again at the limit; the values must hold once more
  // without the message being repeated.
  for (int round = 0; round < 2; ++round) {
    dropBelow(ball->nextLayerIndex);
    GameObject* next = layer(ball->nextLayerIndex);
    for (const char* tag : {"coin", "diamond", "crown"}) {
      GameObject* p = World::Current().Create(tag, next);
      p->tag = tag;
      GameObject* t = World::Current().Create("trigger", p);
      t->tag = tag;
      t->AddComponent<BoxCollider>()->isTrigger = true;
    }
    ball->combo = 10;
    ball->OnSolidContact(segment("Untagged"));
    ball->Boost();
    ball->Flash();
  }
  Profile::Current().levelKind = 0;
  EXPECT_EQ(Profile::Current().currentCoin, INT_MAX);
  EXPECT_EQ(Profile::Current().currentDiamond, INT_MAX);
  EXPECT_EQ(Profile::Current().currentCrown, INT_MAX);
  EXPECT_EQ(Profile::Current().currentDepth, INT_MAX);
  // The stored copies are checked too. One more than INT_MAX does not fit an int, so each addition
  // has to stop at the limit before it is written.
  for (const char* key : {"currentCoin", "currentDiamond", "currentCrown", "BoostCount", "FlashCount", "currentDepth"})
    EXPECT_EQ(Prefs::GetInt(key), INT_MAX) << key;
  for (const char* what : {"coin", "diamond", "crown"}) {
    const std::string said = std::string("[mc] the ") + what + " count is at its most";
    EXPECT_EQ(std::count_if(GameLog::screenLines.begin(), GameLog::screenLines.end(),
                            [&](const std::string& l) { return l.find(said) != std::string::npos; }),
              1)
        << what;
  }
}

TEST_F(BallPlayTest, ALevelStoredBelowTheFirstPlaysTheFirst) {
  // The stored level is raised to 0 before anything is derived from it. Used as it is, it would
  // make the step level + 1 negative, and passing layers would take points away.
  ASSERT_NE(start(INT_MIN), nullptr);
  EXPECT_EQ(Profile::Current().currentLevel, 0);
  EXPECT_EQ(ball->levelFrom->GetComponent<Text>()->text, "1");
  dropBelow(0);
  dropBelow(1);
  // The same steps as on level 0: 1 and 2 scored, with the combo then at 3.
  EXPECT_EQ(RunState::Current().score, 1 + 2);
  EXPECT_EQ(ball->combo, 3);
}

TEST_F(BallPlayTest, EveryBrokenLayerOfARewardLevelDigsOneDeeper) {
  ASSERT_NE(start(0), nullptr);
  Profile::Current().levelKind = 2;
  Profile::Current().currentDepth = 4;
  // Falling past a layer breaks it as a smash does, so both dig: 4 becomes 5 here and 6 after the
  // contact below.
  dropBelow(0);
  EXPECT_EQ(Profile::Current().currentDepth, 5);
  ball->combo = 10;
  ball->OnSolidContact(segment("Untagged"));
  EXPECT_EQ(Prefs::GetInt("currentDepth"), 6);
  // A deadly segment ends a reward level as a win.
  ball->combo = 1;
  ball->OnSolidContact(segment("Fail"));
  EXPECT_EQ(RunState::Current().playState, PlayState::Event);
  Profile::Current().levelKind = 0;
}

TEST_F(BallPlayTest, SegmentsOfALayerBrokenByAnEarlierContactOfTheSameStepDontKill) {
  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield ? "shield" : "smash");
    ASSERT_NE(start(0), nullptr);
    dropBelow(0);
    const int id = ball->nextLayerIndex;
    // The ball lands where two deadly segments meet: the step reports both.
    GameObject* first = segment("Fail");
    GameObject* second = World::Current().Create("deadly", layer(id));
    second->tag = "Fail";
    second->AddComponent<SectorCollider>();
    if (shield)
      showShield(true);
    else
      ball->combo = 10;  // above the smash threshold of level 1
    // The contacts go in through OnCollisionEnter, one after the other with no frame between, as
    // one physics step would report them. The first breaks the layer, and the second then belongs
    // to a layer already gone and must not count as a landing on spikes.
    for (GameObject* s : {first, second}) {
      Collision c;
      c.collider = s->GetComponent<SectorCollider>();
      c.gameObject = s;
      ball->OnCollisionEnter(c);
    }
    EXPECT_EQ(RunState::Current().playState, PlayState::Playing);
    EXPECT_TRUE(ball->inPlay);
  }
}

TEST_F(BallPlayTest, ARevivePutsTheBallBackAboveWithTheShield) {
  ASSERT_NE(start(0), nullptr);
  // The collider's radius times the largest scale along the parents: a radius of 0.5 at scale 2
  // counts as 1. Comparing this catches a size change that the local radius alone would hide.
  auto worldRadius = [&] {
    const Vec3 s = ball->gameObject()->lossyScale();
    return ball->gameObject()->GetComponent<SphereCollider>()->radius * std::max({s.x, s.y, s.z});
  };
  const float radius = worldRadius();
  dropBelow(0);
  dropBelow(1);
  // Two passes on level 0 leave the combo at 3, one short of a smash, so this contact kills.
  ball->OnSolidContact(segment("Fail"));
  ASSERT_EQ(RunState::Current().playState, PlayState::Dead);
  const float y = ball->gameObject()->position().y;
  ball->Revive();
  // The ball had passed two layers, so it goes back from index 2 to 1 and must pass that layer
  // again.
  EXPECT_EQ(ball->nextLayerIndex, 1);
  EXPECT_FLOAT_EQ(ball->gameObject()->position().y, y + 20.0f);
  EXPECT_TRUE(ball->shieldShown());
  EXPECT_TRUE(ball->inPlay);
  EXPECT_FALSE(ball->body()->isKinematic);
  EXPECT_EQ(RunState::Current().playState, PlayState::Playing);
  EXPECT_EQ(Prefs::GetInt("ReviveCount"), 1);
  EXPECT_FALSE(ball->restartMenu->activeInHierarchy());
  EXPECT_NEAR(worldRadius(), radius, 1e-5f) << "as big as before, to fit through the same gaps";
  // A death on the first layer has no layer above to go back to.
  ball->nextLayerIndex = 0;
  // The index must stay at 0, since -1 would point before the first layer.
  ball->Revive();
  EXPECT_EQ(ball->nextLayerIndex, 0);
}

TEST_F(BallPlayTest, ARestartChargesStaminaCountsTheSessionAndReloads) {
  ASSERT_NE(start(0), nullptr);
  RunState::Current().score = 40;
  const int loads = SceneManager::loadCount();
  services::AdServices::RunCommand({"cap", "off"});  // an interstitial may show at once
  ball->Restart();
  // Must change nothing: the stamina is charged once and one session is counted.
  ball->Restart();  // a second tap before the reload
  EXPECT_EQ(Prefs::GetInt("currentSpirit"), 5 - Config::variables().getInt(Config::StaminaPerRestart, "NULL"));
  EXPECT_EQ(Prefs::GetInt("sessionsCount"), 1);
  EXPECT_EQ(RunState::Current().score, 0);
  EXPECT_EQ(RunState::Current().playState, PlayState::Waiting);
  // The restart's interstitial holds the game: the reload waits for its close.
  ASSERT_TRUE(services::AdServices::Covering().showing);
  // Time enough for a reload if nothing held it back, so an unchanged load count shows that the ad
  // does.
  Frames(20);
  EXPECT_EQ(SceneManager::loadCount(), loads);
  services::AdServices::Close();
  Frames(20);
  EXPECT_EQ(SceneManager::loadCount(), loads + 1);
}

TEST(BallPlayTime, TheShownTimeSumsTheStretchesAndNeverGoesBelowZero) {
  RunState run;
  // This test has no scene fixture, so it makes its own run current. The binding is declared after
  // the run and is therefore destroyed before it.
  Bound<RunState>::Binding bound(run);
  RunState::Current().playStart = WallClock::ToLocal(1'000'000'000'000LL);
  RunState::Current().playedBeforeRevive = 5.7;
  // Each stretch is cut to whole seconds before they are added: 10.9 s gives 10 and 5.7 s gives 5,
  // together 15. Adding first would give 16.6 and show 16.
  EXPECT_EQ(BallController::PlayedSeconds(WallClock::ToLocal(1'000'000'010'900LL)), 15);
  RunState::Current().playedBeforeRevive = 0.0;
  // The clock reads ten seconds before the start, as after it was set back, and the -10 is shown
  // as 0.
  EXPECT_EQ(BallController::PlayedSeconds(WallClock::ToLocal(999'999'990'000LL)), 0);
}

// A skin list of 0 and 1 no longer than the skins keeps them; any other owns skin 0 alone, while
// a material list keeps each number in its place.
TEST_F(BallPlayTest, StoredSkinAndMaterialStringsOfTheWrongShape) {
  // Twenty entries, one per skin, with a 3 in place 6; the place is what has to survive loading.
  const std::string m6 = "0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0";
  // Short lists are filled up with zeros: 19 digits become 20, and "1,2" gets 18 more entries. A
  // material list that is too long loses its tail, while a skin list that is too long, or holds
  // anything but 0 and 1, is replaced.
  struct Case {
    std::string skin, material;
    std::string skinAfter;
    int currentSkinAfter;  // 1 is stored; kept while that skin is owned
    std::string materialAfter;
  } cases[] = {
      {"1000000000000000000", "1,2", "10000000000000000000", 0, "1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"11000000000000000000", m6, "11000000000000000000", 1, m6},
      {"0110000000000000000001", m6 + ",9", "10000000000000000000", 0, m6},  // longer than the skins
      {"1x1", "0,0,0,0,0,0,3", "10000000000000000000", 0, m6},
      {"-1,-1,-1,-1", m6, "10000000000000000000", 0, m6},
      {std::string(42, '1'), m6, "10000000000000000000", 0, m6},
      {"01", m6, "11000000000000000000", 1, m6},  // skin 0 is always owned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    // A value that no case expects, so an entry the load failed to overwrite would show up in the
    // joined list.
    Profile::Current().skinMaterials.fill(7);
    Prefs::SetString("strSkin", c.skin);
    // Stays chosen only where the resulting list owns skin 1; otherwise the choice falls back to
    // skin 0.
    Prefs::SetInt("currentSkin", 1);
    Prefs::SetString("strMaterial", c.material);
    ASSERT_NE(start(0), nullptr);
    EXPECT_EQ(Profile::Current().ownedSkins, c.skinAfter);
    // The corrected list is also written back, so the next start reads a well-formed one.
    EXPECT_EQ(Prefs::GetString("strSkin"), c.skinAfter);
    EXPECT_EQ(Profile::Current().currentSkin, c.currentSkinAfter);
    EXPECT_EQ(Profile::Current().skinMaterialList, c.materialAfter);
    EXPECT_EQ(Prefs::GetString("strMaterial"), c.materialAfter);
    // The numbers in use and the text they are stored as must agree entry by entry.
    EXPECT_EQ(Profile::JoinList(Profile::Current().skinMaterials), c.materialAfter);
  }
}

TEST_F(BallPlayTest, AtTheLastLevelTheCounterAndTheScoresStopRatherThanWrap) {
  ASSERT_NE(start(INT_MAX), nullptr);
  // The limit lies below INT_MAX, leaving room for the two level labels, which add 1 and 2.
  ASSERT_EQ(Profile::Current().currentLevel, Profile::kMaxLevel);
  EXPECT_EQ(ball->levelFrom->GetComponent<Text>()->text, std::to_string(Profile::kMaxLevel + 1));
  EXPECT_EQ(ball->levelTo->GetComponent<Text>()->text, std::to_string(Profile::kMaxLevel + 2));

  // Ten short of the limit each. The pass adds the combo to the score and the level's step to the
  // combo, and both sums would run past INT_MAX.
  RunState::Current().score = INT_MAX - 10;
  ball->combo = INT_MAX - 10;
  dropBelow(0);
  EXPECT_EQ(RunState::Current().score, INT_MAX);
  EXPECT_EQ(ball->combo, INT_MAX);

  Prefs::SetInt("FailCount", INT_MAX);
  ball->Fail();
  EXPECT_EQ(Prefs::GetInt("FailCount"), INT_MAX);

  Prefs::SetString("strSkin", "11111111111111111111");  // no skin to ask about before the panel
  ASSERT_NE(start(INT_MAX), nullptr);
  ball->nextLayerIndex = layers() - 1;
  ball->OnSolidContact(segment("Finish"));
  Frames(20);
  // Winning the last level leaves the counter where it is, while the panel still names the level
  // just passed.
  EXPECT_EQ(Profile::Current().currentLevel, Profile::kMaxLevel);
  EXPECT_EQ(Prefs::GetInt("currentLevel"), Profile::kMaxLevel);
  EXPECT_EQ(ball->finishLevelText->GetComponent<Text>()->text,
            "Level " + std::to_string(Profile::kMaxLevel + 1) + " passed");
}

TEST_F(BallPlayTest, DeathRecordsTheBestScoreOrTheHellProgress) {
  ASSERT_NE(start(0), nullptr);
  Prefs::SetInt("bestScore", 10);
  RunState::Current().score = 25;
  ball->Fail();
  EXPECT_EQ(Prefs::GetInt("bestScore"), 25);
  EXPECT_TRUE(ball->newRecord->activeInHierarchy());
  // The card shows the best from before this run, 10, although the store already holds 25.
  EXPECT_EQ(ball->bestScore->GetComponent<Text>()->text, "10");
  EXPECT_EQ(ball->nowScore->GetComponent<Text>()->text, "25");
  EXPECT_TRUE(ball->reviveButton->activeSelf());

  // Hell mode: the share of the tower passed, never lowered.
  ASSERT_NE(start(0), nullptr);
  Profile::Current().hellStage = 1;
  Profile::Current().SetHellRate(1, 0);
  ball->nextLayerIndex = 0;
  // A frame in hell mode is when progress may be written, so it has to run before the check that
  // nothing was.
  Frames(1);
  EXPECT_EQ(Profile::Current().HellRate(1), 0);  // nothing written on the first layer
  ball->Fail();                                  // nor by a death there: 0 % is no record
  EXPECT_EQ(Profile::Current().HellRate(1), 0);
  EXPECT_FALSE(ball->newRecord->activeInHierarchy());
  EXPECT_EQ(ball->nowScore->GetComponent<Text>()->text, "0%");

  // The hell stage set above is not reset before this start, and the checks below rely on it still
  // being 1.
  ASSERT_NE(start(0), nullptr);
  const int n = layers();
  ball->nextLayerIndex = (n - 1) / 2;
  // Whole percent, rounded down: with 10 layers the index is 4 and the share 400 / 9 = 44.
  const int pct = ball->nextLayerIndex * 100 / (n - 1);
  ball->Fail();
  EXPECT_EQ(Profile::Current().HellRate(1), pct);
  EXPECT_EQ(ball->nowScore->GetComponent<Text>()->text, std::to_string(pct) + "%");
  EXPECT_FALSE(ball->reviveButton->activeSelf());
  EXPECT_EQ(Prefs::GetInt("FailCount"), 0);  // hell deaths are not counted
  // Moves the ball back up to a smaller share, 11 with 10 layers, and the recorded one must not
  // drop to it.
  ball->nextLayerIndex = 1;
  Frames(1);
  EXPECT_EQ(Profile::Current().HellRate(1), pct);
  Profile::Current().hellStage = 0;
}

TEST_F(BallPlayTest, APauseOrAQuitKeepsTheBestAndTheCardStillMeasuresTheRunFromItsStart) {
  struct Case {
    const char* what;
    void (*leave)();
  } cases[] = {
      {"paused", [] { Engine::SetPaused(true); }},
      {"quit", [] { Engine::NotifyQuit(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round begins afresh, so the record stored by the round before cannot help this one.
    StartOver();
    ASSERT_NE(start(0), nullptr);
    Prefs::SetInt("bestScore", 10);
    RunState::Current().score = 25;
    c.leave();
    // Leaving stores the score reached so far, without waiting for a death.
    EXPECT_EQ(Prefs::GetInt("bestScore"), 25);
    Engine::SetPaused(false);

    RunState::Current().score = 30;
    ball->Fail();
    EXPECT_EQ(Prefs::GetInt("bestScore"), 30);
    EXPECT_TRUE(ball->newRecord->activeInHierarchy()) << "a record of this run, though stored before";
    // Not the 25 stored on leaving: the card compares with the best from before the run.
    EXPECT_EQ(ball->bestScore->GetComponent<Text>()->text, "10");
  }

  // A hell stage's score is no normal-game best.
  StartOver();
  ASSERT_NE(start(0), nullptr);
  Prefs::SetInt("bestScore", 10);
  Profile::Current().hellStage = 1;
  RunState::Current().score = 25;
  Engine::SetPaused(true);
  // The score of 25 beats the stored 10, so just the hell stage keeps it from being written.
  EXPECT_EQ(Prefs::GetInt("bestScore"), 10);
  Engine::SetPaused(false);
  Profile::Current().hellStage = 0;
}

TEST_F(BallPlayTest, ABoostCollectedBySmashingLeavesNoLayerStandingAboveTheBall) {
  ASSERT_NE(start(12), nullptr);  // a tall hand-made tower
  ASSERT_GE(layers(), 10);
  dropBelow(0);
  GameObject* next = layer(ball->nextLayerIndex);
  // The holder is tagged "boost" and its trigger "Boost", unlike the coins and crowns, where both
  // share one tag.
  GameObject* p = World::Current().Create("boost", next);
  p->tag = "boost";
  GameObject* t = World::Current().Create("trigger", p);
  t->tag = "Boost";
  t->AddComponent<BoxCollider>()->isTrigger = true;
  ball->combo = 50;
  ball->OnSolidContact(segment("Untagged"));
  // The ball had passed layer 0, the contact smashed layer 1 and its boost goes on with layer 2,
  // all within the same call.
  EXPECT_EQ(layer(2)->childCount(), 0);  // the boost smashes the layer after the smashed one
  for (int i = 0; i < 240 && ball->inBoost; ++i) Frames(1);
  EXPECT_GE(Prefs::GetInt("BoostCount"), 1);  // the tower may hold more boosts that the smashes collect
  EXPECT_GE(ball->nextLayerIndex, 6);
  // Each layer the index has moved past must be broken, or a ring would be left standing above the
  // ball. Only children with a sector collider count, as other objects may remain.
  for (int i = 1; i < ball->nextLayerIndex; ++i) {
    SCOPED_TRACE(i);
    int solid = 0;
    for (GameObject* c : layer(i)->children())
      if (c->GetComponent<SectorCollider>()) ++solid;
    EXPECT_EQ(solid, 0);
  }
}

TEST_F(BallPlayTest, PopupsKeepThreeAndRewardIconsFlyToTheirCounter) {
  ASSERT_NE(start(0), nullptr);
  ScorePopups* pops = ball->scorePopups.get();
  ASSERT_NE(pops, nullptr);
  // The fourth popup pushes out the oldest, so "+1" is gone and "+2" comes first.
  for (int i = 1; i <= 4; ++i) pops->Add(i);
  ASSERT_EQ(pops->popups.size(), 3u);
  EXPECT_EQ(pops->popups.front()->GetComponentInChildren<Text>(true)->text, "+2");
  EXPECT_EQ(PumpkinRewardPopups::SpriteIndex("vampire"), 6);
  // A name without a sprite of its own falls back to index 5.
  EXPECT_EQ(PumpkinRewardPopups::SpriteIndex("nothing"), 5);

  // The stamina counter's spot on the canvas, shown while the main screen is hidden.
  GameObject* target = World::Current().FindWithTag("spriteTargetPos");
  ASSERT_NE(target, nullptr);
  ball->FlyRewardIcon("spirit");
  auto flights = World::Current().FindObjectsOfType<FlyingRewardIcon>();
  ASSERT_EQ(flights.size(), 1u);
  GameObject* icon = flights[0]->gameObject();
  EXPECT_EQ(icon->GetComponent<Image>()->sprite, flights[0]->staminaIcon);
  // Measured between centres on the canvas, where the player sees them, so icon and target may
  // have different parents.
  auto gap = [&] {
    Vec2 d = CanvasCentreOf(target) - CanvasCentreOf(icon);
    return std::sqrt(d.x * d.x + d.y * d.y);
  };
  const float start = gap();
  ASSERT_GT(start, 100.0f);
  Frames(50);  // 0.83 s: most of the way, on screen as well as in its transform
  EXPECT_LT(gap(), start * 0.2f);
  // Seventy frames in all, about 1.17 s, after which the icon has arrived and removed itself.
  Frames(20);
  EXPECT_TRUE(World::Current().FindObjectsOfType<FlyingRewardIcon>().empty());
}

TEST_F(BallPlayTest, PumpkinsPayEveryKindOfTheirTable) {
  ASSERT_NE(start(0), nullptr);
  // Starts from zero, so the sum checked at the end holds just what the pumpkins paid.
  Profile::Current().skinMaterials.fill(0);
  Profile::Current().ownedSkins = "10000000000000000000";
  const int stamina = Profile::Current().stamina;
  // Makes the sixty draws the same in each run, so the checks for every kind of reward do not
  // depend on luck.
  Random::InitState(3);
  for (int i = 0; i < 60; ++i) {
    ball->nextLayerIndex = 1;  // power-ups always find a layer to break
    ball->CollectPumpkin();
    Frames(1);
  }
  EXPECT_EQ(Prefs::GetInt("GotPumpinCount"), 60);
  EXPECT_GT(Prefs::GetInt("BoostCount"), 0);
  EXPECT_GT(Prefs::GetInt("FlashCount"), 0);
  EXPECT_GT(Profile::Current().stamina, stamina);
  // Places 6 and 7 are added together, because it is enough that the draws paid into one of them.
  EXPECT_GT(Profile::Current().skinMaterials[6] + Profile::Current().skinMaterials[7], 0);
}
