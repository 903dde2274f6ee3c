// How hard things hit: the shake and splat of a death and a smash, the end panels coming in
// after the moment, the combo trail, the win's fireworks and the start tap.
#include <string>

#include "ball/BallController.h"
#include "ball/BallHeat.h"
#include "ball/CameraController.h"
#include "ball/ComboCount.h"
#include "ball/ScreenFlash.h"
#include "platform/Camera.h"
#include "platform/Widgets.h"
#include "platform/physics/Physics.h"
#include "profile/RunState.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/GameStarter.h"
#include "ui/PanelIntro.h"
#include "ui/UiController.h"

using namespace engine;

namespace {
// Checks what a contact, a streak or the start tap sets off for the player: shake, flash, splat,
// panels, trail and fireworks. All tests but the last begin with start, which puts the player in a
// running game and keeps the ball and tower for the helpers. The contact tests then get a segment
// by tag from the layer the ball will reach next and hand it straight to OnSolidContact, so no
// fall has to be simulated. Checks made before any Frames call prove an effect begins at once;
// those after it prove how it develops.
class ImpactTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    RunState::Current().score = 0;
    RunState::Current().winPending = false;
    Prefs::SetInt("currentSpirit", 5);
  }
  // Must run before segment(), which reads both the ball and the tower stored here. Callers assert
  // the returned ball is not null before using it.
  BallController* start(int level) {
    ball = StartGameAt(level);
    base = TowerController::Instance();
    return ball;
  }
  // Looks only in the layer at nextLayerIndex, so a test that moves that index must do so first.
  // If the layer has no collider with the tag, one is made there, which keeps the tests
  // independent of how the layer was laid out.
  GameObject* segment(const std::string& tag) {
    GameObject* l = base->layers[size_t(ball->nextLayerIndex)].get();
    for (GameObject* c : l->children())
      if (c->tag == tag && c->GetComponent<SectorCollider>()) return c;
    GameObject* s = World::Current().Create("segment", l);
    s->tag = tag;
    s->AddComponent<SectorCollider>();
    return s;
  }
  // Splash marks lying on a segment.
  static int marks(GameObject* seg) {
    int n = 0;
    // The name is searched for anywhere in the child's name, in this exact spelling, and each
    // match adds one.
    for (GameObject* c : seg->children()) n += c->name.find("GloalColor") != std::string::npos;
    return n;
  }
  static Vec2 middle(GameObject* g) {
    const Rect r = ScreenRectOf(g);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  TowerController* base = nullptr;
  BallController* ball = nullptr;
};
}  // namespace

