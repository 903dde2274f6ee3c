// The ball's skin and scene effects and the bat form, in the real game scene.
#include "app/Options.h"
#include "ball/NewAddNanGuaReward.h"
#include "ball/mc.h"
#include "platform/Widgets.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteLibrary.h"
#include "support/GameSceneFixture.h"
#include "tower/Base.h"
#include "ui/NowSkinIndex.h"
#include "ui/SkinsListInfo.h"

using namespace engine;

namespace {
class SkinEffectsTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::SetInt("currentSpirit", 5);
    Base::testedSkinStat = 0;
  }
  void TearDown() override {
    Base::gametype = 0;
    Base::testedSkinStat = 0;
    GameSceneFixture::TearDown();
  }
  // A game started on level 0 with this skin owned and worn.
  mc* play(int skin) {
    std::string owned(20, '0');
    owned[0] = owned[size_t(skin)] = '1';
    Prefs::SetString("strSkin", owned);
    Prefs::SetInt("currentSkin", skin);
    if (NowSkinIndex* n = NowSkinIndex::Find()) n->NowIndex = skin;
    EXPECT_TRUE(LoadGameScene());
    Base* base = Base::Instance();
    if (base) base->StartGame();
    mc* ball = mc::Instance();
    if (ball) ball->isGameStarted = true;
    Frames(1);
    return ball;
  }
  static size_t children(const ObjectRef& r) { return r ? r->children().size() : 0; }

 public:
  GameObject* safeSegment() {
    GameObject* layer = Base::Instance()->platforms[1].get();
    for (GameObject* c : layer->children())
      if (c->tag == "Untagged" && c->GetComponent<SectorCollider>()) return c;
    return nullptr;
  }
};
}  // namespace

TEST_F(SkinEffectsTest, SkinEffectsFollowTheBallOrStayAndSlotsPastTheListDoNothing) {
  mc* ball = play(4);
  ASSERT_NE(ball, nullptr);
  const size_t m0 = children(ball->wEffM), s0 = children(ball->wEffS);
  ball->OnPlaySkinEffect(9, false);
  ball->OnPlaySkinEffect(-1, true);
  EXPECT_EQ(children(ball->wEffM), m0);
  EXPECT_EQ(children(ball->wEffS), s0);

  ball->OnPlaySkinEffect(1, false);
  ASSERT_EQ(children(ball->wEffS), s0 + 1);
  GameObject* stays = ball->wEffS->children().back();
  EXPECT_TRUE(stays->activeSelf());
  EXPECT_LT(Vec3::Distance(stays->position(), ball->gameObject()->position()), 1e-4f);
  ball->OnPlaySkinEffect(7, true);
  ASSERT_EQ(children(ball->wEffM), m0 + 1);
  EXPECT_FLOAT_EQ(ball->wEffM->children().back()->localScale().x, 1.001f);

  // Scene effects come at the ball and travel with it: 1 boost … 5 crown; slot 0 is empty.
  for (int slot = 0; slot <= 6; ++slot) {
    const size_t before = children(ball->wEffM);
    ball->OnPlayScenceEffect(slot, false);
    EXPECT_EQ(children(ball->wEffM), before + (slot >= 1 && slot <= 5 ? 1 : 0)) << slot;
  }
}

TEST_F(SkinEffectsTest, EffectsByLevelKindNeedAnEntryForTheKind) {
  mc* ball = play(0);
  ASSERT_NE(ball, nullptr);
  ASSERT_EQ(ball->endScenceEffect.size(), 3u) << "normal, challenge and reward levels";
  struct Case {
    int kind;
    size_t entries;
    bool spawned;
  } cases[] = {{0, 3, true}, {2, 3, true}, {3, 3, false}, {3, 2, false}, {1, 2, true}, {2, 2, false}};
  const std::vector<GameObject*> end = ball->endScenceEffect, random = ball->randomScenceEffect;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Base::gametype = c.kind;
    ball->endScenceEffect.assign(end.begin(), end.begin() + long(c.entries));
    ball->randomScenceEffect.assign(random.begin(), random.begin() + long(c.entries));
    const size_t s0 = children(ball->wEffS), m0 = children(ball->wEffM);
    ball->playScenceEndEffect();
    ball->playRandomScenceEffect();
    EXPECT_EQ(children(ball->wEffS), s0 + (c.spawned ? 1 : 0));
    EXPECT_EQ(children(ball->wEffM), m0 + (c.spawned ? 1 : 0));
  }
  // The front scenery of the kind alone is up.
  for (int kind = 0; kind < 3; ++kind) {
    Base::gametype = kind;
    ball->playFrontScenceEffect();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ball->frontScenceEffect[size_t(k)]->activeSelf(), k == kind);
  }
}

