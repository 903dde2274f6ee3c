// The skins page in the real game scene: its cells, a tap on each kind of cell, the scroll to
// the worn skin, the presentation and the trial, and the model that outlives a scene reload.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "ball/BallController.h"
#include "ball/SkinModelEffects.h"
#include "ball/SkinModelList.h"
#include "ball/WornSkinModel.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "profile/RunState.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/SkinCell.h"
#include "ui/SkinsPage.h"
#include "ui/UiController.h"

using namespace engine;

namespace {
// Reads the whole table file for TearDown to load again. A file that cannot be opened gives an
// empty string, not an error.
std::string shippedSkins() {
  std::ifstream in(std::string(RINGFALL_DATA) + "/skin.csv");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SkinsPageTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    GameLog::screenLines.clear();
    // One character per skin id, '1' for owned: skins 0 and 1 are the player's, the rest are
    // locked.
    Prefs::SetString("strSkin", "11000000000000000000");
    Prefs::SetInt("currentSkin", 0);
    Profile::Current().skinTrialState = 0;
  }
  void TearDown() override {
    // The first test swaps the shared table for rows of its own; the shipped ones go back so that
    // the next test does not inherit them.
    Config::skinTable().loadData(shippedSkins());
    Profile::Current().skinTrialState = 0;
    GameSceneFixture::TearDown();
  }
  // The scene with the skins page open and laid out.
  UiController* openPage() {
    // EXPECT, because an ASSERT returns without a value and does not compile in a function that
    // has to return one.
    EXPECT_TRUE(LoadGameScene());
    UiController* ui = UiController::Instance();
    if (ui) ui->OpenSkinBox();
    Frames(3);
    return ui;
  }
  // Looks the cell up at each call. Wearing a skin rebuilds the page, so a pointer taken before a
  // tap may belong to a cell that is gone.
  static SkinCell* cell(const std::string& name) {
    GameObject* g = World::Current().Find(name, true);
    return g ? g->GetComponent<SkinCell>() : nullptr;
  }
  // The fallback keeps a missing Text apart from an empty one, which cells 0 and 4 are expected to
  // show.
  static std::string text(const ObjectRef& r) {
    auto* t = r ? r->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  static bool shown(const ObjectRef& r) { return r && r->activeSelf(); }
  static int modelShown() { return SkinModelList::Find() ? SkinModelList::Find()->Shown() : -2; }
};
}  // namespace