TEST_F(ImpactTest, DeathsAndSmashesShakeAndSmashesFlashUnlessMotionIsReduced) {
  // A shake needs vibration on and motion not reduced, while a flash needs only the latter. On
  // level 0 a combo of 4 smashes a plain segment and a combo of 1 merely bounces. A level of 0 is
  // a filler where no shake is expected.
  struct Case {
    const char* name;
    const char* tag;
    int combo;
    int vibrate, reducedMotion;
    bool shakes, flashes;
    float level;
  } cases[] = {
      {"death", "Fail", 1, 1, 0, true, false, BallController::kDeathShake},
      {"death, vibration off", "Fail", 1, 0, 0, false, false, 0},
      {"death, reduced motion", "Fail", 1, 1, 1, false, false, 0},
      {"smash", "Untagged", 4, 1, 0, true, true, BallController::kSmashShake},
      {"smash, reduced motion", "Untagged", 4, 1, 1, false, false, 0},
      {"smash, vibration off: it still flashes", "Untagged", 4, 0, 0, false, true, 0},
      {"plain bounce", "Untagged", 1, 1, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(start(0), nullptr);
    // The switches are set after the game has started, so nothing done while loading can replace
    // the case's values.
    Profile::Current().vibrateOn = c.vibrate;
    Profile::Current().reducedMotion = c.reducedMotion;
    CameraController* camera = CameraController::Instance();
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(camera->shaking);
    ScreenFlash* flash = ball->smashFlash.get();
    ASSERT_NE(flash, nullptr);
    GameObject* seg = segment(c.tag);
    ball->glassLevel = 0;  // glass shakes its own way
    ball->combo = c.combo;
    // No frame runs between the contact and the checks, so both effects have to start inside this
    // call.
    ball->OnSolidContact(seg);
    EXPECT_EQ(camera->shaking, c.shakes);
    EXPECT_EQ(flash->flashing(), c.flashes);
    if (c.shakes) {
      EXPECT_FLOAT_EQ(camera->shakeLevel, c.level);
    }
  }
  // The profile is shared, so the switches end at known values whichever case is last in the
  // table.
  Profile::Current().vibrateOn = 1;
  Profile::Current().reducedMotion = 0;
}

// The count is the combo divided by the 3 points of a layer: 6 shows x2 and 12 shows x4. A combo
// of 3 is the resting value, so its count stays hidden.
TEST_F(ImpactTest, TheBallShowsItsHeatAndTheComboCountsBesideIt) {
  // Level 2: a layer scores 3, so the combo's thresholds are not the streak's.
  struct Case {
    const char* name;
    int combo;
    bool boost;
    int heat;
    const char* count;  // null: hidden
  } cases[] = {
      {"resting", 3, false, BallHeat::kPlain, nullptr},
      {"one layer passed", 6, false, BallHeat::kPlain, "x2"},
      {"fever from the third", 9, false, BallHeat::kFever, "x3"},
      {"super from the fourth: the next deadly segment breaks", 12, false, BallHeat::kSuper, "x4"},
      {"a boost burns at once", 3, true, BallHeat::kSuper, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(start(2), nullptr);
    ball->combo = c.combo;
    ball->inBoost = c.boost;
    EXPECT_EQ(ball->HeatLevel(), c.heat);
    // Ties the look to the rule: the ball shows its top heat exactly when it is at the smash
    // threshold or in a boost.
    EXPECT_EQ(ball->atSmashThreshold() || c.boost, c.heat == BallHeat::kSuper);
    // Update is called directly, so no full frame can change the combo before the heat and label
    // are read.
    ball->Update();
    EXPECT_EQ(ball->heat->level(), c.heat);
    GameObject* label = ball->comboCount->label.get();
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->activeInHierarchy(), c.count != nullptr);
    if (c.count) {
      EXPECT_EQ(label->GetComponent<Text>()->text, c.count);
    }
    ball->inBoost = false;
  }
}

TEST_F(ImpactTest, ADeathLeavesASplatAndItsPanelComesInAfterAMoment) {
  ASSERT_NE(start(0), nullptr);
  GameObject* deadly = segment("Fail");
  // A low combo keeps the ball from smashing through, so the deadly segment kills it.
  ball->combo = 1;
  ball->OnSolidContact(deadly);
  ASSERT_EQ(RunState::Current().playState, PlayState::Dead);
  ASSERT_EQ(marks(deadly), 1) << "the splat lies on the segment that killed";
  for (GameObject* c : deadly->children())
    if (c->name.find("GloalColor") != std::string::npos) {
      EXPECT_FLOAT_EQ(c->localScale().x, BallController::kDeathMarkSize);
    }

  GameObject* menu = ball->restartMenu.get();
  ASSERT_TRUE(menu->activeInHierarchy()) << "the panel is open at once, as play expects";
  Frames(1);
  auto* group = menu->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_LT(group->alpha, 0.01f) << "the ball and what killed it stay in sight";
  GameObject* revive = ball->reviveButton.get();
  ASSERT_NE(revive, nullptr);
  // Only the revive button is ruled out at this point; the tap may still find something else
  // there.
  EXPECT_NE(ButtonAt(middle(revive)), revive->GetComponent<Button>()) << "no tap lands before the panel is in";

  // 90 frames of 1/60 s give the panel a second and a half to come in.
  Frames(90);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(menu->GetComponent<PanelIntro>()->done());
  EXPECT_EQ(ButtonAt(middle(revive)), revive->GetComponent<Button>());
}

TEST_F(ImpactTest, TheComboTrailGrowsWithTheStreak) {
  struct Case {
    int layersInRow;  // scoreInRow is (level + 1) times this
    float growth;
  } cases[] = {{1, 1.0f}, {3, 1.0f}, {4, 1.25f}, {7, 2.0f}, {20, BallController::kTrailMaxGrowth}};
  for (int level : {0, 9})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(level) + " " + std::to_string(c.layersInRow));
      // Dividing out the level's points must give equal growth: 4 layers score 4 on level 0 and 40
      // on level 9, and both give 1.25.
      EXPECT_FLOAT_EQ(BallController::TrailGrowth(int64_t(level + 1) * c.layersInRow, level), c.growth);
    }

  ASSERT_NE(start(0), nullptr);
  // On level 0 a layer scores 1, so this is 7 layers in a row and the trail's length below must be
  // 2.
  ball->combo = 7;  // the super trail on level 1
  Frames(1);
  GameObject* trail = ball->skinEffectList[3].get();
  ASSERT_TRUE(trail->activeInHierarchy());
  EXPECT_FLOAT_EQ(trail->localScale().y, 2.0f);
  EXPECT_LT(trail->localScale().x, trail->localScale().y) << "longer more than wider";
}

