/*
 * Checks how towers are put together: layers stacked downwards by grade or by a manual layout, the
 * finish below them, boosts scattered around them and the pole cut to length. The fixture's
 * TowerSite points at the fixture's own fields, so each build call moves `y` and `angle` and
 * appends to `built`, and the tests read the results there. Calls on one site continue from each
 * other: the finish goes where the last build left `y`. Seeding the random generator first keeps
 * the randomised tests repeatable.
 */
#include <cmath>
#include <map>

#include "diagnostics/GameLog.h"
#include "platform/Mesh.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "support/EngineFixture.h"
#include "tower/LevelBuilder.h"
#include "tower/MeshClipper.h"

using namespace engine;

namespace {
// Tiny templates named after their list and index ("begin0", "easy1" …).
class LevelBuilderTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameLog::screenLines.clear();
    World& t = World::Templates();
    for (int l = 0; l < 6; ++l)
      for (int i = 0; i < 3; ++i)
        lists[size_t(l)].push_back(t.Create(std::string(LevelRules::ListNames()[size_t(l)]) + std::to_string(i)));
    finish = t.Create("finish");
    finish->tag = "Finish";
    boost = t.Create("boost");
    boost->tag = "boost";
    tower = World::Current().Create("tower");
    first = World::Current().Create("first", tower);
    // The builder appends behind this existing layer, so generated layers start at built[1] and
    // the sizes expected below include one extra.
    built = {first};
    site.tower = tower;
    site.layers = &built;
    site.nextLayerY = &y;
    site.nextLayerAngle = &angle;
    for (int l = 0; l < 6; ++l) site.lists[size_t(l)] = &lists[size_t(l)];
    site.finish = finish;
    // Records the layer indices handed to the callback in call order, so a test can check both
    // which layers were stripped and when.
    site.stripLayer = [this](int i) { stripped.push_back(i); };
  }
  void TearDown() override {
    World::Templates().Clear();
    EngineFixture::TearDown();
  }
  // A name without "(Clone)" comes back whole, because find() then returns npos and substr() takes
  // everything.
  static std::string base(const GameObject* g) { return g->name.substr(0, g->name.find("(Clone)")); }

  std::array<std::vector<GameObject*>, 6> lists;
  GameObject *finish = nullptr, *boost = nullptr, *tower = nullptr, *first = nullptr;
  std::vector<ObjectRef> built;
  float y = -15.0f, angle = 30.0f;
  std::vector<int> stripped;
  TowerSite site;
};
}  // namespace

TEST_F(LevelBuilderTest, GradedLevelStacksGradesDownwardsWithTheirSteps) {
  // Counts are indexed by grade from 1, with slot 0 unused. 3 + 2 + 1 makes 6, so the total of 6
  // passed below cuts nothing off.
  LevelRules::GradeCounts counts{};
  counts[1] = 3;
  counts[2] = 2;
  counts[3] = 1;
  Random::InitState(7);
  LevelBuilder::BuildGraded(site, counts, 6);
  GameObject* fin = LevelBuilder::PlaceFinish(site);
  ASSERT_EQ(built.size(), 1u + 6u + 1u);
  // Each layer sits at the current height, and then its own grade's step is taken off: 15 for
  // begin and easy, 17.5 for mid. The mid layer at -90 therefore puts the finish at -107.5.
  const float want[] = {-15, -30, -45, -60, -75, -90};
  for (int i = 0; i < 6; ++i) {
    GameObject* layer = built[size_t(i + 1)].get();
    EXPECT_FLOAT_EQ(layer->position().y, want[i]) << i;
    EXPECT_EQ(layer->parent(), tower);
    const char* list = i < 3 ? "begin" : i < 5 ? "easy" : "mid";
    EXPECT_EQ(base(layer).rfind(list, 0), 0u) << base(layer);
  }
  EXPECT_EQ(built.back().get(), fin);
  EXPECT_FLOAT_EQ(fin->position().y, -90.0f - 17.5f) << "the finish sits one mid step below the last layer";
  // Every turn between neighbours lies in its grade's range, in either direction.
  auto yaw = [](GameObject* g) { return g->localRotation(); };
  // The first placed layer takes the site's starting angle of 30, so the comparison starts at
  // built[2] and yields six turns for seven placed objects.
  float prev = 30.0f;
  std::vector<float> turns;
  for (size_t i = 2; i < built.size(); ++i) {
    Quat q = yaw(built[i].get());
    // For a turn about y the quaternion holds y = sin(a/2) and w = cos(a/2), so twice their atan2
    // gives the angle back.
    float deg = 2.0f * std::atan2(q.y, q.w) * kRad2Deg;
    // The remainder folds the difference into -180 to 180. Going from 30 to 340 gives 310, which
    // becomes -50 and counts as a turn of 50.
    float d = std::remainder(deg - prev, 360.0f);
    turns.push_back(std::fabs(d));
    prev = deg;
  }
  // begin → begin twice (20…59), begin → easy, easy → easy (60…79), easy → mid, mid → finish (90…179).
  EXPECT_GE(turns[0], 20 - 0.01);
  EXPECT_LE(turns[0], 59 + 0.01);
  EXPECT_GE(turns[3], 60 - 0.01);
  EXPECT_LE(turns[3], 79 + 0.01);
  EXPECT_EQ(stripped.front(), 0) << "the first layer is stripped before anything is placed";
  EXPECT_EQ(stripped.back(), 6);
}