// The condition columns run level, dig, days, material, cash, and the last one filled decides.
// Skin 2 has level 10 and material 5, so its cell counts material, 3 of 5.
TEST_F(SkinsPageTest, EachCellShowsItsRowsLastConditionWithABarNeverBelowATenth) {
  ASSERT_TRUE(
      Config::skinTable().loadData("row,skinid,open,level,dig,days,material,cash,name,desc\n"
                                   "1,0,1,0,0,0,0,0,SKIN_0_NAME,SKIN_0_DESC\n"
                                   "2,1,1,20,0,0,0,0,SKIN_1_NAME,SKIN_1_DESC\n"
                                   "3,2,1,10,0,0,5,0,SKIN_2_NAME,SKIN_2_DESC\n"
                                   "4,3,1,0,0,0,0,1.99,SKIN_3_NAME,SKIN_3_DESC\n"
                                   "5,4,0,0,0,0,0,0,SKIN_4_NAME,SKIN_4_DESC\n"
                                   "6,5,1,0,40,0,0,0,SKIN_5_NAME,SKIN_5_DESC\n"
                                   "7,6,1,0,0,3,0,oops,SKIN_6_NAME,SKIN_6_DESC\n"
                                   "8,-1,0,0,0,0,0,0,NOTOPEN,NOTOPEN\n"));
  // These are the amounts reached so far: level 1 of 20 for skin 1, depth 10 of 40 for skin 5 and
  // 2 login days of 3 for skin 6.
  Prefs::SetInt("currentLevel", 1);
  Prefs::SetInt("currentDepth", 10);
  Prefs::SetInt("loginDays", 2);
  // Takes away skin 1, which SetUp had given, so that its cell is locked and has to show progress.
  Prefs::SetString("strSkin", "10000000000000000000");
  Prefs::SetString("strMaterial", "0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  UiController* ui = openPage();
  ASSERT_NE(ui, nullptr);

  struct Case {
    const char* cell;
    const char* name;
    const char* desc;  // shown short text; nullptr: hidden (the bar speaks)
    // The bar is now / need, raised to a tenth when lower: 1 of 20 is 0.05 and shows 0.1, 10 of 40
    // shows 0.25.
    float bar;         // < 0: no bar
    int type, now, need;
    bool locked, worn;
  } cases[] = {
      {"SkinCell0", "Classic", "", -1, 0, 1, 100, false, true},
      {"SkinCell1", "Bubblegum", nullptr, 0.1f, 0, 1, 20, true, false},  // 1 of 20 still shows a tenth
      {"SkinCell2", "Lime", nullptr, 0.6f, 4, 3, 5, true, false},        // the material after the level
      {"SkinCell3", "Lava", "$1.99", -1, 3, 0, 0, true, false},          // sold: a price, no bar
      {"SkinCell4", "Coming soon", "", -1, 0, 1, 100, true, false},      // not out yet
      {"SkinCell5", "Sunny", nullptr, 0.25f, 1, 10, 40, true, false},
      {"SkinCell6", "Frankie", nullptr, 2.0f / 3.0f, 2, 2, 3, true, false},  // a price that is no number: not sold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    SkinCell* x = cell(c.cell);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(text(x->nameText), c.name);
    EXPECT_EQ(shown(x->desc), c.desc != nullptr);
    if (c.desc) {
      EXPECT_EQ(text(x->desc), c.desc);
    }
    EXPECT_EQ(shown(x->progressBar), c.bar >= 0);
    if (c.bar >= 0) {
      EXPECT_NEAR(x->progressFill->fillAmount, c.bar, 1e-5);
    }
    EXPECT_EQ(x->type, c.type);
    EXPECT_EQ(x->now, c.now);
    EXPECT_EQ(x->need, c.need);
    EXPECT_EQ(shown(x->lockMarks.at(0)), c.locked);
    EXPECT_EQ(shown(x->wornMarker), c.worn);
  }
  EXPECT_EQ(text(cell("SkinCell2")->fullCondition), "Unlock it with pieces from pumpkins: 5");
  EXPECT_EQ(text(cell("SkinCell2")->progressCount), "3/5");
  // Not out: the "coming soon" picture, and a tap does nothing.
  SkinCell* soon = cell("SkinCell4");
  EXPECT_EQ(soon->icon->GetComponent<Image>()->sprite, ui->icons[0]);
  EXPECT_TRUE(soon->icon->GetComponent<Image>()->enabled());
  soon->gameObject()->GetComponent<Button>()->Click();
  EXPECT_FALSE(UiController::Shown(ui->skinShowBox));
  // The placeholder is a picture and nothing else.
  SkinCell* placeholder = cell("SkinCellPlaceholder");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_FALSE(shown(placeholder->lockMarks.at(0)));
  EXPECT_EQ(text(placeholder->nameText), "");
  // One warning in total, however often the page reads the row; SetUp emptied the log before this
  // table was loaded.
  size_t warned = 0;
  for (const std::string& l : GameLog::screenLines)
    warned += l.find("[SkinSetting] row 7: \"cash\" 'oops' is not a number") != std::string::npos;
  EXPECT_EQ(warned, 1u);
}

TEST_F(SkinsPageTest, TappingAnOwnedSkinWearsItAndALockedOnePresentsIt) {
  UiController* ui = openPage();
  ASSERT_NE(ui, nullptr);
  BallController* ball = BallController::Instance();
  ASSERT_NE(ball, nullptr);
  // Read before the tap, so that the check asks for one more play, whatever played during loading.
  const int diamonds = ball->diamond->playCount();

  cell("SkinCell1")->gameObject()->GetComponent<Button>()->Click();
  EXPECT_EQ(Profile::Current().currentSkin, 1);
  EXPECT_EQ(Prefs::GetInt("currentSkin"), 1);
  EXPECT_EQ(modelShown(), 1);
  EXPECT_EQ(ball->diamond->playCount(), diamonds + 1);
  EXPECT_TRUE(shown(cell("SkinCell1")->wornMarker)) << "the rebuilt page marks the worn skin";
  EXPECT_FALSE(shown(cell("SkinCell0")->wornMarker));
  // The ball's effects are the worn model's.
  auto* effects = SkinModelList::Find()->models[1]->GetComponent<SkinModelEffects>();
  // Checked before indexing. The order of the nine slots matters: 6 is the revive shield here, and
  // the reload test reads 2 as the fever trail.
  ASSERT_EQ(ball->skinEffectList.size(), 9u);
  EXPECT_EQ(ball->skinEffectList[6].get(), effects->reviveShield.get());

  // A locked skin: its picture, the long text, how far, and the ball held meanwhile.
  struct Case {
    const char* cell;
    int skin;
    const char* text;
    const char* rate;
    bool bar;
  } cases[] = {
      {"SkinCell2", 2, "Reach level 10 to unlock this skin.", "0/10", true},
      {"SkinCell9", 9, "Buy this skin for $1.99.", "0/0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    cell(c.cell)->gameObject()->GetComponent<Button>()->Click();
    EXPECT_TRUE(UiController::Shown(ui->skinShowBox));
    // The state an open ad uses also holds the ball while this box is up; closing it has to bring
    // back Waiting.
    EXPECT_EQ(RunState::Current().playState, PlayState::UnderAd);
    EXPECT_EQ(text(ui->skinShowText), c.text);
    EXPECT_EQ(text(ui->skinShowRateText), c.rate);
    EXPECT_EQ(UiController::Shown(ui->skinShowBar), c.bar);
    // Pictures are indexed by skin id and one may be on: for skin 9 this also proves that the
    // picture of skin 2 went off again.
    for (size_t i = 0; i < ui->skinPictures.size(); ++i)
      EXPECT_EQ(ui->skinPictures[i]->activeSelf(), int(i) == c.skin) << i;
    for (const ObjectRef& r : ui->hiddenWhilePresenting) EXPECT_FALSE(r->activeSelf());
    EXPECT_EQ(Profile::Current().currentSkin, 1) << "presenting wears nothing";
    World::Current().Find("SkinShowClose")->GetComponent<Button>()->Click();
    EXPECT_FALSE(UiController::Shown(ui->skinShowBox));
    EXPECT_EQ(RunState::Current().playState, PlayState::Waiting);
    for (const ObjectRef& r : ui->hiddenWhilePresenting) EXPECT_TRUE(r->activeSelf());
    EXPECT_TRUE(UiController::Shown(ui->skinBox)) << "back on the page";
  }
}

TEST_F(SkinsPageTest, OpeningThePageScrollsTheListToTheWornSkin) {
  // Skin 8 expects three rows of 200 less 10, that is 590, while skin 5 expects the list at its
  // start, 0.
  for (auto [worn, offset] : {std::pair{8, 3 * 200.0f - 10.0f}, std::pair{5, 0.0f}}) {
    SCOPED_TRACE(worn);
    Prefs::SetString("strSkin", "11111111100000000000");
    Prefs::SetInt("currentSkin", worn);
    // The worn model outlives a scene, and its index wins over the stored key, as the reload test
    // shows. Without this the second pass would still find skin 8 worn, whatever the key says.
    WornSkinModel* now = WornSkinModel::Find();
    if (now) now->index = worn;
    UiController* ui = openPage();
    ASSERT_NE(ui, nullptr);
    SkinsPage* page = SkinsPage::Find();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->scrollPending);
    auto* list = page->cellList->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(list->anchoredPosition.y, offset);
    // 21 cells of 200 make 4200: twenty skins and the placeholder.
    EXPECT_FLOAT_EQ(list->sizeDelta.y, 21 * 200.0f) << "as tall as its cells";
    // Opened again after a drag, it goes back to the worn skin.
    list->anchoredPosition.y = 1234;
    // No frame runs between the reopening and the check, so this time the opening itself has to
    // set the offset.
    ui->CloseSkinBox();
    ui->OpenSkinBox();
    EXPECT_FLOAT_EQ(list->anchoredPosition.y, offset);
  }
}

TEST_F(SkinsPageTest, TheShownModelOutlivesAReloadWithoutTheStoredKey) {
  ASSERT_TRUE(LoadGameScene());
  EXPECT_EQ(modelShown(), 0);
  SkinModelList::Wear(3, false);
  Prefs::SetInt("currentSkin", 5);  // what the store says no longer matters
  ASSERT_TRUE(SceneManager::LoadNow(0));
  Frames(1);
  EXPECT_EQ(modelShown(), 3);
  BallController* ball = BallController::Instance();
  ASSERT_NE(ball, nullptr);
  auto* effects = SkinModelList::Find()->models[3]->GetComponent<SkinModelEffects>();
  EXPECT_EQ(ball->skinEffectList[2].get(), effects->feverTrail.get());
  // Only the stand-in and the worn model are made at a load; each of the twenty, once made,
  // brings nine effects of its own.
  SkinModelList* list = SkinModelList::Find();
  // The list keeps an empty reference for a model not made yet. This count has to come before the
  // loop below, because Model makes what it is asked for.
  EXPECT_EQ(std::count_if(list->models.begin(), list->models.end(), [](const ObjectRef& m) { return bool(m); }), 2);
  // A set of addresses, so an effect shared by two models would count once and leave the total
  // under 20 * 9 = 180.
  std::set<GameObject*> seen;
  for (int id = 0; id < int(list->models.size()); ++id) {
    GameObject* m = list->Model(id);
    ASSERT_NE(m, nullptr) << id;
    EXPECT_FALSE(id != 3 && m->activeSelf()) << m->name << " shows beside the worn model";
    auto* e = m->GetComponent<SkinModelEffects>();
    ASSERT_NE(e, nullptr) << m->name;
    for (const ObjectRef& slot : e->Slots()) {
      ASSERT_TRUE(slot) << m->name;
      seen.insert(slot.get());
    }
  }
  EXPECT_EQ(seen.size(), 20u * 9u);
}

// The game offers the trial by itself: over a box the player opened it waits, and the trial with it.
TEST_F(SkinsPageTest, TheTrialWaitsForTheBoxThePlayerOpened) {
  ASSERT_TRUE(LoadGameScene());
  UiController* ui = UiController::Instance();
  ui->OpenSettings();
  ui->showSkinChance();
  Frames(1);
  EXPECT_FALSE(UiController::Shown(ui->skinChanceBox));
  // The flag is written when the offer is shown, not when it is asked for: an offer still waiting
  // must not count as made.
  EXPECT_EQ(Prefs::GetInt("testedSkinStat"), 0);
  ui->CloseSettings();
  // The waiting offer comes up within one frame of the settings closing, without a second call to
  // showSkinChance.
  Frames(1);
  EXPECT_TRUE(UiController::Shown(ui->skinChanceBox));
  EXPECT_EQ(Prefs::GetInt("testedSkinStat"), 1);
  EXPECT_FALSE(UiController::Shown(ui->settingBox));
}

TEST_F(SkinsPageTest, TheTrialLendsTheBatForItsLevelOnly) {
  Prefs::SetInt("currentLevel", 3);
  ASSERT_TRUE(LoadGameScene());
  UiController* ui = UiController::Instance();
  ui->showSkinChance();
  EXPECT_TRUE(UiController::Shown(ui->skinChanceBox));
  EXPECT_EQ(Prefs::GetInt("testedSkinStat"), 1);
  EXPECT_EQ(Prefs::GetInt("testSkinLevel"), 3);
  World::Current().Find("SkinTrialYes")->GetComponent<Button>()->Click();
  EXPECT_FALSE(UiController::Shown(ui->skinChanceBox));
  EXPECT_EQ(modelShown(), 7) << "the vampire skin, for a try";
  // The trial changes the shown model and leaves the chosen skin at 0, which is how the player's
  // own skin can return afterwards.
  EXPECT_EQ(Profile::Current().currentSkin, 0);
  BallController* ball = BallController::Instance();
  ball->ToBat();
  EXPECT_TRUE(ball->isBat);
  ball->ToDracula();

  // The next level's scene: the trial is over and the player's own skin is back.
  Prefs::SetInt("currentLevel", 4);
  Profile::Current().currentLevel = 4;
  ASSERT_TRUE(SceneManager::LoadNow(0));
  Frames(1);
  // The trial was stored for level 3 and this load is at level 4, so loading clears the state and
  // the flag and model 7 gives way to skin 0.
  EXPECT_EQ(Profile::Current().skinTrialState, 0);
  EXPECT_EQ(Prefs::GetInt("testedSkinStat"), 0);
  EXPECT_EQ(modelShown(), 0);

  // The reload made a new controller, so the old pointer is replaced. With the flag back at 0 the
  // offer can be shown again.
  ui = UiController::Instance();
  ui->showSkinChance();
  World::Current().Find("SkinTrialClose")->GetComponent<Button>()->Click();
  EXPECT_FALSE(UiController::Shown(ui->skinChanceBox));
  EXPECT_EQ(modelShown(), 0) << "declined: nothing worn";
}

TEST_F(SkinsPageTest, ALevelReachedUnlocksItsSkinsStoresThemAndSaysSoOnce) {
  Prefs::SetInt("currentLevel", 12);
  UiController* ui = openPage();
  SkinsPage::Find()->UnlockReachedSkins();
  // Skin 1 was owned already, so the third character is the new one. Testing level 12 against a
  // level column of 0 without a special case would unlock far more.
  EXPECT_EQ(Prefs::GetString("strSkin"), "11100000000000000000") << "levels 5 and 10, nothing of level 0";
  EXPECT_TRUE(cell("SkinCell2")->active);
  EXPECT_TRUE(UiController::Shown(ui->messagePanel));
  EXPECT_EQ(text(ui->messageText), "<color=#ffffffff>New skin</color> unlocked! Wear it now?");
  ui->CloseMessageBox(1);
  EXPECT_TRUE(UiController::Shown(ui->skinBox)) << "the message leads to the page";
}
