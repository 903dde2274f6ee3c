/*
 * Checks which pieces of a tower layer survive for a given kind of level and theme, and which
 * materials the first layer gets. The layers are bare objects with one child per tag, so the set
 * of remaining tags describes the whole outcome. Removal is deferred: a removed child stays in the
 * list, marked, until a frame has run, and the checks therefore read the mark rather than the
 * child count. Stripping may run repeatedly on one layer and has to give the same result each
 * time.
 */
#include <map>
#include <set>

#include "platform/Mesh.h"
#include "support/EngineFixture.h"
#include "tower/LayerDecorations.h"
#include "tower/ThemeChooser.h"

using namespace engine;
namespace LD = LayerDecorations;

namespace {
// The tags must stay distinct, because the tests compare sets and would not notice a duplicate
// piece that was lost or kept.
const char* kTags[] = {"Untagged", "Fail",       "wall",   "window",      "fence",   "warning labels",
                       "candy",    "miner lamp", "zhizhu", "dragonfruit", "chenshi", "Fail_0"};

class Decorations : public EngineFixture {
 protected:
  // One child per tag.
  GameObject* layer() {
    GameObject* l = World::Current().Create("layer");
    for (const char* t : kTags) World::Current().Create(t, l)->tag = t;
    return l;
  }
  // Tags of the children still there after the end of the frame.
  static std::set<std::string> left(GameObject* l) {
    std::set<std::string> s;
    // Pieces that are merely hidden still count as left.
    for (auto* c : l->children())
      if (!c->pendingDestroy()) s.insert(c->tag);
    return s;
  }
  Theme* theme(ThemeType t) {
    GameObject* g = World::Current().Create("theme");
    // The theme carries just its type. Its materials stay unset unless a test fills them in.
    auto* th = g->AddComponent<Theme>();
    th->type = t;
    return th;
  }
};
}  // namespace

TEST_F(Decorations, LevelKindAndThemeRulesTable) {
  using S = std::set<std::string>;
  // Plain and deadly segments make up the layer itself, so no level kind or theme may remove them.
  const S base = {"Untagged", "Fail"};
  struct Case {
    int levelKind;
    ThemeType theme;
    S extra;  // kept besides the plain segments
  } cases[] = {
      {0, ThemeType::Glass, {}},
      {0, ThemeType::Space, {"chenshi"}},
      {0, ThemeType::City, {"Fail_0"}},
      {0, ThemeType::DragonFruit, {"dragonfruit"}},
      {1, ThemeType::Default, {"wall", "window"}},
      {1, ThemeType::Fruit, {}},
      {2, ThemeType::Cake, {"fence", "warning labels", "miner lamp"}},
      {2, ThemeType::Fruit, {}},
      {7,
       ThemeType::Glass,
       {"wall", "window", "fence", "warning labels", "candy", "miner lamp", "zhizhu", "dragonfruit", "chenshi",
        "Fail_0"}},
  };
  GameObject* normal = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE("gametype " + std::to_string(c.levelKind) + " theme " + std::to_string(int(c.theme)));
    Theme* th = theme(c.theme);
    GameObject* l = layer();
    // Remembers the layer of the first case, which keeps no extras, for the check after the frame.
    if (!normal) normal = l;
    LD::StripLayer(l, c.levelKind, th);
    S want = base;
    want.insert(c.extra.begin(), c.extra.end());
    // Spiders of challenge levels survive one in ten; this layer's one may be either.
    const S once = left(l);
    S got = once;
    // Dropped from the comparison because either outcome is valid. The untouched set in once still
    // has to match after the second pass.
    if (c.levelKind == 1) got.erase("zhizhu");
    EXPECT_EQ(got, want);
    // A spider that survived must not be drawn for again, or repeated passes would thin the
    // spiders out.
    LD::StripLayer(l, c.levelKind, th);
    EXPECT_EQ(left(l), once) << "a second pass changes nothing";
    for (auto* ch : l->children())
      if (ch->pendingDestroy()) {
        EXPECT_FALSE(ch->activeSelf()) << "removed children are hidden at once";
      }
  }
  Frames(1);
  // Just the plain and the deadly segment remain of the twelve children.
  EXPECT_EQ(normal->childCount(), 2) << "removed children are gone at the end of the frame";
}

