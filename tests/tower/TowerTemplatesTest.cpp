#include <cmath>
#include <fstream>
#include <sstream>

#include "diagnostics/GameLog.h"
#include "platform/Resources.h"
#include "platform/physics/Physics.h"
#include "scene/TowerTemplates.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Reads the whole file as text. A file that cannot be opened gives an empty string, and it is left
// to Build to reject it with a reason.
std::string shippedJson() {
  std::ifstream in(std::string(RINGFALL_DATA) + "/layers.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TowerTemplatesTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string error;
    ok = TowerTemplates::Build(shippedJson(), set, error);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the set
    // without checking it again.
    ASSERT_TRUE(ok) << error;
  }
  void TearDown() override {
    // The registered names refer to objects in the template world, so they are dropped before the
    // objects are.
    Resources::ClearTemplates();
    World::Templates().Clear();
    EngineFixture::TearDown();
  }
  // Share of a ring (in 30° slots) covered by segments with the tag.
  static float coverage(const GameObject* layer, const std::string& tag) {
    float deg = 0;
    for (auto* s : layer->children())
      if (s->tag == tag)
        if (auto* c = s->GetComponent<SectorCollider>()) deg += c->sweepAngle;
    return deg / 360.0f;
  }
  bool ok = false;
  TowerTemplates::Set set;
};
}  // namespace

TEST_F(TowerTemplatesTest, GradesRunFromWideSafeRingsToNarrowDeadlyOnes) {
  float deadly[6] = {};
  for (int l = 0; l < 6; ++l) {
    ASSERT_GE(set.lists[size_t(l)].size(), 3u) << "list " << l;
    for (GameObject* layer : set.lists[size_t(l)]) {
      SCOPED_TRACE(layer->name);
      float safe = coverage(layer, "Untagged"), fail = coverage(layer, "Fail");
      EXPECT_LT(safe + fail, 1.0f) << "every layer has a way through";
      EXPECT_GT(safe, 0.0f) << "and somewhere to land";
      // Averages the deadly share over the list, so that lists of different lengths can be
      // compared below.
      deadly[l] += fail / float(set.lists[size_t(l)].size());
      if (l == 0) {
        EXPECT_EQ(fail, 0.0f) << "begin layers have no deadly segments";
        // A gap of 60° is two of the twelve slots.
        EXPECT_GE(1.0f - safe, 60.0f / 360.0f) << "and wide gaps";
      }
    }
  }
  // The average may stay level from one grade to the next but must not fall.
  for (int l = 1; l < 6; ++l) EXPECT_GE(deadly[l], deadly[l - 1]) << "grade " << l;
  EXPECT_GE(deadly[5], 1.0f / 3.0f) << "a third of a hell layer is deadly";
  EXPECT_EQ(set.finish->tag, "Finish");
  EXPECT_FLOAT_EQ(coverage(set.finish, "Finish"), 1.0f);
  EXPECT_EQ(coverage(set.first, "Fail"), 0.0f);
}

