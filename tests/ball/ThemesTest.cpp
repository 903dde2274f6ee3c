// Themes, palettes and the start of a run: theme selection and glass levels, the themes' data
// file, the palette of a level, the start animation's ticket and stamina checks, the drag hint.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "app/Options.h"
#include "ball/BallController.h"
#include "ball/CameraController.h"
#include "ball/ColorScheme.h"
#include "ball/DragHint.h"
#include "config/Config.h"
#include "config/Localization.h"
#include "diagnostics/GameLog.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "profile/RunState.h"
#include "scene/GameScene.h"
#include "support/GameSceneFixture.h"
#include "support/RunProgram.h"
#include "tower/ThemeChooser.h"
#include "tower/TowerController.h"
#include "ui/GameStarter.h"
#include "ui/UiController.h"

using namespace engine;

namespace {

// A bare theme chooser with four themes (index 1 missing) and a boss theme.
class ChooserTest : public GameFixture {
 protected:
  // Builds the chooser by hand instead of loading a scene, so each test knows exactly which themes
  // exist. The three holder objects are set before the first Choose, because the tests look at the
  // chosen decorations through them.
  void SetUp() override {
    GameFixture::SetUp();
    World& w = World::Current();
    GameObject* scheme = w.Create("colorScheme");
    changer = scheme->AddComponent<ThemeChooser>();
    changer->backgroundParent = w.Create("bg", scheme);
    changer->effectParent = w.Create("fx", scheme);
    changer->backgroundBase = w.Create("base", scheme);
    // The list becomes t0, null, t2, t3. The null slot lets the tests tell a gap inside the list
    // from an index past its end; code that walks this list has to skip index 1.
    for (int i = 0; i < 4; ++i) changer->themes.push_back(i == 1 ? nullptr : theme("t" + std::to_string(i)));
    changer->bossTheme = theme("boss");
  }
  GameObject* theme(const std::string& name) {
    GameObject* g = World::Current().Create(name);
    Theme* t = g->AddComponent<Theme>();
    t->name = name;
    return g;
  }
  // Decorations are made in the template world, not the current one. A chosen theme therefore
  // shows a copy, which is why the expected names end in "(Clone)".
  static GameObject* decoration(const std::string& name) { return World::Templates().Create(name); }
  // Collects active children only, so a decoration that has been switched off counts as gone just
  // like one that was removed.
  std::vector<std::string> shown(GameObject* parent) {
    std::vector<std::string> out;
    for (GameObject* c : parent->children())
      if (c->activeSelf()) out.push_back(c->name);
    return out;
  }
  ThemeChooser* changer = nullptr;
};

// The shipped game scene with a stored level.
class SceneTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    Profile::Current().reopenHellBox = 0;
  }
  // The shared message box is up with the localised text of a key.
  static void expectNotice(const char* key) {
    UiController* ui = UiController::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(UiController::Shown(ui->messagePanel));
    ASSERT_TRUE(ui->messageText);
    auto* lang = Localization::GetInstance();
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(ui->messageText->GetComponent<Text>()->text, lang->GetString(key));
  }
  // Stores the level, stamina and tickets before loading, since the scene takes them from the
  // preferences. Both pointers are looked up again after each load, so a test that loads in a loop
  // never keeps one from the previous scene. A failed ASSERT leaves only this helper, not the
  // calling test.
  void load(int level, int stamina = 5, int tickets = 0) {
    Prefs::SetInt("currentLevel", level);
    Prefs::SetInt("currentSpirit", stamina);
    Prefs::SetInt("currentTickets", tickets);
    ASSERT_TRUE(LoadGameScene());
    colors = World::Current().FindObjectOfType<ColorScheme>(true);
    changer = World::Current().FindObjectOfType<ThemeChooser>(true);
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(changer, nullptr);
  }
  ColorScheme* colors = nullptr;
  ThemeChooser* changer = nullptr;
};