TEST_F(Decorations, NoChosenThemeReadsAsTheDefaultLook) {
  GameObject* l = layer();
  // Without a theme the result must equal the row for challenge levels with the default theme.
  LD::StripLayer(l, 1, nullptr);
  std::set<std::string> got = left(l);
  got.erase("zhizhu");
  EXPECT_EQ(got, (std::set<std::string>{"Untagged", "Fail", "wall", "window"}));
}

TEST_F(Decorations, ChallengeLevelsKeepAboutOneSpiderInTen) {
  GameObject* l = World::Current().Create("layer");
  // One in ten of 1000 is 100. The bounds of 60 and 140 lie about four standard deviations away
  // for independent draws, which leaves room for a different but fair choice.
  for (int i = 0; i < 1000; ++i) World::Current().Create("zhizhu", l)->tag = "zhizhu";
  LD::StripLayer(l, 1, nullptr);
  size_t kept = 0;
  for (auto* c : l->children()) kept += !c->pendingDestroy();
  EXPECT_GT(kept, 60u);
  EXPECT_LT(kept, 140u);
  // Repeating the pass shows that the choice is fixed for a given spider. A fresh draw would leave
  // about ten.
  LD::StripLayer(l, 1, nullptr);
  size_t again = 0;
  for (auto* c : l->children()) again += !c->pendingDestroy();
  EXPECT_EQ(again, kept) << "the same spiders survive every pass";
  EXPECT_TRUE(LD::KindRemoves(0, "zhizhu", 12345)) << "normal levels keep none";
}

TEST_F(Decorations, MenuRulesHideOrDestroyByTheme) {
  GameObject* glass = layer();
  Theme* glassTheme = theme(ThemeType::Glass);
  // On the glass menu, ordinary decorations are switched off but kept, while the pieces that
  // belong to other themes are destroyed.
  LD::StripForMenu(glass, ThemeType::Glass, glassTheme);
  for (auto* c : glass->children()) {
    if (LD::IsOrdinaryDecoration(c->tag)) {
      EXPECT_FALSE(c->activeSelf()) << c->tag;
      EXPECT_FALSE(c->pendingDestroy()) << c->tag << " is only hidden";
    }
  }
  // The hidden decorations appear here because they still exist. Missing are "dragonfruit",
  // "chenshi" and "Fail_0".
  EXPECT_EQ(left(glass), (std::set<std::string>{"Untagged", "Fail", "wall", "window", "fence", "warning labels",
                                                "candy", "miner lamp", "zhizhu"}));

  GameObject* other = layer();
  LD::StripForMenu(other, ThemeType::Space, theme(ThemeType::Space));
  EXPECT_EQ(left(other).size(), std::size(kTags)) << "other themes leave the menu layer alone";
}

TEST_F(Decorations, FirstLayerGetsTheThemeMaterialsByTag) {
  GameObject* l = layer();
  // The renderers start without a material, so a null entry in the map below means the piece was
  // left alone.
  for (auto* c : l->children()) c->AddComponent<MeshRenderer>();
  Theme* th = theme(ThemeType::Space);
  // Two separate objects, so comparing pointers tells which material a piece received.
  th->safeMaterial = std::make_shared<Material>();
  th->deadlyMaterial = std::make_shared<Material>();
  // themeSegmentMaterial left empty: "chenshi" keeps what it had.
  LD::ThemeFirstLayer(l, th);
  std::map<std::string, Material*> mat;
  for (auto* c : l->children()) {
    auto& list = c->GetComponent<MeshRenderer>()->sharedMaterials;
    mat[c->tag] = list.empty() ? nullptr : list[0].get();
  }
  EXPECT_EQ(mat["Untagged"], th->safeMaterial.get());
  EXPECT_EQ(mat["Fail"], th->deadlyMaterial.get());
  EXPECT_EQ(mat["chenshi"], nullptr);
  EXPECT_EQ(left(l).count("chenshi"), 1u) << "the space theme keeps its chenshi pieces";
  // Theming the first layer also strips the pieces of other themes, "Fail_0" among them.
  EXPECT_EQ(left(l).count("Fail_0"), 0u);

  GameObject* untouched = layer();
  LD::ThemeFirstLayer(untouched, nullptr);
  EXPECT_EQ(left(untouched).size(), std::size(kTags)) << "nothing happens while no theme is chosen";
}