TEST_F(TowerTemplatesTest, SegmentMeshesMatchTheirSectorColliders) {
  int deadlySeen = 0;
  for (auto& list : set.lists)
    for (GameObject* layer : list)
      for (GameObject* s : layer->children()) {
        auto* c = s->GetComponent<SectorCollider>();
        if (!c) continue;
        ASSERT_NE(s->GetComponent<MeshRenderer>(), nullptr);
        const Mesh& m = *s->GetComponent<MeshFilter>()->sharedMesh;
        float lowest = 1e9f, highest = -1e9f;
        for (const Vec3& v : m.vertices) {
          float r = std::hypot(v.x, v.z);
          EXPECT_GE(r, c->innerRadius - 1e-3f);
          EXPECT_LE(r, c->outerRadius + 1e-3f);
          float a = SectorCollider::AngleOf(v);
          // The mesh reaches a hair past its slot so neighbours meet without cracks.
          const float slack = TowerTemplates::kSeamOverlapDegrees + 0.01f;
          EXPECT_TRUE(c->CoversAngle(a) || c->CoversAngle(a + slack) || c->CoversAngle(a - slack))
              << s->name << " in " << layer->name;
          lowest = std::min(lowest, v.y);
          highest = std::max(highest, v.y);
        }
        EXPECT_NEAR(lowest, c->bottom, 1e-4f);
        EXPECT_NEAR(highest, c->bottom + c->height, 1e-4f);
        // The collider's sector, turned by the segment, lands where the ring string put it.
        Vec3 mid = s->localRotation() * SectorCollider::Direction(c->startAngle + c->sweepAngle * 0.5f);
        float slot = SectorCollider::AngleOf(mid) / 30.0f;
        EXPECT_NEAR(slot * 2.0f, std::round(slot * 2.0f), 1e-3f) << "segments start and end on slot borders";
        if (s->tag == "Fail") {
          ++deadlySeen;
          EXPECT_GT(c->height, 1.2f) << "deadly segments stand out by their raised teeth, not only by colour";
        }
      }
  EXPECT_GT(deadlySeen, 20);
}

TEST_F(TowerTemplatesTest, PickupsAndThePolePiece) {
  struct Want {
    GameObject* g;
    const char* tag;
    const char* trigger;
    bool look;  // the power-ups' look is a child beside the trigger, so it can move alone
  } wants[] = {{set.boost, "boost", "Boost", true},        {set.flash, "flash", "Flash", true},
               {set.pumpkin, "pumpin", "pumpin", true},    {set.coin, "coin", "coin", false},
               {set.diamond, "diamond", "diamond", false}, {set.crown, "crown", "crown", false}};
  for (const Want& w : wants) {
    ASSERT_NE(w.g, nullptr);
    EXPECT_EQ(w.g->tag, w.tag);
    ASSERT_EQ(w.g->childCount(), w.look ? 2 : 1);
    if (w.look) {
      EXPECT_NE(w.g->FindChild("look/body"), nullptr);
      EXPECT_EQ(w.g->FindChild("look")->GetComponent<BoxCollider>(), nullptr);
    }
    EXPECT_EQ(w.g->GetChild(0)->tag, w.trigger);
    auto* box = w.g->GetChild(0)->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(Resources::LoadTemplate(w.g->name), w.g);
  }
  Vec3 lo, hi;
  set.polePiece->GetComponent<MeshFilter>()->sharedMesh->Bounds(lo, hi);
  EXPECT_NEAR(lo.y, 0.0f, 1e-5f);
  EXPECT_NEAR(hi.y, 15.0f, 1e-5f);
  EXPECT_NEAR(hi.x, 1.5f, 1e-4f);
  int coins = 0;
  for (auto& list : set.lists)
    for (GameObject* layer : list)
      for (GameObject* ch : layer->children())
        if (ch->tag == "coin" || ch->tag == "diamond" || ch->tag == "crown") {
          ++coins;
          ASSERT_EQ(ch->childCount(), 1);
          EXPECT_EQ(ch->GetChild(0)->tag, ch->tag);
        }
  EXPECT_GT(coins, 5);
}