TEST_F(SkinEffectsTest, TheVampireTurnsIntoTheBatFromABoostToWhatEndsIt) {
  struct Case {
    const char* ender;
    std::function<void(mc&, SkinEffectsTest&)> end;
  } cases[] = {
      {"a solid contact", [](mc& b, SkinEffectsTest& t) { b.OnSolidContact(t.safeSegment()); }},
      {"a flash", [](mc& b, SkinEffectsTest&) { b.Flash(); }},
      {"a death", [](mc& b, SkinEffectsTest&) { b.Fail(); }},
      {"a win", [](mc& b, SkinEffectsTest&) { b.Win(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ender);
    mc* ball = play(7);
    ASSERT_NE(ball, nullptr);
    SkinsListInfo* list = SkinsListInfo::Find();
    ASSERT_NE(list, nullptr);
    const int puffs = ball->wBatEffect->playCount();
    ball->Boost();
    EXPECT_TRUE(ball->isBat);
    EXPECT_TRUE(list->Batman->activeSelf());
    EXPECT_FALSE(list->Skins[7]->activeSelf());
    EXPECT_EQ(ball->wBatEffect->playCount(), puffs + 1);
    ball->ToBatMan();
    EXPECT_EQ(ball->wBatEffect->playCount(), puffs + 1) << "a bat already";
    c.end(*ball, *this);
    EXPECT_FALSE(ball->isBat);
    EXPECT_FALSE(list->Batman->activeSelf());
    EXPECT_TRUE(list->Skins[7]->activeSelf());
  }
}

TEST_F(SkinEffectsTest, OtherSkinsStayThemselvesUnlessATrialLendsThemTheBat) {
  for (bool trial : {false, true}) {
    SCOPED_TRACE(trial ? "on trial" : "no trial");
    mc* ball = play(3);
    ASSERT_NE(ball, nullptr);
    Base::testedSkinStat = trial ? 1 : 0;
    SkinsListInfo* list = SkinsListInfo::Find();
    ball->Boost();
    EXPECT_EQ(ball->isBat, trial);
    EXPECT_EQ(list->Batman->activeSelf(), trial);
    EXPECT_EQ(list->Skins[3]->activeSelf(), !trial) << "the bat takes the worn model's place, never beside it";
    ball->OnSolidContact(safeSegment());
    EXPECT_FALSE(ball->isBat);
    EXPECT_TRUE(list->Skins[3]->activeSelf());
    EXPECT_FALSE(list->Skins[7] && list->Skins[7]->activeSelf()) << "a model never worn is not made";
  }
}

TEST_F(SkinEffectsTest, MaterialsCountOnlyForSkinsNotOwnedAndRewardPicturesExist) {
  mc* ball = play(6);  // skin 6 owned, 7 not
  ASSERT_NE(ball, nullptr);
  ball->getSkinMarerial(6);
  EXPECT_EQ(Base::skinMaterial[6], 0);
  ball->getSkinMarerial(7);
  EXPECT_EQ(Base::skinMaterial[7], 1);
  EXPECT_EQ(Prefs::GetString("strMaterial"), "0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0");
  // Every reward pop-up shows a picture that exists.
  for (const std::string& sprite : ball->m_newAddNanGuaReward->m_SpriteList)
    EXPECT_TRUE(render::SpriteLibrary::Has(sprite)) << sprite;
}