TEST_F(ImpactTest, AWinSetsOffFireworksAndNamesTheNextLevel) {
  ASSERT_NE(start(0), nullptr);
  base->layers.back()->tag = "Finish";
  // Points the ball at the last layer so that segment() below finds or makes its finish segment
  // there, without playing down the tower.
  ball->nextLayerIndex = int(base->layers.size()) - 1;
  ball->OnSolidContact(segment("Finish"));
  ASSERT_EQ(RunState::Current().playState, PlayState::Event);
  ParticleSystem* fireworks = ball->fireworksEffect.get();
  ASSERT_NE(fireworks, nullptr);
  EXPECT_TRUE(fireworks->isPlaying());
  int shells = 0;
  // Counts only the child systems; the parent was checked above and is not among them.
  for (GameObject* c : fireworks->gameObject()->children())
    if (auto* p = c->GetComponent<ParticleSystem>()) shells += p->isPlaying();
  EXPECT_GE(shells, 2) << "more than one colour goes off";

  Frames(20);
  ASSERT_TRUE(ball->finishMenu->activeInHierarchy());
  EXPECT_TRUE(ball->nextLevelText->activeInHierarchy());
  // Levels count from 0 inside and from 1 on screen, so level 0 is followed by "level 2".
  EXPECT_EQ(ball->nextLevelText->GetComponent<Text>()->text, "Next: level 2");
}

TEST_F(ImpactTest, TheStartTapAnswersOnItsOwnFrameAndPlayComesInWithoutACut) {
  // Only the scene is loaded here, because starting the game is what the tap itself must do.
  ASSERT_TRUE(LoadGameScene());
  GameStarter* starter = GameStarter::Find();
  ASSERT_NE(starter, nullptr);
  UiController* ui = UiController::Instance();
  ASSERT_NE(ui, nullptr);
  Camera* camera = CameraController::Instance()->camera;
  const float fov = camera->fieldOfView;

  starter->StartAnimation(0);  // no frame has run since the tap
  auto* menu = ui->mainScreen->GetComponent<CanvasGroup>();
  ASSERT_NE(menu, nullptr);
  EXPECT_LT(camera->fieldOfView, fov);
  EXPECT_LT(menu->alpha, 1.0f);
  EXPECT_FALSE(menu->interactable) << "a second tap on the menu does nothing meanwhile";

  // Stops on the first frame that shows the info bar, or after 120 frames. Running a fixed number
  // of frames could miss the low alpha checked below.
  for (int i = 0; i < 120 && !ui->infoBar->activeInHierarchy(); ++i) Frames(1);
  ASSERT_TRUE(ui->infoBar->activeInHierarchy());
  EXPECT_FLOAT_EQ(camera->fieldOfView, fov) << "play starts at the play view";
  EXPECT_FALSE(ui->mainScreen->activeSelf());
  EXPECT_FLOAT_EQ(menu->alpha, 1.0f) << "the menu is whole again for when it comes back";
  auto* info = ui->infoBar->GetComponent<CanvasGroup>();
  ASSERT_NE(info, nullptr);
  EXPECT_LT(info->alpha, 0.5f) << "the readings come in rather than cut in";
  Frames(30);
  EXPECT_FLOAT_EQ(info->alpha, 1.0f);
}