TEST_F(LevelBuilderTest, TotalCapsGradedLayers) {
  LevelRules::GradeCounts counts{};
  counts[1] = 4;
  counts[4] = 4;
  // Eight layers are asked for but the total is 5, so four begin layers use up grade 1 and a
  // single hard layer follows. The next height is -15 - 60 - 18 = -93.
  LevelBuilder::BuildGraded(site, counts, 5);
  ASSERT_EQ(built.size(), 6u);
  EXPECT_EQ(base(built[5].get()).rfind("hard", 0), 0u);
  EXPECT_FLOAT_EQ(y, -15.0f - 4 * 15 - 18);
}

TEST_F(LevelBuilderTest, ManualLayoutPlacesEachEntryAtItsOwnAngle) {
  // An entry reads grade:index:angle. The steps for grades 2, 2, 5 and 6 are 15, 15, 18 and 18,
  // which takes the next height from -15 to -81.
  auto layers = LevelRules::ParseManual(LevelRules::ManualEntries("2:0:45#2:1:90#5:3:180#6:-1:10"));
  LevelBuilder::BuildManual(site, layers);
  ASSERT_EQ(built.size(), 5u);
  struct Want {
    const char* name;
    float y, angle;
  } want[] = {{"easy0", -15, 45}, {"easy1", -30, 90}, {"harder0", -45, 180}, {"hell0", -63, 10}};
  for (int i = 0; i < 4; ++i) {
    GameObject* layer = built[size_t(i + 1)].get();
    EXPECT_EQ(base(layer), want[i].name) << "index 3 of a three-template list and a negative index pick entry 0";
    EXPECT_FLOAT_EQ(layer->position().y, want[i].y);
    Quat q = Quat::AngleAxis(want[i].angle, Vec3::up());
    // A quaternion and its negative describe the same rotation, so the sign of y is dropped before
    // comparing.
    EXPECT_NEAR(std::fabs(layer->localRotation().y), std::fabs(q.y), 1e-5f);
  }
  EXPECT_FLOAT_EQ(angle, 30.0f) << "manual layers leave constructAngle alone";
  EXPECT_FLOAT_EQ(y, -81.0f);
  // The callback gets a pair of indices for each placed layer: the layer above it, then the layer
  // itself.
  EXPECT_EQ(stripped, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4}));
}

