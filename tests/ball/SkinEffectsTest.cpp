// The ball's skin and scene effects and the bat form, in the real game scene.
#include "app/Options.h"
#include "ball/BallController.h"
#include "ball/PumpkinRewardPopups.h"
#include "ball/SkinModelList.h"
#include "ball/WornSkinModel.h"
#include "platform/Widgets.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteLibrary.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"

using namespace engine;

namespace {
// Checks which effect objects the ball spawns and where they hang, how the bat form begins and
// ends, and how skin materials are counted. Tests call play, which saves the owned and worn skin
// before loading the scene, starts the game and runs one frame. Effects are then judged by the
// change in the number of children under movingEffects and stillEffects, and the bat by which skin
// model is active. The level kind and trial state live in the shared profile, so they are put back
// after each test.
class SkinEffectsTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::SetInt("currentSpirit", 5);
    Profile::Current().skinTrialState = 0;
  }
  void TearDown() override {
    Profile::Current().levelKind = 0;
    Profile::Current().skinTrialState = 0;
    GameSceneFixture::TearDown();
  }
  // A game started on level 0 with this skin owned and worn.
  BallController* play(int skin) {
    // One character per skin, '1' for owned; skin 0 is owned as well. Skin 4 gives
    // "10001000000000000000", and the index must stay within 0 to 19.
    std::string owned(20, '0');
    owned[0] = owned[size_t(skin)] = '1';
    Prefs::SetString("strSkin", owned);
    Prefs::SetInt("currentSkin", skin);
    // A model object may already exist before the load, so its index is set along with the
    // preference and both name the same skin.
    if (WornSkinModel* n = WornSkinModel::Find()) n->index = skin;
    // EXPECT is used since ASSERT cannot return from a function that has a value to return.
    // Callers therefore check the ball for null.
    EXPECT_TRUE(LoadGameScene());
    TowerController* base = TowerController::Instance();
    if (base) base->StartGame();
    BallController* ball = BallController::Instance();
    if (ball) ball->gameStarted = true;
    Frames(1);
    return ball;
  }
  // A missing parent counts as 0, so counts before and after can be compared without a null check.
  static size_t children(const ObjectRef& r) { return r ? r->children().size() : 0; }

 public:
  // Returns null if layer 1 has no untagged collider. It is public because the lambdas in the bat
  // test reach it through a SkinEffectsTest reference, which protected access would not allow.
  GameObject* safeSegment() {
    GameObject* layer = TowerController::Instance()->layers[1].get();
    for (GameObject* c : layer->children())
      if (c->tag == "Untagged" && c->GetComponent<SectorCollider>()) return c;
    return nullptr;
  }
};
}  // namespace

TEST_F(SkinEffectsTest, SkinEffectsFollowTheBallOrStayAndSlotsPastTheListDoNothing) {
  BallController* ball = play(4);
  ASSERT_NE(ball, nullptr);
  const size_t m0 = children(ball->movingEffects), s0 = children(ball->stillEffects);
  // One slot past the end and one below zero, each with a different flag, so that both parents are
  // shown to stay unchanged.
  ball->OnPlaySkinEffect(9, false);
  ball->OnPlaySkinEffect(-1, true);
  EXPECT_EQ(children(ball->movingEffects), m0);
  EXPECT_EQ(children(ball->stillEffects), s0);

  // The flag picks the parent: false puts the effect under stillEffects, true under movingEffects.
  // The newest effect is the last child.
  ball->OnPlaySkinEffect(1, false);
  ASSERT_EQ(children(ball->stillEffects), s0 + 1);
  GameObject* stays = ball->stillEffects->children().back();
  EXPECT_TRUE(stays->activeSelf());
  EXPECT_LT(Vec3::Distance(stays->position(), ball->gameObject()->position()), 1e-4f);
  ball->OnPlaySkinEffect(7, true);
  ASSERT_EQ(children(ball->movingEffects), m0 + 1);
  EXPECT_FLOAT_EQ(ball->movingEffects->children().back()->localScale().x, 1.001f);

  // Scene effects come at the ball and travel with it: 1 boost … 5 crown; slot 0 is empty.
  for (int slot = 0; slot <= 6; ++slot) {
    const size_t before = children(ball->movingEffects);
    // Unlike a skin effect, a scene effect goes under movingEffects even with false passed.
    ball->OnPlaySceneEffect(slot, false);
    EXPECT_EQ(children(ball->movingEffects), before + (slot >= 1 && slot <= 5 ? 1 : 0)) << slot;
  }
}

