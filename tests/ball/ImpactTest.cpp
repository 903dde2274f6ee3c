// How hard things hit: the shake and splat of a death and a smash, the end panels coming in
// after the moment, the combo trail, the win's fireworks and the start tap.
#include <string>

#include "ball/MainCamera.h"
#include "ball/mc.h"
#include "ball/startGameWithAnimation.h"
#include "platform/Camera.h"
#include "platform/Widgets.h"
#include "platform/physics/Physics.h"
#include "support/GameSceneFixture.h"
#include "tower/Base.h"
#include "ui/PanelIntro.h"
#include "ui/UI.h"

using namespace engine;

namespace {
class ImpactTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    mc::score = 0;
    mc::NextProcess = false;
    Prefs::SetInt("currentSpirit", 5);
  }
  mc* start(int level) {
    ball = StartGameAt(level);
    base = Base::Instance();
    return ball;
  }
  GameObject* segment(const std::string& tag) {
    GameObject* l = base->platforms[size_t(ball->currentPlayformId)].get();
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
    for (GameObject* c : seg->children()) n += c->name.find("GloalColor") != std::string::npos;
    return n;
  }
  static Vec2 middle(GameObject* g) {
    const Rect r = ScreenRectOf(g);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  Base* base = nullptr;
  mc* ball = nullptr;
};
}  // namespace

TEST_F(ImpactTest, DeathsAndSmashesShakeTheCameraAsFarAsVibrationIsOn) {
  struct Case {
    const char* name;
    const char* tag;
    int combo;
    int vibrate;
    bool shakes;
    float level;
  } cases[] = {
      {"death", "Fail", 1, 1, true, mc::kDeathShake},
      {"death, vibration off", "Fail", 1, 0, false, 0},
      {"smash", "Untagged", 4, 1, true, mc::kSmashShake},
      {"plain bounce", "Untagged", 1, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(start(0), nullptr);
    Base::vibrateOn = c.vibrate;
    MainCamera* camera = MainCamera::Instance();
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(camera->isshakeCamera);
    GameObject* seg = segment(c.tag);
    ball->isGlass = 0;  // glass shakes its own way
    ball->scoreInRow = c.combo;
    ball->OnSolidContact(seg);
    EXPECT_EQ(camera->isshakeCamera, c.shakes);
    if (c.shakes) {
      EXPECT_FLOAT_EQ(camera->shakeLevel, c.level);
    }
  }
  Base::vibrateOn = 1;
}

TEST_F(ImpactTest, ADeathLeavesASplatAndItsPanelComesInAfterAMoment) {
  ASSERT_NE(start(0), nullptr);
  GameObject* deadly = segment("Fail");
  ball->scoreInRow = 1;
  ball->OnSolidContact(deadly);
  ASSERT_EQ(mc::stat, userstat::DEAD);
  ASSERT_EQ(marks(deadly), 1) << "the splat lies on the segment that killed";
  for (GameObject* c : deadly->children())
    if (c->name.find("GloalColor") != std::string::npos) {
      EXPECT_FLOAT_EQ(c->localScale().x, mc::kDeathMarkSize);
    }

  GameObject* menu = ball->restartMenu.get();
  ASSERT_TRUE(menu->activeInHierarchy()) << "the panel is open at once, as play expects";
  Frames(1);
  auto* group = menu->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_LT(group->alpha, 0.01f) << "the ball and what killed it stay in sight";
  GameObject* revive = ball->reviveBTN.get();
  ASSERT_NE(revive, nullptr);
  EXPECT_NE(ButtonAt(middle(revive)), revive->GetComponent<Button>()) << "no tap lands before the panel is in";

  Frames(90);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(menu->GetComponent<PanelIntro>()->done());
  EXPECT_EQ(ButtonAt(middle(revive)), revive->GetComponent<Button>());
}

TEST_F(ImpactTest, TheComboTrailGrowsWithTheStreak) {
  struct Case {
    int layersInRow;  // scoreInRow is (level + 1) times this
    float growth;
  } cases[] = {{1, 1.0f}, {3, 1.0f}, {4, 1.25f}, {7, 2.0f}, {20, mc::kTrailMaxGrowth}};
  for (int level : {0, 9})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(level) + " " + std::to_string(c.layersInRow));
      EXPECT_FLOAT_EQ(mc::TrailGrowth(int64_t(level + 1) * c.layersInRow, level), c.growth);
    }

  ASSERT_NE(start(0), nullptr);
  ball->scoreInRow = 7;  // the super trail on level 1
  Frames(1);
  GameObject* trail = ball->skinEffectList[3].get();
  ASSERT_TRUE(trail->activeInHierarchy());
  EXPECT_FLOAT_EQ(trail->localScale().y, 2.0f);
  EXPECT_LT(trail->localScale().x, trail->localScale().y) << "longer more than wider";
}

TEST_F(ImpactTest, AWinSetsOffFireworksAndNamesTheNextLevel) {
  ASSERT_NE(start(0), nullptr);
  base->platforms.back()->tag = "Finish";
  ball->currentPlayformId = int(base->platforms.size()) - 1;
  ball->OnSolidContact(segment("Finish"));
  ASSERT_EQ(mc::stat, userstat::EVENT);
  ParticleSystem* fireworks = ball->wFireworks.get();
  ASSERT_NE(fireworks, nullptr);
  EXPECT_TRUE(fireworks->isPlaying());
  int shells = 0;
  for (GameObject* c : fireworks->gameObject()->children())
    if (auto* p = c->GetComponent<ParticleSystem>()) shells += p->isPlaying();
  EXPECT_GE(shells, 2) << "more than one colour goes off";

  Frames(20);
  ASSERT_TRUE(ball->finishMenu->activeInHierarchy());
  EXPECT_TRUE(ball->nextLevelText->activeInHierarchy());
  EXPECT_EQ(ball->nextLevelText->GetComponent<Text>()->text, "Next: level 2");
}

TEST_F(ImpactTest, TheStartTapAnswersOnItsOwnFrameAndPlayComesInWithoutACut) {
  ASSERT_TRUE(LoadGameScene());
  startGameWithAnimation* starter = startGameWithAnimation::Find();
  ASSERT_NE(starter, nullptr);
  UI* ui = UI::Instance();
  ASSERT_NE(ui, nullptr);
  Camera* camera = MainCamera::Instance()->selfCamera;
  const float fov = camera->fieldOfView;

  starter->StartAnimation(0);  // no frame has run since the tap
  auto* menu = ui->mainScence->GetComponent<CanvasGroup>();
  ASSERT_NE(menu, nullptr);
  EXPECT_LT(camera->fieldOfView, fov);
  EXPECT_LT(menu->alpha, 1.0f);
  EXPECT_FALSE(menu->interactable) << "a second tap on the menu does nothing meanwhile";

  for (int i = 0; i < 120 && !ui->InfoBox->activeInHierarchy(); ++i) Frames(1);
  ASSERT_TRUE(ui->InfoBox->activeInHierarchy());
  EXPECT_FLOAT_EQ(camera->fieldOfView, fov) << "play starts at the play view";
  EXPECT_FALSE(ui->mainScence->activeSelf());
  EXPECT_FLOAT_EQ(menu->alpha, 1.0f) << "the menu is whole again for when it comes back";
  auto* info = ui->InfoBox->GetComponent<CanvasGroup>();
  ASSERT_NE(info, nullptr);
  EXPECT_LT(info->alpha, 0.5f) << "the readings come in rather than cut in";
  Frames(30);
  EXPECT_FLOAT_EQ(info->alpha, 1.0f);
}