// Relative luminance of an sRGB colour: each channel is made linear, with a straight segment for
// very dark values, then weighted by how bright the eye finds it. The weights add up to 1, so
// black gives 0 and white gives 1. Alpha plays no part.
double luminance(Color c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// Ratio of the lighter to the darker luminance, so the order of the arguments does not matter.
// Equal colours give 1; white on black gives 1.05 / 0.05 = 21.
double contrast(Color a, Color b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST(ThemeIndex, FoldsAboveFifteenAndGivesTheGlassLevel) {
  // The folded values agree with the remainder of 15, taken only above 15: 16 gives 1, 30 gives 0
  // and 301 = 20 * 15 + 1 gives 1. 15 itself stays 15, and a negative index passes through
  // unchanged.
  struct Case {
    int index, folded, glass;
  } cases[] = {{31, 1, 1}, {30, 0, 2},  {7, 7, 0},   {0, 0, 2},   {1, 1, 1},   {4, 4, 1},  {5, 5, 2},   {6, 6, 0},
               {9, 9, 0},  {10, 10, 2}, {11, 11, 2}, {14, 14, 2}, {15, 15, 2}, {16, 1, 1}, {301, 1, 1}, {-3, -3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(ThemeChooser::FoldIndex(c.index), c.folded);
    // The glass level is asked for with the raw index yet has to match that of the folded one: 30
    // gives 2 as 0 does, and 31 gives 1 as 1 does.
    EXPECT_EQ(ThemeChooser::GlassLevelOf(c.index), c.glass);
  }
}

TEST_F(ChooserTest, PicksByIndexOrTheBossThemeAndShowsItsLook) {
  // For kinds 0 and -1 the index decides: 17 folds to 2 and gives t2, while 1 hits the null slot
  // and 9 lies past the four entries, so both fall back to the boss theme. Kinds 1 and 2 take the
  // boss theme even where the index names a usable one.
  struct Case {
    int levelKind, index;
    const char* theme;
  } cases[] = {{0, 2, "t2"},  {0, 17, "t2"},  {0, 1, "boss"}, {0, 9, "boss"},
               {-1, 3, "t3"}, {1, 2, "boss"}, {2, 0, "boss"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelKind) + "/" + std::to_string(c.index));
    changer->Choose(c.levelKind, c.index);
    Theme* chosen = ThemeChooser::Chosen();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->name, c.theme);
  }
  EXPECT_FALSE(changer->backgroundBase->activeSelf());

  // Light: the theme's own unless it is all zero.
  Theme* t0 = changer->themes[0]->GetComponent<Theme>();
  // A theme's fields take effect when it is chosen, so each change below is followed by another
  // Choose before the result is checked.
  t0->baseLight = {0.2f, 0.3f, 0.4f, 1};
  t0->light = Color::clear();
  changer->Choose(0, 0);
  EXPECT_EQ(RenderSettings::Current().ambientLight, (Color{0.2f, 0.3f, 0.4f, 1}));
  t0->light = {0.6f, 0.5f, 0.4f, 1};
  changer->Choose(0, 0);
  EXPECT_EQ(RenderSettings::Current().ambientLight, (Color{0.6f, 0.5f, 0.4f, 1}));

  // Decorations: the background is always replaced, the effect only by a theme that has one.
  Theme* t2 = changer->themes[2]->GetComponent<Theme>();
  Theme* t3 = changer->themes[3]->GetComponent<Theme>();
  t2->background = decoration("hills");
  t2->effect = decoration("snow");
  changer->Choose(0, 2);
  EXPECT_EQ(shown(changer->backgroundParent), std::vector<std::string>{"hills(Clone)"});
  EXPECT_EQ(shown(changer->effectParent), std::vector<std::string>{"snow(Clone)"});
  // t3 has no decorations yet, which shows the two rules side by side: the hills of t2 disappear,
  // but its snow keeps falling.
  changer->Choose(0, 3);
  EXPECT_TRUE(shown(changer->backgroundParent).empty());
  EXPECT_EQ(shown(changer->effectParent), std::vector<std::string>{"snow(Clone)"});
  t3->effect = decoration("rain");
  // Now that t3 has an effect, the snow has to go. The list must hold the rain alone, not both.
  changer->Choose(0, 3);
  EXPECT_EQ(shown(changer->effectParent), std::vector<std::string>{"rain(Clone)"});
}

TEST_F(ChooserTest, WithoutAnyThemeNothingIsChosen) {
  // With the list empty and no boss theme there is no fallback left. Chosen then gives null, so
  // callers have to check it, while the glass level still holds a usable 1.
  changer->themes.clear();
  changer->bossTheme = nullptr;
  changer->Choose(0, 2);
  EXPECT_EQ(ThemeChooser::Chosen(), nullptr);
  EXPECT_EQ(changer->glassLevel, 1);
}

TEST_F(ChooserTest, ThemeFileBuildsSixteenThemesABossAndReadablePalettes) {
  Resources::SetDataFolder(RINGFALL_DATA);
  auto text = Resources::LoadText("themes.json");
  ASSERT_TRUE(text);
  auto mat = [] { return std::make_shared<Material>(); };
  ThemeData::Shared shared{mat(), mat(), mat(), mat()};
  // The ring gets its colour before Build, because plate tints are derived from the shared ring
  // material.
  shared.ring->SetColor("_Color", {0.9f, 0.8f, 0.7f, 1});
  GameObject* holder = World::Current().Create("themes");
  ThemeData::Book book;
  std::string error;
  ASSERT_TRUE(ThemeData::Build(*text, shared, holder, book, error)) << error;
  ASSERT_EQ(book.themes.size(), 16u);
  ASSERT_NE(book.boss, nullptr);
  ASSERT_EQ(book.palettes.size(), 10u);

  std::set<std::string> names;
  for (GameObject* g : book.themes) {
    Theme* t = g->GetComponent<Theme>();
    ASSERT_NE(t, nullptr);
    names.insert(t->name);
    // These three materials are required of each theme. The safe material is demanded further down
    // for glass themes only.
    EXPECT_TRUE(t->poleMaterial && t->deadlyMaterial && t->themeSegmentMaterial) << t->name;
    // Glass plates keep the ring's hue and see through.
    if (t->type == ThemeType::Glass) {
      ASSERT_TRUE(t->safeMaterial) << t->name;
      EXPECT_LT(t->safeMaterial->color().a, 1.0f);
      // RefreshTints has to carry the ring's present colour into the plate, channel by channel.
      // With blue at 0.6 and a scale of 0.5, for example, the plate's blue would be 0.3. The old
      // ring colour is put back afterwards so the next theme starts from the same state.
      shared.ring->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
      t->RefreshTints();
      EXPECT_NEAR(t->safeMaterial->color().b, 0.6f * t->tints[0].scale.b, 1e-5f);
      shared.ring->SetColor("_Color", {0.9f, 0.8f, 0.7f, 1});
    }
  }
  // A set drops duplicates, so two themes sharing a name would bring the count below sixteen.
  EXPECT_EQ(names.size(), 16u) << "every theme has a name of its own";

  // The player reads ball, rings, deadly segments and pole against the sky.
  for (size_t i = 0; i < book.palettes.size(); ++i) {
    SCOPED_TRACE(i);
    const ThemeData::Palette& p = book.palettes[i];
    // Deadly segments must stand out from the rings most strongly, as confusing them ends a run;
    // the rings need only half that ratio against the lower sky colour.
    EXPECT_GE(contrast(p.ring, p.deadly), 3.0);
    EXPECT_GE(contrast(p.ring, p.bottom), 1.5);
    // The ball has to stand out from the rings or from the deadly segments, not from both: ratios
    // of 1.2 and 2.5 pass, 1.2 and 1.8 do not.
    EXPECT_GE(std::max(contrast(p.ball, p.ring), contrast(p.ball, p.deadly)), 2.0);
    EXPECT_NE(p.top, p.bottom);
  }
}

TEST_F(ChooserTest, UnusableThemeFilesAreRefusedAndLeaveNothingBehind) {
  Resources::SetDataFolder(RINGFALL_DATA);
  auto good = nlohmann::json::parse(*Resources::LoadText("themes.json"));
  // Each case spoils one spot of a good file and names a piece of the message it must cause. The
  // first one replaces the document by a plain string, which is still valid JSON once dumped, so
  // it is refused for not being an object. Erasing entry 0 leaves nine palettes, erasing entry 15
  // leaves fifteen themes.
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* reason;
  } cases[] = {
      {"not json", [](nlohmann::json& j) { j = "oops"; }, "JSON object"},
      {"nine palettes", [](nlohmann::json& j) { j["palettes"].erase(0); }, "ten"},
      {"bad colour", [](nlohmann::json& j) { j["palettes"][3]["ball"] = "red"; }, "palette 3"},
      {"fifteen themes", [](nlohmann::json& j) { j["themes"].erase(15); }, "sixteen"},
      {"unknown type", [](nlohmann::json& j) { j["themes"][4]["type"] = "Lava"; }, "types are"},
      {"unknown decoration", [](nlohmann::json& j) { j["themes"][7]["background"] = "nowhere"; },
       "names no decoration"},
      {"bad material", [](nlohmann::json& j) { j["themes"][9]["pole"] = "gold"; }, "\"pole\""},
      {"bad tint", [](nlohmann::json& j) { j["themes"][3]["plate"]["tint"] = "pink"; },
       "'Sugar Glaze': \"plate\" has a \"tint\""},
      {"bad boss tint", [](nlohmann::json& j) { j["boss"]["plate"]["tint"] = 7; },
       "'Inferno': \"plate\" has a \"tint\""},
      {"no boss", [](nlohmann::json& j) { j.erase("boss"); }, "boss"},
  };
  auto mat = [] { return std::make_shared<Material>(); };
  ThemeData::Shared shared{mat(), mat(), mat(), mat()};
  GameObject* holder = World::Current().Create("themes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Works on a fresh copy, so the damage of one case cannot cause the error expected of the
    // next.
    nlohmann::json j = good;
    c.spoil(j);
    ThemeData::Book book;
    std::string error;
    EXPECT_FALSE(ThemeData::Build(j.dump(), shared, holder, book, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The holder is shared by all cases. A refused build must take back whatever it had already
    // made, even when the fault sits in the boss, or the leftovers would show up here.
    EXPECT_EQ(holder->childCount(), 0);
  }
}

TEST_F(ChooserTest, ThemeCountsPastTheirRangeAreHeldWithAWarningAndPositionsPastAFloatRefused) {
  Resources::SetDataFolder(RINGFALL_DATA);
  auto good = nlohmann::json::parse(*Resources::LoadText("themes.json"));
  auto mat = [] { return std::make_shared<Material>(); };
  ThemeData::Shared shared{mat(), mat(), mat(), mat()};
  World::Templates().Clear();  // decorations other tests made
  Resources::ClearTemplates();
  GameObject* holder = World::Current().Create("themes");
  // A disc has one vertex more than it has sides: 360 sides give 361, 3 give 4, and the 41 seen
  // when "sides" is left alone means 40. 1e300 fits a double but neither an int nor a float, so it
  // has to be limited before it is converted; converting it to an int first would be undefined
  // behaviour.
  struct Case {
    const char* key;
    double value;
    size_t vertices;  // of the sun's disc
    int burst;        // of the bubbles
    const char* warned;
  } cases[] = {{"sides", 1e300, 361, 36, "\"sides\" 1e+300 is outside 3 … 360; read as 360"},
               {"sides", -1e300, 4, 36, "\"sides\" -1e+300 is outside 3 … 360; read as 3"},
               {"burst", 1e300, 41, 1000, "\"burst\" 1e+300 is outside 1 … 1000; read as 1000"},
               {"burst", -1e300, 41, 1, "\"burst\" -1e+300 is outside 1 … 1000; read as 1"},
               {"radius", 1e300, 41, 36, "\"radius\" 1e+300 is too large; read as 2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warned);
    nlohmann::json j = good;
    (c.key == std::string("burst") ? j["decorations"]["bubbles"]["particles"]
                                   : j["decorations"]["sun"]["shapes"][0])[c.key] = c.value;
    // Emptied before each build, so the count below covers the warnings of this build alone.
    GameLog::screenLines.clear();
    ThemeData::Book book;
    std::string error;
    ASSERT_TRUE(ThemeData::Build(j.dump(), shared, holder, book, error)) << error;
    GameObject* sun = World::Templates().Find("sun", true);
    GameObject* bubbles = World::Templates().Find("bubbles", true);
    ASSERT_TRUE(sun && bubbles);
    EXPECT_EQ(sun->GetChild(0)->GetComponent<MeshFilter>()->sharedMesh->vertices.size(), c.vertices);
    EXPECT_EQ(bubbles->GetComponentInChildren<ParticleSystem>(true)->burst, c.burst);
    EXPECT_EQ(std::count_if(GameLog::screenLines.begin(), GameLog::screenLines.end(),
                            [&](const std::string& l) { return l.find(c.warned) != std::string::npos; }),
              1)
        << ::testing::PrintToString(GameLog::screenLines);
    // Both worlds are emptied so that the next case finds its own sun and bubbles, not those of
    // the last one. That also destroys the holder, which is why a new one is made at once.
    World::Current().Clear();
    World::Templates().Clear();
    Resources::ClearTemplates();
    holder = World::Current().Create("themes");
  }
  nlohmann::json j = good;
  // A radius that is too large has a fallback value, but a position has none, so this makes the
  // whole build fail.
  j["decorations"]["sun"]["shapes"][0]["at"] = {1e300, 0, 0};
  ThemeData::Book book;
  std::string error;
  EXPECT_FALSE(ThemeData::Build(j.dump(), shared, holder, book, error));
  EXPECT_NE(error.find("an \"at\" [x, y, z]"), std::string::npos) << error;
}

TEST_F(ChooserTest, EveryBuildOfOneTextMakesItsOwnThemesAndRepeatsItsWarnings) {
  Resources::SetDataFolder(RINGFALL_DATA);
  auto j = nlohmann::json::parse(*Resources::LoadText("themes.json"));
  j["themes"][1]["plate"]["alpha"] = 1e300;
  // Both builds get the very same text. If a result were kept and handed out again, the second
  // round would lack the warning or return the objects of the first.
  const std::string text = j.dump();
  auto mat = [] { return std::make_shared<Material>(); };
  std::vector<GameObject*> first;
  for (int build = 0; build < 2; ++build) {
    SCOPED_TRACE(build);
    // Each scene load brings its own shared materials; the themes follow them.
    ThemeData::Shared shared{mat(), mat(), mat(), mat()};
    shared.ring->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
    GameObject* holder = World::Current().Create("themes");
    GameLog::screenLines.clear();
    ThemeData::Book book;
    std::string error;
    ASSERT_TRUE(ThemeData::Build(text, shared, holder, book, error)) << error;
    ASSERT_EQ(book.themes.size(), 16u);
    // Sixteen themes and the boss.
    EXPECT_EQ(holder->childCount(), 17);
    Theme* glass = book.themes[1]->GetComponent<Theme>();
    EXPECT_EQ(glass->name, "Glass Morning");
    ASSERT_TRUE(glass->safeMaterial);
    EXPECT_EQ(glass->safeMaterial->name, "Glass Morning/plate");
    EXPECT_EQ(glass->safeMaterial->color().a, 1.0f) << "an alpha past a float reads as 1";
    // The tint must point at the ring of this build. A theme still tied to the previous build's
    // ring would no longer follow the colours of the scene it is in.
    EXPECT_EQ(glass->tints.at(0).from, shared.ring);
    EXPECT_EQ(glass->poleMaterial, shared.pole);
    EXPECT_EQ(std::count_if(
                  GameLog::screenLines.begin(), GameLog::screenLines.end(),
                  [](const std::string& l) { return l.find("\"alpha\" 1e+300 is too large") != std::string::npos; }),
              1);
    // The first build's objects are still alive in the world, so a new theme cannot have been
    // given an old address by chance, and comparing pointers is a sound test.
    for (GameObject* g : book.themes) EXPECT_EQ(std::count(first.begin(), first.end(), g), 0);
    first = book.themes;
  }
}

TEST_F(SceneTest, LevelPicksTableRowThemeGlassAndPalette) {
  // Level, then the palette entry: the level mod 10 unless its row of the table names one.
  struct Case {
    int level, row, palette;
  } cases[] = {{0, 1, 0}, {2, 3, 2}, {312, 13, 4}, {301, 2, 1}, {303, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    load(c.level);
    EXPECT_EQ(colors->color, c.palette);
    // The profile keeps the raw cell, while the colour scheme holds the entry finally used. The
    // theme and the glass level come from the row number, not from the level or this cell.
    EXPECT_EQ(Profile::Current().levelColor, Config::levelTable().getInt(c.row, "color"));
    EXPECT_EQ(changer->themeIndex, ThemeChooser::FoldIndex(c.row));
    ASSERT_NE(BallController::Instance(), nullptr);
    EXPECT_EQ(BallController::Instance()->glassLevel, ThemeChooser::GlassLevelOf(c.row));
    // The shared materials wear the entry, and the sky its gradient.
    EXPECT_EQ(colors->ringMaterial->color(), colors->ringPalette[size_t(c.palette)]->color());
    EXPECT_EQ(colors->deadlyMaterial->color(), colors->deadlyPalette[size_t(c.palette)]->color());
    EXPECT_EQ(colors->poleMaterial->color(), colors->polePalette[size_t(c.palette)]->color());
    EXPECT_EQ(RenderSettings::Current().backgroundTop, colors->backgroundPalette[size_t(c.palette)]->color());
    EXPECT_EQ(RenderSettings::Current().backgroundBottom,
              colors->backgroundPalette[size_t(c.palette)]->GetColor("_BottomColor"));
    ASSERT_NE(ThemeChooser::Chosen(), nullptr);
  }

  // The super colour and back.
  colors->StartGlow();
  EXPECT_TRUE(colors->isGlowing);
  EXPECT_EQ(colors->ballMaterial->color(), colors->ballSuperMaterial->color());
  colors->EndGlow();
  EXPECT_FALSE(colors->isGlowing);
  EXPECT_EQ(colors->ballMaterial->color(), colors->ballPalette[size_t(colors->color)]->color());

  // A "color" cell beyond the palettes falls back to the first entry instead of reading past them.
  colors->color = 42;
  // The index itself is set back to 0 as well, so later lookups through it stay inside the
  // palettes.
  colors->ChangeColor();
  EXPECT_EQ(colors->color, 0);
  EXPECT_EQ(colors->ringMaterial->color(), colors->ringPalette[0]->color());
}

TEST_F(SceneTest, AThemeFileEditedBetweenLoadsIsReadAgain) {
  testrun::TempDir dir;
  const std::string data = dir / "data";
  // The whole folder is copied because loading the scene needs more than the themes file, and the
  // edits below must not touch the shipped data.
  std::filesystem::copy(RINGFALL_DATA, data, std::filesystem::copy_options::recursive);
  Resources::SetDataFolder(data);
  auto j = nlohmann::json::parse(*Resources::LoadText("themes.json"));
  const std::string shipped = j["themes"][0]["name"].get<std::string>();
  load(0);
  EXPECT_EQ(changer->themes.at(0)->GetComponent<Theme>()->name, shipped);
  // The two names differ in length, so the file changes in size as well as content, even if both
  // writes fall within one tick of the file clock.
  for (const char* name : {"Edited", "Edited again, longer"}) {
    SCOPED_TRACE(name);
    j["themes"][0]["name"] = name;
    testrun::WriteFile(data + "/themes.json", j.dump());
    load(0);
    EXPECT_EQ(changer->themes.at(0)->GetComponent<Theme>()->name, name);
  }
  Resources::SetDataFolder(RINGFALL_DATA);
  load(0);
  EXPECT_EQ(changer->themes.at(0)->GetComponent<Theme>()->name, shipped) << "another folder, its own file";
}

TEST_F(SceneTest, HellStageWithoutTicketsChangesNothing) {
  // Stamina is plentiful, so the missing ticket is the only reason for the refusal.
  load(2, 5, 0);
  GameStarter* start = GameStarter::Find();
  ASSERT_NE(start, nullptr);
  const int themeBefore = changer->themeIndex;
  start->StartAnimation(3);
  EXPECT_EQ(Profile::Current().hellTickets, 0);
  EXPECT_EQ(Profile::Current().hellStage, 0);
  EXPECT_EQ(Profile::Current().reopenHellBox, 0);
  // A missing key and a stored 0 both count as no stage being played.
  EXPECT_FALSE(Prefs::HasKey("crazyStat") && Prefs::GetInt("crazyStat") != 0);
  EXPECT_EQ(changer->themeIndex, themeBefore);
  EXPECT_FALSE(start->anim->isPlaying());
  EXPECT_EQ(RunState::Current().playState, PlayState::Waiting);
  expectNotice("NOTICKET");
}

TEST_F(SceneTest, AHellStageTakesATicketOnlyForAGame) {
  struct Case {
    int stamina;
    bool plays;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamina);
    load(2, c.stamina, 2);
    GameStarter* start = GameStarter::Find();
    ASSERT_NE(start, nullptr);
    const int themeBefore = changer->themeIndex;
    start->StartAnimation(99);  // beyond the table: the last stage
    // getCount includes the header row, so the last stage is one less than the count.
    const int last = Config::hellLevelTable().getCount() - 1;
    EXPECT_EQ(Profile::Current().hellTickets, c.plays ? 1 : 2);
    EXPECT_EQ(Prefs::GetInt("currentTickets"), c.plays ? 1 : 2);
    EXPECT_EQ(start->anim->isPlaying(), c.plays);
    if (c.plays) {
      EXPECT_EQ(Profile::Current().hellStage, last);
      EXPECT_EQ(Profile::Current().reopenHellBox, 1);
      EXPECT_EQ(Prefs::GetInt("crazyStat"), 1);
      EXPECT_EQ(colors->color, 0);
      // A stage takes its theme from the "color" cell of its row, unlike an ordinary level, which
      // uses the row number. Its palette is the first entry.
      EXPECT_EQ(changer->themeIndex, ThemeChooser::FoldIndex(Config::hellLevelTable().getInt(last, "color")));
    } else {
      // No stamina: no game, and nothing of the stage is taken or put on.
      EXPECT_EQ(Profile::Current().hellStage, 0);
      EXPECT_EQ(Prefs::GetInt("crazyStat"), 0);
      EXPECT_EQ(changer->themeIndex, themeBefore);
      expectNotice("NOSPIRIT");
      // Sixty frames are enough for a started animation to end in play, so still waiting after
      // them shows that nothing was begun.
      Frames(60);
      EXPECT_EQ(RunState::Current().playState, PlayState::Waiting);
    }
    // The first case leaves a stage, a stored flag and a used ticket behind. The second expects
    // zeros, so it must begin from a clean state.
    StartOver();
  }
}

TEST_F(SceneTest, StartAnimationEndsInPlayWithTheCameraFollowing) {
  load(0, 3, 0);
  GameStarter* start = GameStarter::Find();
  ASSERT_NE(start, nullptr);
  CameraController* cam = CameraController::Instance();
  ASSERT_NE(cam, nullptr);
  // Switched off first, so that finding it on at the end proves the start animation did it.
  cam->following = false;
  start->StartAnimation(0);
  EXPECT_EQ(Profile::Current().hellStage, 0);
  ASSERT_TRUE(start->anim->isPlaying());
  EXPECT_EQ(start->anim->clip, "MainCameraTap");
  // A few frames in, the clip has been noticed but the game still waits: play begins when the
  // animation ends, not when it is started.
  Frames(5);
  EXPECT_TRUE(start->seenPlaying);
  EXPECT_EQ(RunState::Current().playState, PlayState::Waiting);
  Frames(60);
  EXPECT_FALSE(start->gameObject()->activeSelf());
  EXPECT_TRUE(cam->following);
  EXPECT_FLOAT_EQ(cam->camera->fieldOfView, 60.0f);
  EXPECT_EQ(RunState::Current().playState, PlayState::Playing);
  ASSERT_NE(TowerController::Instance(), nullptr);
  EXPECT_GT(TowerController::Instance()->layers.size(), 2u);
}

TEST_F(SceneTest, InfiniteStaminaStartsWithAnEmptyCounter) {
  load(0, 0, 0);
  // The counter is 0, which refuses a start in the test above; only this flag makes the
  // difference. It is cleared again at the end so it cannot outlast the test.
  Profile::Current().infiniteStamina = true;
  GameStarter* start = GameStarter::Find();
  ASSERT_NE(start, nullptr);
  start->StartAnimation(0);
  EXPECT_TRUE(start->anim->isPlaying());
  Profile::Current().infiniteStamina = false;
}

TEST_F(SceneTest, DragHintGoesAtTheFirstTouchForGood) {
  load(0);
  GameObject* hint = World::Current().Find("m_Beginer_RightLeft", true);
  ASSERT_NE(hint, nullptr);
  // With the key gone and the hint shown by hand, the test does not depend on what the load left.
  // The three frames then show that time alone does not hide the hint.
  Prefs::DeleteKey("isFirstPlay");
  hint->SetActive(true);
  Frames(3);
  EXPECT_TRUE(hint->activeSelf());
  Input::Press(200, 400);
  Frames(1);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(Prefs::HasKey("isFirstPlay"));
  // The default of 5 tells a stored 0 from a missing key.
  EXPECT_EQ(Prefs::GetInt("isFirstPlay", 5), 0);
}
