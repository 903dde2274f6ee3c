// Reading a layer along the ball's path, and every level of the tables leaving the ball a way down.
#include <cmath>

#include "ball/BallController.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/physics/Physics.h"
#include "scene/TowerTemplates.h"
#include "support/GameSceneFixture.h"
#include "tower/LayerPassage.h"
#include "tower/TowerController.h"

using namespace engine;
using LayerPassage::Ring;
using LayerPassage::Under;

namespace {
// Distance of the ball's path from the tower's axis, and the ball's radius. Seen from the axis,
// such a ball reaches about 10.6 degrees to either side, since asin(0.9 / 4.9) is about 10.6.
constexpr float kPath = 4.9f, kBall = 0.9f;

class LayerPassageTest : public EngineFixture {
 protected:
  void TearDown() override {
    // Templates are held outside the test's world, so they are cleared here to keep one test's
    // layers out of the next.
    Resources::ClearTemplates();
    World::Templates().Clear();
    EngineFixture::TearDown();
  }
  // A tower holding one layer made from a ring of 30° slots (S safe, F deadly, . gap).
  GameObject* layerOf(const std::string& ring) {
    // The ring under test is the sole entry of the sole list, which is why it is found at
    // lists[0], position 0. The first and finish layers complete the set.
    const std::string json = R"({"first": {"name": "first", "ring": "SSSSSSSSS..."},
                                 "finish": {"name": "finish", "ring": "SSSSSSSSSSSS"},
                                 "lists": {"begin": [{"name": "probe", "ring": ")" +
                             ring + R"("}]}})";
    std::string error;
    EXPECT_TRUE(TowerTemplates::Build(json, set, error)) << error;
    tower = World::Current().Create("tower");
    // The layer hangs under the tower, so turning the tower carries it along.
    return World::Current().Instantiate(set.lists[0].at(0), tower);
  }
  TowerTemplates::Set set;
  GameObject* tower = nullptr;
};
}  // namespace

TEST_F(LayerPassageTest, ReadsGapsSafeAndDeadlySlotsForTheBallsWidth) {
  // Slot k covers k·30° … (k+1)·30°: deadly at 120 … 150, the gap at 300 … 360.
  GameObject* layer = layerOf("SSSSFSSSSS..");
  Ring r;
  r.Read(layer, kPath, kBall);
  // The ball's width decides the close cases. At 306 its edge is near 295, over the safe slot that
  // ends at 300. At 112 it reaches past 120 into the deadly slot, while at 95 it ends near 106.
  struct Case {
    int degree;
    Under middle;
    bool passes, touchesDeadly;
  } cases[] = {
      {330, Under::Gap, true, false},     // the middle of the gap
      {306, Under::Gap, false, false},    // in the gap, but the ball's edge is over the slot before
      {200, Under::Safe, false, false},   //
      {135, Under::Deadly, false, true},  //
      {112, Under::Safe, false, true},    // the ball's edge reaches the deadly slot
      {95, Under::Safe, false, false},    //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degree);
    EXPECT_EQ(r.middle(c.degree), c.middle);
    EXPECT_EQ(r.passes(c.degree), c.passes);
    EXPECT_EQ(r.touchesDeadly(c.degree), c.touchesDeadly);
  }
  EXPECT_NEAR(r.widestGap(), 60, 1);
  // The middle of the gap is 30 degrees from both edges. Taking off the ball's own reach leaves
  // roughly 19.
  EXPECT_GT(r.passDepth(330), 10);
  EXPECT_NEAR(r.safeDistance(112), 6, 1);     // 106 is clear of the deadly slot
  EXPECT_NEAR(r.top(), 0.5f + 0.45f, 1e-4f);  // the deadly slot's spikes stand highest
}

TEST_F(LayerPassageTest, ATurnOfTheTowerMovesTheBallAlongTheLayerAsTurnToSays) {
  GameObject* layer = layerOf("SSSSFSSSSS..");
  layer->SetLocalRotation(Quat::AngleAxis(37.0f, Vec3::up()));  // layers sit turned in the tower
  // The ball stands above the layer on the -z side, at the same distance from the axis the ring
  // was read for.
  const Vec3 ball{0, 3, -kPath};
  Ring r;
  r.Read(layer, kPath, kBall);
  for (Ring::Want want : {Ring::kPassThrough, Ring::kLandSafely, Ring::kHitDeadly}) {
    SCOPED_TRACE(int(want));
    // Back to zero for each wish, so that the turn found is measured from the same starting angle.
    tower->SetLocalRotation(Quat::identity());
    const float before = LayerPassage::OnLayer(layer, ball).angle;
    auto turn = r.TurnTo(want, before);
    ASSERT_TRUE(turn);
    // The turn has to go the shorter way round.
    EXPECT_LE(std::fabs(*turn), 180.0f);
    tower->SetLocalRotation(Quat::AngleAxis(*turn, Vec3::up()));
    const float after = LayerPassage::OnLayer(layer, ball).angle;
    // The error is shifted by 180 before wrapping. A tiny error of -0.005 then reads as 179.995
    // instead of jumping to 359.995.
    EXPECT_NEAR(Repeat(after - (before + *turn) + 180.0f, 360.0f), 180.0f, 0.01f);
    // The ring is read in whole degrees, so the angle is rounded before it is looked up.
    const int at = int(std::lround(after));
    if (want == Ring::kPassThrough) {
      EXPECT_TRUE(r.passes(at));
    }
    if (want == Ring::kLandSafely) {
      EXPECT_FALSE(r.touchesDeadly(at));
    }
    if (want == Ring::kHitDeadly) {
      // The ball's middle must be over the deadly slot. Touching it with the edge would not be
      // enough.
      EXPECT_EQ(r.middle(at), Under::Deadly);
    }
  }
}