TEST_F(SkinEffectsTest, EffectsByLevelKindNeedAnEntryForTheKind) {
  BallController* ball = play(0);
  ASSERT_NE(ball, nullptr);
  ASSERT_EQ(ball->endSceneEffects.size(), 3u) << "normal, challenge and reward levels";
  struct Case {
    int kind;
    size_t entries;
    bool spawned;
  } cases[] = {{0, 3, true}, {2, 3, true}, {3, 3, false}, {3, 2, false}, {1, 2, true}, {2, 2, false}};
  // Full copies are kept because each case cuts the ball's own lists to a prefix, and a later case
  // may need more entries than the one before.
  const std::vector<GameObject*> end = ball->endSceneEffects, random = ball->randomSceneEffects;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Profile::Current().levelKind = c.kind;
    ball->endSceneEffects.assign(end.begin(), end.begin() + long(c.entries));
    ball->randomSceneEffects.assign(random.begin(), random.begin() + long(c.entries));
    const size_t s0 = children(ball->stillEffects), m0 = children(ball->movingEffects);
    ball->playEndSceneEffect();
    ball->playRandomSceneEffect();
    // The end effect stays where it was made and the random one travels with the ball, so each
    // parent gains one child.
    EXPECT_EQ(children(ball->stillEffects), s0 + (c.spawned ? 1 : 0));
    EXPECT_EQ(children(ball->movingEffects), m0 + (c.spawned ? 1 : 0));
  }
  // The front scenery of the kind alone is up.
  for (int kind = 0; kind < 3; ++kind) {
    Profile::Current().levelKind = kind;
    ball->playFrontSceneEffect();
    // The kinds are tried in turn on one ball, so each call must also switch off the scenery of
    // the kind before.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ball->frontSceneEffects[size_t(k)]->activeSelf(), k == kind);
  }
}

TEST_F(SkinEffectsTest, TheVampireTurnsIntoTheBatFromABoostToWhatEndsIt) {
  struct Case {
    const char* ender;
    std::function<void(BallController&, SkinEffectsTest&)> end;
  } cases[] = {
      {"a solid contact", [](BallController& b, SkinEffectsTest& t) { b.OnSolidContact(t.safeSegment()); }},
      {"a flash", [](BallController& b, SkinEffectsTest&) { b.Flash(); }},
      {"a death", [](BallController& b, SkinEffectsTest&) { b.Fail(); }},
      {"a win", [](BallController& b, SkinEffectsTest&) { b.Win(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ender);
    // Every case loads a new game, since a death or a win ends the run.
    BallController* ball = play(7);
    ASSERT_NE(ball, nullptr);
    SkinModelList* list = SkinModelList::Find();
    ASSERT_NE(list, nullptr);
    // The puff count is compared with this starting value, so earlier plays do not matter.
    const int puffs = ball->batEffect->playCount();
    ball->Boost();
    EXPECT_TRUE(ball->isBat);
    EXPECT_TRUE(list->bat->activeSelf());
    EXPECT_FALSE(list->models[7]->activeSelf());
    EXPECT_EQ(ball->batEffect->playCount(), puffs + 1);
    // A second change while already a bat must not puff again.
    ball->ToBat();
    EXPECT_EQ(ball->batEffect->playCount(), puffs + 1) << "a bat already";
    c.end(*ball, *this);
    EXPECT_FALSE(ball->isBat);
    EXPECT_FALSE(list->bat->activeSelf());
    EXPECT_TRUE(list->models[7]->activeSelf());
  }
}

TEST_F(SkinEffectsTest, OtherSkinsStayThemselvesUnlessATrialLendsThemTheBat) {
  for (bool trial : {false, true}) {
    SCOPED_TRACE(trial ? "on trial" : "no trial");
    BallController* ball = play(3);
    ASSERT_NE(ball, nullptr);
    // Set after the game has started and before the boost, so the trial has to be read when the
    // boost happens.
    Profile::Current().skinTrialState = trial ? 1 : 0;
    SkinModelList* list = SkinModelList::Find();
    ball->Boost();
    EXPECT_EQ(ball->isBat, trial);
    EXPECT_EQ(list->bat->activeSelf(), trial);
    EXPECT_EQ(list->models[3]->activeSelf(), !trial) << "the bat takes the worn model's place, never beside it";
    // Ending the bat must bring back the worn model 3, not the model of skin 7.
    ball->OnSolidContact(safeSegment());
    EXPECT_FALSE(ball->isBat);
    EXPECT_TRUE(list->models[3]->activeSelf());
    // Passes both when model 7 is null and when it exists but is inactive.
    EXPECT_FALSE(list->models[7] && list->models[7]->activeSelf()) << "a model never worn is not made";
  }
}

TEST_F(SkinEffectsTest, MaterialsCountOnlyForSkinsNotOwnedAndRewardPicturesExist) {
  BallController* ball = play(6);  // skin 6 owned, 7 not
  ASSERT_NE(ball, nullptr);
  // Skin 6 is owned, so its count stays 0, while skin 7 below goes up to 1.
  ball->CollectSkinMaterial(6);
  EXPECT_EQ(Profile::Current().skinMaterials[6], 0);
  ball->CollectSkinMaterial(7);
  EXPECT_EQ(Profile::Current().skinMaterials[7], 1);
  // The counts are saved at once as 20 numbers split by commas; the eighth is index 7.
  EXPECT_EQ(Prefs::GetString("strMaterial"), "0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0");
  // Every reward pop-up shows a picture that exists.
  for (const std::string& sprite : ball->pumpkinPopups->sprites)
    EXPECT_TRUE(render::SpriteLibrary::Has(sprite)) << sprite;
}