TEST_F(EngineFixture, BadLayerDataIsRefusedWithAReasonAndLeavesNoTemplates) {
  const std::string ok =
      R"({"first": {"name": "f", "ring": "SSSSSSSSS..."}, "finish": {"name": "z", "ring": "SSSSSSSSSSSS"}, "lists": {}})";
  struct Case {
    std::string json, says;
  } cases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{", "not a JSON object"},
      {R"({"finish": {"name": "z", "ring": "SSSSSSSSSSSS"}, "lists": {}})", "\"first\""},
      {R"({"first": {"name": "f", "ring": "SSXSSSSSS..."}, "finish": {"name": "z", "ring": "SSSSSSSSSSSS"}, "lists": {}})",
       "S, F and ."},
      {R"({"first": {"name": "f", "ring": "SSS"}, "finish": {"name": "z", "ring": "SSSSSSSSSSSS"}, "lists": {}})",
       "12 slots"},
      {R"({"first": {"name": "f", "ring": "SSSSSSSSS...", "decor": [{"tag": "cat", "slot": 1}]}, "finish": {"name": "z", "ring": "SSSSSSSSSSSS"}, "lists": {}})",
       "unknown decoration"},
      {R"({"first": {"name": "f", "ring": "SSSSSSSSS...", "pickups": [{"kind": "coin", "slot": 12}]}, "finish": {"name": "z", "ring": "SSSSSSSSSSSS"}, "lists": {}})",
       "outside the ring"},
      {R"({"geometry": {"innerRadius": 1.0}, "first": {"name": "f", "ring": "SSSSSSSSS..."}})", "outside the pole"},
  };
  for (const Case& c : cases) {
    TowerTemplates::Set s;
    std::string error;
    size_t before = World::Templates().ObjectCount();
    EXPECT_FALSE(TowerTemplates::Build(c.json, s, error)) << c.json;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(World::Templates().ObjectCount(), before) << c.json;
  }
  TowerTemplates::Set s;
  std::string error;
  ASSERT_TRUE(TowerTemplates::Build(ok, s, error)) << error;
  for (auto& list : s.lists) EXPECT_TRUE(list.empty()) << "missing lists stay empty; building borrows for them";
  Resources::ClearTemplates();
  World::Templates().Clear();
}

TEST_F(EngineFixture, SizesPastTheirRangeAreHeldOrKeptWithOneWarningEach) {
  const std::string rest =
      R"("first": {"name": "f", "ring": "SSSSSSSSS...", "pickups": [{"kind": "coin", "slot": 4294967296}]},
                              "finish": {"name": "z", "ring": "SSSSSSSSSSSS"}, "lists": {})";
  struct Case {
    std::string section;
    int slots, sides;
    float thickness;
    std::string warned;  // empty: the file is refused instead
  } cases[] = {
      {R"("geometry": {"slotsPerSegment": 1e300})", 12, 24, 1.0f,
       "geometry.slotsPerSegment 1e+300 is outside 1 … 12; read as 12"},
      {R"("geometry": {"slotsPerSegment": -7})", 1, 24, 1.0f,
       "geometry.slotsPerSegment -7 is outside 1 … 12; read as 1"},
      {R"("pole": {"sides": -1e300})", 2, 3, 1.0f, "pole.sides -1e+300 is outside 3 … 360; read as 3"},
      {R"("pole": {"sides": 1e9})", 2, 360, 1.0f, "pole.sides 1e+09 is outside 3 … 360; read as 360"},
      {R"("geometry": {"thickness": 1e300})", 2, 24, 1.0f, "geometry.thickness 1e+300 is too large; read as 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    GameLog::screenLines.clear();
    TowerTemplates::Set s;
    std::string error;
    // A slot past the int range is outside the ring rather than wrapped onto it.
    EXPECT_FALSE(TowerTemplates::Build("{" + c.section + ", " + rest + "}", s, error));
    EXPECT_NE(error.find("slot 4294967296 is outside the ring"), std::string::npos) << error;
    std::string fixed = rest;
    fixed.replace(fixed.find("4294967296"), 10, "3");
    ASSERT_TRUE(TowerTemplates::Build("{" + c.section + ", " + fixed + "}", s, error)) << error;
    EXPECT_EQ(s.geometry.slotsPerSegment, c.slots);
    EXPECT_EQ(s.geometry.poleSides, c.sides);
    EXPECT_EQ(s.geometry.thickness, c.thickness);
    const std::string said = "[Base] layers.json: " + c.warned;
    EXPECT_EQ(std::count_if(GameLog::screenLines.begin(), GameLog::screenLines.end(),
                            [&](const std::string& l) { return l.find(said) != std::string::npos; }),
              2)
        << "once for each of the two builds";
    Resources::ClearTemplates();
    World::Templates().Clear();
  }
}