TEST_F(LevelBuilderTest, EmptyListsBorrowFromTheNearestList) {
  lists[5].clear();  // hell
  lists[4].clear();  // harder
  LevelRules::GradeCounts counts{};
  // Grade 6 uses the hell list. With hell and harder both empty the search ends at hard, and two
  // layers are built so that a warning repeated for each layer would show up.
  counts[6] = 2;
  LevelBuilder::BuildGraded(site, counts, 2);
  ASSERT_EQ(built.size(), 3u);
  EXPECT_EQ(base(built[1].get()).rfind("hard", 0), 0u);
  int warnings = 0;
  for (const auto& line : GameLog::screenLines) warnings += line.find("'hell' is empty") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "one warning a build, not one a layer";

  for (auto& l : lists) l.clear();
  LevelBuilder::BuildGraded(site, counts, 2);
  EXPECT_EQ(built.size(), 3u) << "with no templates at all nothing more is placed";
  // The finish comes from `site.finish` and not from the six lists, so it can be placed even when
  // they are all empty.
  EXPECT_NE(LevelBuilder::PlaceFinish(site), nullptr);
}

TEST_F(LevelBuilderTest, BoostsLandBetweenFiveAndEightyFivePercentAtRadiusEight) {
  for (int i = 1; i < 20; ++i) {
    GameObject* l = World::Current().Create("layer" + std::to_string(i), tower);
    l->SetLocalPosition({0, -15.0f * float(i), 0});
    built.push_back(l);
  }
  ASSERT_EQ(built.size(), 20u);
  Random::InitState(3);
  const Vec3 ball{0.5f, 10.0f, -4.0f};
  // With 20 layers the range is 1 to 17 with the upper end left out, so 16 layers can be hit. 400
  // boosts average 25 a layer, enough to reach each of them with this seed.
  LevelBuilder::ScatterBoosts(built, boost, 400, ball);
  std::map<int, int> hits;
  for (int i = 0; i < 20; ++i)
    for (GameObject* ch : built[size_t(i)]->children()) {
      if (ch->tag != "boost") continue;
      ++hits[i];
      Vec3 p = ch->position();
      EXPECT_NEAR(std::hypot(p.x + ball.x, p.z + ball.z), 8.0f, 1e-3f) << "a circle of radius 8 about minus the ball";
      EXPECT_NEAR(p.y, built[size_t(i)]->position().y + 5.0f, 1e-4f);
    }
  // The map is sorted by layer index, so its ends are the lowest and highest layers hit, and a
  // size of 16 shows there is no gap between 1 and 16.
  EXPECT_EQ(hits.begin()->first, 1);
  EXPECT_EQ(hits.rbegin()->first, 16);
  EXPECT_EQ(hits.size(), 16u);
}

TEST_F(LevelBuilderTest, PoleRunsFromSixtyDownAndItsLastPieceIsCutAtTheFinish) {
  GameObject* branch = World::Current().Create("mainBranch");
  GameObject* unit = World::Templates().Create("UnitGeom");
  unit->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>();
  int painted = 0;
  // Five pieces stand at 60, 45, 30, 15 and 0, and 200 / 15 rounded up adds 14 more. The last of
  // the 19 sits at -210, below the finish at -200. No frame has run yet, so its cut is still
  // pending.
  GameObject* cut = LevelBuilder::BuildPole(branch, unit, -200.0f, [&](GameObject*) { ++painted; });
  ASSERT_EQ(branch->childCount(), 19);
  EXPECT_EQ(painted, 19);
  EXPECT_FLOAT_EQ(branch->GetChild(0)->position().y, 60.0f);
  EXPECT_FLOAT_EQ(cut->position().y, 60.0f - 15.0f * 18);
  auto* clip = cut->GetComponent<MeshClipper>();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->pendingHeight(), std::optional<float>(-200.0f));
  LevelBuilder::BuildPole(branch, unit, -100.0f, nullptr);
  // The old pieces leave the child list when the frame runs. The new pole has 5 + 7 = 12 pieces,
  // since 100 / 15 rounds up to 7.
  Frames(1);
  EXPECT_EQ(branch->childCount(), 12) << "building again replaces the old pole";
}