TEST_F(LayerPassageTest, ALayerReadOnceIsReadAgainWhenItBreaks) {
  GameObject* layer = layerOf("SSSSS.SSSS..");
  Ring r;
  r.Read(layer, kPath, kBall);
  // A reading holds for one layer, path and ball radius, and just as long as the layer keeps its
  // pieces.
  EXPECT_TRUE(r.Current(layer, kPath, kBall));
  EXPECT_FALSE(r.Current(layer, kPath, 1.6f)) << "another ball";
  EXPECT_FALSE(r.TurnTo(Ring::kHitDeadly, 0.0f)) << "nothing deadly on it";
  GameObject* pieces = World::Current().Create("pieces");
  // Moving a piece to another parent changes the layer's child list, so the loop runs over a copy.
  for (GameObject* seg : std::vector<GameObject*>(layer->children())) seg->SetParent(pieces);
  EXPECT_FALSE(r.Current(layer, kPath, kBall));
  r.Read(layer, kPath, kBall);
  // With all pieces gone the whole circle is one gap, and no turn is needed to fall through.
  EXPECT_EQ(r.widestGap(), 360);
  EXPECT_EQ(r.TurnTo(Ring::kPassThrough, 123.0f), 0.0f) << "anywhere will do";
}

TEST_F(LayerPassageTest, ALayerWithoutAGapIsRefused) {
  // All twelve slots are filled, safe or deadly, so the ball could never get past. Building must
  // fail and name the layer.
  const std::string json = R"({"first": {"name": "first", "ring": "SSSSSSSSS..."},
                               "finish": {"name": "finish", "ring": "SSSSSSSSSSSS"},
                               "lists": {"hard": [{"name": "wall", "ring": "SSFFSSSSFSSS"}]}})";
  std::string error;
  EXPECT_FALSE(TowerTemplates::Build(json, set, error));
  EXPECT_NE(error.find("'wall' has no gap"), std::string::npos) << error;
}

namespace {
class LevelWayDownTest : public GameSceneFixture {};
}  // namespace

// Every layer of every level a table makes, down to the finish, has a gap the ball falls through.
TEST_F(LevelWayDownTest, EveryLevelOfTheTablesHasOne) {
  engine::Prefs::SetInt("currentSpirit", 5);
  // The tables repeat after 300 rows, so 1000 levels go through them three times and into the deep
  // extras.
  for (int level = 0; level < 1000; ++level) {
    SCOPED_TRACE(level + 1);
    engine::Prefs::SetInt("currentLevel", level);
    ASSERT_TRUE(LoadGameScene());
    // A seed of its own for each level varies the random layers while keeping any failure
    // repeatable.
    Random::InitState(uint64_t(level) + 1);
    TowerController* base = TowerController::Instance();
    BallController* ball = BallController::Instance();
    ASSERT_TRUE(base && ball);
    base->StartGame();
    const Vec3 at = ball->gameObject()->position();
    const Vec3 scale = ball->gameObject()->lossyScale();
    // The collider's radius is scaled by the largest axis, which gives the widest ball the gaps
    // must let through.
    const float radius =
        ball->gameObject()->GetComponent<SphereCollider>()->radius * std::max({scale.x, scale.y, scale.z});
    ASSERT_GE(base->layers.size(), 2u);
    Ring r;
    // The finish is left out because the ball is meant to land on it.
    for (size_t i = 0; i + 1 < base->layers.size(); ++i) {
      GameObject* layer = base->layers[i].get();
      // The path's distance from the axis is worked out anew for each layer from where the ball
      // stands.
      r.Read(layer, LayerPassage::OnLayer(layer, at).radius, radius);
      ASSERT_TRUE(r.anyPass()) << "layer " << i << " (" << layer->name << ")";
    }
    EXPECT_EQ(base->layers.back()->tag, "Finish");
  }
}
