/*
 * Builds small scenes of balls, ring sectors and boxes, steps the physics by hand and compares
 * positions, velocities and contact reports with values worked out from the geometry. The
 * fixture's helpers make the objects and attach a recorder, which logs the callbacks the tests
 * read afterwards. Tables of cases share one engine and clear the world between entries, so that
 * one case's objects can't touch the next. Nearly all tests step at a fixed 1/120 second directly;
 * the last one installs the step into the frame loop and checks its rate there.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Sixty steps are half a second. A speed of 120 units a second moves a body one unit per step.
constexpr float kDt = 1.0f / 120.0f;

// Keeps what the physics told its object.
class Contacts : public ComponentT<Contacts> {
 public:
  // Nothing clears these lists, so their sizes count the reports since the object was made.
  std::vector<Collision> collisions;
  // Plain pointers: they may be compared or followed only while the other collider still exists.
  std::vector<Collider*> triggers;
  void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
  void OnTriggerEnter(Collider* other) override { triggers.push_back(other); }
};

// The default is a quarter ring from 0 to 90 degrees, with radii 1 to 4 and its top at y = 1. A
// ball of radius 0.5 at rest on it therefore has its centre at 1.5, a number many tests below rely
// on.
struct Ring {
  float inner = 1, outer = 4, start = 0, sweep = 90, bottom = 0, height = 1;
};

// Each test steps the fresh physics world of its fresh engine.
class PhysicsTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The base goes first, because world() returns the current engine's physics and that engine
    // has to exist before its gravity is set.
    EngineFixture::SetUp();
    world().gravity = {0, -220, 0};
  }
  // Looked up on each call and not kept, since one test swaps the engine's physics for another
  // world.
  static physics::PhysicsWorld& world() { return physics::PhysicsWorld::Current(); }

  // A dynamic sphere. Its default bounciness of 0 lets it come to rest where it lands, so its
  // final height tells what it landed on.
  static GameObject* Ball(Vec3 at, float radius = 0.5f, float bounce = 0.0f) {
    GameObject* g = World::Current().Create("ball");
    g->SetLocalPosition(at);
    auto* s = g->AddComponent<SphereCollider>();
    s->radius = radius;
    s->material = std::make_shared<PhysicMaterial>();
    s->material->bounciness = bounce;
    g->AddComponent<Rigidbody>();
    g->AddComponent<Contacts>();
    return g;
  }
  // Turns polar coordinates in the horizontal plane into a point, by the same angle convention as
  // the sector collider itself. Tests can then place a ball over a given part of a ring.
  static Vec3 AtAngle(float degrees, float radius, float y) {
    Vec3 d = SectorCollider::Direction(degrees) * radius;
    return {d.x, y, d.z};
  }
  // Static, as it has no Rigidbody. A material is made only for a bounce above 0, so the other
  // segments also exercise a collider without one.
  static GameObject* Segment(const Ring& ring, GameObject* parent = nullptr, float bounce = 0.0f,
                             const char* name = "segment") {
    GameObject* g = World::Current().Create(name, parent);
    auto* s = g->AddComponent<SectorCollider>();
    s->innerRadius = ring.inner;
    s->outerRadius = ring.outer;
    s->startAngle = ring.start;
    s->sweepAngle = ring.sweep;
    s->bottom = ring.bottom;
    s->height = ring.height;
    if (bounce > 0) {
      s->material = std::make_shared<PhysicMaterial>();
      s->material->bounciness = bounce;
    }
    g->AddComponent<Contacts>();
    return g;
  }
  // A box given by its centre and full size: height 1 at y = 0 puts the top at 0.5. It is static
  // unless the test adds a Rigidbody.
  static GameObject* Slab(Vec3 center, Vec3 size, bool trigger = false, const char* name = "slab") {
    GameObject* g = World::Current().Create(name);
    g->SetLocalPosition(center);
    auto* b = g->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    g->AddComponent<Contacts>();
    return g;
  }
  static Contacts* Log(GameObject* g) { return g->GetComponent<Contacts>(); }
  static Rigidbody* Body(GameObject* g) { return g->GetComponent<Rigidbody>(); }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Physics::Step(kDt);
  }
  // Steps until the object has heard of a collision (or the limit passes); the count taken.
  static int StepsUntilCollision(GameObject* g, int limit) {
    // Counts from 1, so a positive result means a hit and -1 means the limit passed. The log is
    // not cleared first: an object that has collided before returns after a single step.
    for (int i = 1; i <= limit; ++i) {
      Physics::Step(kDt);
      if (!Log(g)->collisions.empty()) return i;
    }
    return -1;
  }
};

void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// ---------------------------------------------------------------- bounces and reports

TEST_F(PhysicsTest, BallBouncesOffSectorWithTheLargerBouncinessAndBothSidesHearOnce) {
  // Each pair of bouncinesses is tried on a fresh segment and ball; `expected` is the larger of
  // the two.
  struct Case {
    float ball, segment, expected;
  };
  for (Case c : {Case{0.5f, 0.0f, 0.5f}, Case{0.0f, 0.8f, 0.8f}, Case{0.3f, 0.6f, 0.6f}, Case{0.0f, 0.0f, 0.0f}}) {
    SCOPED_TRACE("ball " + std::to_string(c.ball) + ", segment " + std::to_string(c.segment));
    World::Current().Clear();
    GameObject* seg = Segment({}, nullptr, c.segment);
    // Over the middle of the segment, away from its edges. The drop from 5 to 1.5 under gravity
    // 220 ends at about 39 units a second.
    GameObject* ball = Ball(AtAngle(45, 2.5f, 5.0f), 0.5f, c.ball);
    ASSERT_GT(StepsUntilCollision(ball, 120), 0);

    // An ASSERT, because the first entry of each log is read next.
    ASSERT_EQ(Log(ball)->collisions.size(), 1u);
    ASSERT_EQ(Log(seg)->collisions.size(), 1u);
    const Collision& hit = Log(ball)->collisions[0];
    const Collision& felt = Log(seg)->collisions[0];
    EXPECT_EQ(hit.collider, seg->GetComponent<SectorCollider>());
    EXPECT_EQ(hit.gameObject, seg);
    // The segment is static, so the ball is told of no body, while the segment is told of the
    // ball's.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(felt.collider, ball->GetComponent<SphereCollider>());
    EXPECT_EQ(felt.rigidbody, Body(ball));
    ASSERT_EQ(hit.contactCount(), 1);
    ExpectNear(hit.GetContact(0).normal, {0, 1, 0}, 1e-4f, "normal out of the top");
    ExpectNear(felt.GetContact(0).normal, {0, -1, 0}, 1e-4f, "the other side's normal");
    ExpectNear(hit.GetContact(0).point, AtAngle(45, 2.5f, 1.0f), 0.05f, "contact on the top face");
    // The velocity in the report is the one before the bounce, seen from the ball, and so it
    // points down.
    float impact = hit.relativeVelocity.y;
    EXPECT_LT(impact, -30.0f);
    ExpectNear(felt.relativeVelocity, -hit.relativeVelocity, 1e-5f, "relative velocity seen from the segment");

    // The reflected speed is the impact speed times the bounciness, and it sets the apex.
    float vy = Body(ball)->velocity.y;
    // With bounciness 0.5 an impact of -39 leaves the ball rising at about 19.5.
    EXPECT_NEAR(vy, -c.expected * impact, 1e-3f);
    // Without a bounce there is no apex to measure, so the resting height is checked instead.
    if (c.expected == 0) {
      EXPECT_NEAR(ball->position().y, 1.5f, 0.02f) << "pushed out to rest on the top";
      continue;
    }
    float apex = ball->position().y;
    // Follows the ball up until its velocity turns; the count bounds the loop if that should not
    // happen.
    for (int i = 0; i < 240 && Body(ball)->velocity.y > 0; ++i) {
      Physics::Step(kDt);
      apex = std::max(apex, ball->position().y);
    }
    // The height gained is v²/2g: 19.5 gives about 0.86. The 15% margin allows for motion in
    // discrete steps.
    float rise = vy * vy / (2 * 220.0f);
    EXPECT_NEAR(apex - 1.5f, rise, 0.15f * rise);
  }
}

TEST_F(PhysicsTest, PersistentContactIsReportedOnceUntilItEnds) {
  // The floor's top is at 0.5 and the ball's radius is 0.5, so the ball rests with its centre at
  // 1.
  GameObject* floor = Slab({0, 0, 0}, {10, 1, 10});
  GameObject* ball = Ball({0, 3, 0});
  Steps(240);  // lands and rests for about two seconds
  EXPECT_EQ(Log(ball)->collisions.size(), 1u);
  EXPECT_EQ(Log(floor)->collisions.size(), 1u);
  EXPECT_NEAR(ball->position().y, 1.0f, 0.02f) << "resting on the floor";
  // One step of gravity adds 220/120, about 1.83, to the speed. The tolerance leaves room for
  // that, as a resting ball may hold it between steps.
  EXPECT_NEAR(Body(ball)->velocity.y, 0.0f, 2.5f);

  ball->SetPosition({0, 4, 0});  // lifted clear: the contact ends, the next landing is new
  Steps(120);
  EXPECT_EQ(Log(ball)->collisions.size(), 2u);
  EXPECT_EQ(Log(floor)->collisions.size(), 2u);
}

// A second ball falls beside the trigger through empty space. The two must match bit for bit at
// each step, so even a tiny push or slowing would show.
TEST_F(PhysicsTest, TriggerReportsEntryOnceToBothSidesAndDoesNotPush) {
  GameObject* pickup = Slab({0, 0, 0}, {4, 1, 4}, /*trigger=*/true, "pickup");
  GameObject* ball = Ball({0, 5, 0});
  GameObject* control = Ball({100, 5, 0});  // falls through nothing
  for (int i = 0; i < 60; ++i) {
    Physics::Step(kDt);
    ASSERT_EQ(ball->position().y, control->position().y) << "step " << i;
    ASSERT_EQ(Body(ball)->velocity.y, Body(control)->velocity.y) << "step " << i;
  }
  // Half a second of free fall covers about 27 units, so the ball is far below the trigger and a
  // second report would have had time to appear.
  EXPECT_LT(ball->position().y, -5.0f) << "passed right through";
  // Each side's log names the other collider, with one entry although the overlap lasted several
  // steps.
  ASSERT_EQ(Log(ball)->triggers.size(), 1u);
  EXPECT_EQ(Log(ball)->triggers[0], pickup->GetComponent<BoxCollider>());
  ASSERT_EQ(Log(pickup)->triggers.size(), 1u);
  EXPECT_EQ(Log(pickup)->triggers[0], ball->GetComponent<SphereCollider>());
  EXPECT_TRUE(Log(ball)->collisions.empty());
  EXPECT_TRUE(Log(pickup)->collisions.empty());
}

// ---------------------------------------------------------------- the sector's exact shape

TEST_F(PhysicsTest, BallMeetsTheSectorExactlyWhereItsSolidIs) {
  // `angle` and `radius` place the ball's centre above the ring; `hits` says whether its sphere
  // reaches the solid on the way down.
  struct Case {
    const char* what;
    Ring ring;
    float angle, radius;
    bool hits;
  };
  // Near an edge the ball's radius of 0.5 decides. At radius 4.3 the centre is 0.3 past the rim
  // and hits, at 4.6 it is 0.6 past and misses. At -5 degrees the side is 2.5 × sin 5°, about
  // 0.22, away and is hit; at -15 degrees it is 0.65 away and is missed.
  const Case cases[] = {
      {"inside the sweep", {}, 45, 2.5f, true},
      {"angle past the sweep", {}, 135, 2.5f, false},
      {"angle before the sweep", {}, 300, 2.5f, false},
      {"over the hole", {}, 45, 0.4f, false},
      {"beyond the rim", {}, 45, 4.6f, false},
      {"overhanging the rim", {}, 45, 4.3f, true},
      {"overhanging the hole", {}, 45, 0.7f, true},
      {"centre off the sweep, sphere over its side", {}, -5, 2.5f, true},
      {"centre off the sweep, sphere clear of its side", {}, -15, 2.5f, false},
      {"sweep across zero, inside", {1, 4, 300, 120}, 30, 2.5f, true},
      {"sweep across zero, outside", {1, 4, 300, 120}, 200, 2.5f, false},
      {"wide sweep, inside", {1, 4, 0, 270}, 225, 2.5f, true},
      {"wide sweep, in its gap", {1, 4, 0, 270}, 315, 2.5f, false},
      {"negative sweep runs backwards", {1, 4, 90, -90}, 45, 2.5f, true},
      {"negative sweep, outside", {1, 4, 90, -90}, 135, 2.5f, false},
      {"whole ring", {1, 4, 0, 360}, 200, 2.5f, true},
      {"whole ring, hole", {1, 4, 0, 360}, 200, 0.3f, false},
      {"no hole: the tip", {0, 4, 0, 90}, 45, 0.2f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Current().Clear();
    GameObject* seg = Segment(c.ring);
    GameObject* ball = Ball(AtAngle(c.angle, c.radius, 4.0f));
    // Half a second of falling, enough to carry a ball that misses from 4 to far below the ring.
    Steps(60);
    // A hit is read from the log alone, since a ball that touches over an edge need not stay on
    // top.
    if (c.hits) {
      EXPECT_FALSE(Log(seg)->collisions.empty());
    } else {
      EXPECT_TRUE(Log(seg)->collisions.empty());
      EXPECT_LT(ball->position().y, -2.0f);
    }
  }
}

// Checks ClosestPoint against the solid sampled through the scene graph: the answer must lie
// in the solid and be at least as near as any sample.
TEST_F(PhysicsTest, ClosestPointIsTheNearestPointOfThePlacedSolid) {
  const Ring rings[] = {{1, 4, 0, 90}, {1, 4, 300, 120}, {0.5f, 3, 20, 250}, {2, 3, 0, 360}, {0, 2, 10, 30}};
  // Shift, yaw and scale together make sure that the query goes from world to local space and
  // back, with distances compared in world units.
  GameObject* root = World::Current().Create("root");
  root->SetLocalPosition({3, -2, 1});
  root->SetLocalRotation(Quat::AngleAxis(30, {0, 1, 0}));
  root->SetLocalScale({2, 2, 2});
  // The fixed seed repeats the same queries on each run, so a failing query number can be found
  // again.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-6, 6);
  for (const Ring& ring : rings) {
    SCOPED_TRACE("sector from " + std::to_string(ring.start) + " over " + std::to_string(ring.sweep));
    GameObject* seg = Segment(ring, root);
    seg->SetLocalPosition({0, 0.5f, 0});
    // No step is taken in this test: ClosestPoint has to answer from the collider's fields and the
    // object's present transform.
    auto* col = seg->GetComponent<SectorCollider>();
    // Samples over the surface and through the body, in world space.
    std::vector<Vec3> samples;
    // 25 radii by 121 angles by 7 heights give 21175 samples for a ring. The loops include both
    // ends, so the faces and edges are sampled too.
    const int nr = 24, na = 120, ny = 6;
    for (int i = 0; i <= nr; ++i)
      for (int j = 0; j <= na; ++j)
        for (int k = 0; k <= ny; ++k) {
          float r = ring.inner + (ring.outer - ring.inner) * float(i) / nr;
          float a = ring.start + ring.sweep * float(j) / na;
          Vec3 d = SectorCollider::Direction(a) * r;
          samples.push_back(seg->TransformPoint({d.x, ring.bottom + ring.height * float(k) / ny, d.z}));
        }
    // Tests a world point against the ring in its own space, with a small margin for rounding.
    auto inSolid = [&](Vec3 world) {
      Vec3 l = seg->InverseTransformPoint(world);
      float r = std::sqrt(l.x * l.x + l.z * l.z), eps = 1e-3f;
      // Close to the axis the angle means nothing, so a radius under eps passes whatever its
      // angle. The extra 0.05 degrees to either side accept points that lie on the ring's two flat
      // sides.
      bool angle = col->CoversAngle(SectorCollider::AngleOf(l)) || r < eps ||
                   col->CoversAngle(SectorCollider::AngleOf(l) + 0.05f) ||
                   col->CoversAngle(SectorCollider::AngleOf(l) - 0.05f);
      return r >= ring.inner - eps && r <= ring.outer + eps && l.y >= ring.bottom - eps &&
             l.y <= ring.bottom + ring.height + eps && angle;
    };
    for (int q = 0; q < 150; ++q) {
      // Queries are drawn in the segment's own space, up to 6 across and 2.4 in height, so they
      // fall inside the solid, in the hole and well outside.
      Vec3 p = seg->TransformPoint({u(rng), u(rng) * 0.4f, u(rng)});
      Vec3 cp = col->ClosestPoint(p);
      float best = 1e30f;
      for (Vec3 s : samples) best = std::min(best, Vec3::Distance(p, s));
      ASSERT_TRUE(inSolid(cp)) << "closest point outside the solid, query " << q;
      // The samples lie in the solid, so the true nearest point can't be farther than the best of
      // them. Together with the check above, this bounds the answer from both sides.
      ASSERT_LE(Vec3::Distance(p, cp), best + 1e-3f) << "a sample is nearer, query " << q;
    }
    // Removed before the next ring is made, so that the rings do not pile up under the shared
    // root.
    World::Current().Destroy(seg);
    World::Current().FlushDestroyed();
  }
}

// ---------------------------------------------------------------- transforms

TEST_F(PhysicsTest, TurningScalingOrMovingTheTowerCarriesItsSegments) {
  // The tower, its layer and the segment form three levels, and a case changes one of the upper
  // two. The collider itself is not touched, so its world shape has to follow its parents.
  struct Case {
    const char* what;
    int turns;  // 10 degrees of yaw per step while the ball is still high
    float scale;
    float layerY;
    float angle, radius;
    bool hits;
  };
  // A positive yaw moves the segment (0 … 90) to smaller angles: after 90 degrees, -90 … 0.
  const Case cases[] = {
      {"unturned", 0, 1, 0, 45, 2.5f, true},
      {"turned away", 9, 1, 0, 45, 2.5f, false},
      {"turned under the ball", 9, 1, 0, -45, 2.5f, true},
      {"turned a little, still under", 3, 1, 0, 45, 2.5f, true},
      {"turned a little, edge passed", 3, 1, 0, 75, 2.5f, false},
      {"scaled up: the rim reaches further", 0, 2, 0, 45, 6.0f, true},
      {"not scaled: no rim there", 0, 1, 0, 45, 6.0f, false},
      {"layer lowered", 0, 1, -10, 45, 2.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Current().Clear();
    GameObject* tower = World::Current().Create("tower");
    tower->SetLocalScale({c.scale, c.scale, c.scale});
    GameObject* layer = World::Current().Create("layer", tower);
    layer->SetLocalPosition({0, c.layerY, 0});
    GameObject* seg = Segment({}, layer);
    GameObject* ball = Ball(AtAngle(c.angle, c.radius, 40.0f));
    // Without gravity the ball falls at a steady 25 units a second, or 0.21 a step. Nine turning
    // steps lower it by less than 2 from its start at 40.
    Body(ball)->useGravity = false;
    Body(ball)->velocity = {0, -25, 0};
    for (int i = 0; i < c.turns; ++i) {
      // Steps between the turns let the physics see the tower in each position on the way, and not
      // just in the last one.
      tower->Rotate({0, 10, 0});
      Physics::Step(kDt);
      ASSERT_TRUE(Log(ball)->collisions.empty());
    }
    // 400 steps cover some 83 units, enough to reach the lowered layer or to pass a layer that is
    // missed.
    Steps(400);
    EXPECT_EQ(Log(seg)->collisions.size(), c.hits ? 1u : 0u);
    // The segment's top in world space plus the ball's radius. Scale 2 gives 2.5, and the layer at
    // -10 gives -8.5.
    float top = (c.layerY + 1) * c.scale + 0.5f;
    if (c.hits) {
      EXPECT_NEAR(ball->position().y, top, 0.05f);
    }
  }
}

TEST_F(PhysicsTest, TowerKeptTurningStillCollidesWhereItIs) {
  // Many layers, each with a gap, turned every step as a drag would: the shapes follow.
  GameObject* tower = World::Current().Create("tower");
  // Layer l lies at -15 × l, with eleven 30-degree segments from 30 to 360 degrees.
  for (int l = 0; l < 40; ++l) {
    GameObject* layer = World::Current().Create("layer", tower);
    layer->SetLocalPosition({0, -15.0f * float(l), 0});
    for (int s = 0; s < 11; ++s) Segment({1, 4, 30.0f * float(s) + 30, 30}, layer);  // 0 … 30 open
  }
  // At 15 degrees the ball is in the middle of the gap. Both sides are about 0.65 away, which
  // leaves room for its radius of 0.5 and for the half-degree wobble.
  GameObject* ball = Ball(AtAngle(15, 2.5f, 5.0f));
  int landed = -1;
  for (int i = 0; i < 600 && landed < 0; ++i) {
    // Keep the gap under the ball while it falls through ten layers, then turn solid under it.
    tower->SetLocalRotation(Quat::AngleAxis(ball->position().y > -140 ? 0.0f : -60.0f, {0, 1, 0}) *
                            Quat::AngleAxis(float(i % 2) * 0.5f, {0, 1, 0}));
    // The turn by -60 degrees moves the gap to 60 … 90, so solid segments come under the ball at
    // 15. At height -140 it is clear of layer 9 and still above layer 10.
    Physics::Step(kDt);
    if (!Log(ball)->collisions.empty()) landed = i;
  }
  ASSERT_GE(landed, 0);
  // Layer 10 is at -150, its top is one higher, and the ball's radius adds 0.5.
  EXPECT_NEAR(ball->position().y, -150.0f + 1.5f, 0.05f) << "lands on layer 10";
  EXPECT_EQ(Log(ball)->collisions[0].gameObject->parent(), tower->GetChild(10));
}

TEST_F(PhysicsTest, ReparentedBranchesCollideWhereTheyNowAre) {
  struct Case {
    const char* what;
    bool moveLayer;   // else the segment alone
    bool destroyOld;  // the old parent goes before the next step
  };
  // Both levels of the tree are moved, with the old parent kept or freed. The second pair would
  // show it if the physics still used a parent that is gone.
  const Case cases[] = {
      {"segment to a lower layer", false, false},
      {"segment to a lower layer, old one destroyed", false, true},
      {"layer to a lower tower", true, false},
      {"layer to a lower tower, old one destroyed", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Current().Clear();
    GameObject* upperTower = World::Current().Create("upper tower");
    GameObject* lowerTower = World::Current().Create("lower tower");
    // Everything local to this tower lies 20 lower, which tells the old place from the new by the
    // ball's resting height.
    lowerTower->SetLocalPosition({0, -20, 0});
    GameObject* upperLayer = World::Current().Create("upper layer", upperTower);
    GameObject* lowerLayer = World::Current().Create("lower layer", lowerTower);
    Segment({1, 4, 180, 90}, lowerLayer);  // keeps the lower layer a node
    GameObject* seg = Segment({}, upperLayer);
    Physics::Step(kDt);  // the physics has seen it up there
    // With keepWorld false the local position is kept, so the moved branch drops to its new
    // parent's height.
    if (c.moveLayer)
      upperLayer->SetParent(lowerTower, /*keepWorld=*/false);
    else
      seg->SetParent(lowerLayer, /*keepWorld=*/false);
    if (c.destroyOld) {
      // The moved branch has already left this parent, so it survives the destruction.
      World::Current().Destroy(c.moveLayer ? upperTower : upperLayer);
      World::Current().FlushDestroyed();  // freed before the next step
    }
    GameObject* ball = Ball(AtAngle(45, 2.5f, 5.0f));
    Steps(120);
    ASSERT_EQ(Log(ball)->collisions.size(), 1u);
    // The segment's top is now at -19, so the ball rests at -18.5. Had the old shape stayed
    // behind, the ball would have stopped at 1.5.
    EXPECT_NEAR(ball->position().y, -20 + 1.5f, 0.05f);
  }
}

TEST_F(PhysicsTest, DestroyingPassedLayersLeavesTheRestSolid) {
  GameObject* tower = World::Current().Create("tower");
  // Forty layers 15 apart, each with eleven segments and the same open gap from 0 to 30 degrees.
  for (int l = 0; l < 40; ++l) {
    GameObject* layer = World::Current().Create("layer", tower);
    layer->SetLocalPosition({0, -15.0f * float(l), 0});
    for (int s = 1; s < 12; ++s) Segment({1, 4, 30.0f * float(s), 30}, layer);  // 0 … 30 open
  }
  // Lets the physics take in the whole tower before parts of it are removed.
  Physics::Step(kDt);
  for (int l = 0; l < 30; ++l) {  // broken one by one as a ball would pass them
    // Child 0 is the top layer each time, as the remaining ones move up in the list once the
    // destroyed layer is flushed.
    World::Current().Destroy(tower->GetChild(0));
    World::Current().FlushDestroyed();
    Physics::Step(kDt);
  }
  EXPECT_EQ(Physics::ColliderCount(), 10u * 11u);
  tower->SetLocalRotation(Quat::AngleAxis(-90, {0, 1, 0}));  // the gap moves to 90 … 120
  // Starts between layer 29, which is destroyed, and layer 30 at -450. Over the old gap it would
  // fall through, so landing also shows that the survivors follow the tower's turn.
  GameObject* ball = Ball(AtAngle(15, 2.5f, -400.0f));
  Steps(120);
  ASSERT_EQ(Log(ball)->collisions.size(), 1u);
  // What was layer 30 is now the tower's first child; its ball rests at -448.5.
  EXPECT_EQ(Log(ball)->collisions[0].gameObject->parent(), tower->GetChild(0));
  EXPECT_NEAR(ball->position().y, -15.0f * 30 + 1.5f, 0.05f);
}

TEST_F(PhysicsTest, ASceneUnloadTakesItsTowerAndLeavesASurvivorsGeometry) {
  // Run without and with an object that outlives the scene, since the physics either loses its
  // whole contents or has to keep a part.
  for (bool survivor : {false, true}) {
    SCOPED_TRACE(survivor);
    World& w = World::Current();
    w.Clear();
    // Twelve segments close the ring, so a ray or a ball at radius 2.5 meets a solid at whatever
    // angle it comes down.
    auto tower = [&](float y) {
      GameObject* t = w.Create("tower");
      for (int l = 0; l < 20; ++l) {
        GameObject* layer = w.Create("layer", t);
        layer->SetLocalPosition({0, y - 15.0f * float(l), 0});
        for (int s = 0; s < 12; ++s) Segment({1, 4, 30.0f * float(s), 30}, layer);
      }
    };
    tower(0);
    // A kinematic lift with a ball on it, so that a contact between two bodies is in force when
    // the scene goes. The lift's top is at 20.5 and the ball has one unit to fall.
    GameObject* lift = Slab({0, 20, 0}, {10, 1, 10}, false, "lift");
    lift->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* kept = nullptr;
    if (survivor) {
      kept = Slab({20, 0, 0}, {4, 1, 4}, false, "kept");
      w.DontDestroyOnLoad(kept);
    }
    GameObject* ball = Ball({0, 22, 0});
    Steps(60);  // resting on the lift: a contact stands
    ASSERT_EQ(Log(ball)->collisions.size(), 1u);

    // Unloading marks the scene's objects and the flush frees them. No step runs between this and
    // the checks below, so the count and the rays have to be right at once.
    w.UnloadScene();
    w.FlushDestroyed();
    EXPECT_EQ(Physics::ColliderCount(), survivor ? 1u : 0u);
    RaycastHit hit;
    // Goes down at radius 2.55, through where twenty full rings stood.
    EXPECT_FALSE(Physics::Raycast({2.5f, 50, 0.5f}, {0, -1, 0}, hit)) << "nothing of the old tower stays";
    // Aimed at the kept slab, 20 units to the side: it is hit just when the survivor exists.
    EXPECT_EQ(Physics::Raycast({20, 50, 0}, {0, -1, 0}, hit), survivor);

    // The next scene's tower, where the old one stood, is solid.
    tower(-5);
    GameObject* next = Ball(AtAngle(15, 2.5f, 10));
    ASSERT_GT(StepsUntilCollision(next, 120), 0);
    // The new tower's top layer is at -5, so its ball stops at -3.5.
    EXPECT_NEAR(next->position().y, -5 + 1.5f, 0.05f);
  }
}

TEST_F(PhysicsTest, StaticGeometryMovedOrEditedAwayFromBodiesIsPickedUp) {
  // Plenty of other static colliders, so that the rolling check takes its time.
  GameObject* field = World::Current().Create("field");
  // The 2000 posts stand in a grid with x from 50 to 89, out of reach of the balls.
  for (int i = 0; i < 2000; ++i) {
    GameObject* post = World::Current().Create("post", field);
    post->SetLocalPosition({50.0f + float(i % 40), 0, float(i / 40)});
    post->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  }
  GameObject* plank = Slab({-100, 0, -20}, {4, 1, 4}, false, "plank");
  GameObject* seg = Segment({1, 4, 0, 90});
  GameObject* lift = Slab({-100, 0, 20}, {4, 1, 4}, false, "lift");
  lift->AddComponent<Rigidbody>()->isKinematic = true;
  // The bottom of the ball is 1.55 above where a slab's top will be and it moves 1 unit a step, so
  // after the first step below it lands during the second.
  GameObject* fast = Ball({0, 2.55f, -20});  // each lands within the next step or two
  GameObject* rider = Ball({0, 2.55f, 20});
  // At 135 degrees it is outside the 90-degree segment. It has 58.5 units to go at 0.21 a step,
  // about 281 steps, in which the change of sweep must be noticed.
  GameObject* slow = Ball(AtAngle(135, 2.5f, 60.0f));  // seconds away
  for (GameObject* b : {fast, rider, slow}) Body(b)->useGravity = false;
  Body(fast)->velocity = Body(rider)->velocity = {0, -120, 0};
  Body(slow)->velocity = {0, -25, 0};
  Physics::Step(kDt);

  plank->SetLocalPosition({0, 0, -20});  // teleported under the ball about to land
  // A static object that is moved right before a contact has to be announced, as the next step is
  // the one that needs its new place.
  Physics::SyncTransforms();
  // Takes effect in the following step, in time for the rider that lands in that same step.
  lift->GetComponent<Rigidbody>()->MovePosition({0, 0, 20});  // a kinematic body needs no help
  // A plain write to a field, with no call to tell the physics; it has to find the change by
  // itself.
  seg->GetComponent<SectorCollider>()->sweepAngle = 180;      // now reaches the slow ball's angle
  // Covers the slow ball's 281 steps with a few to spare.
  Steps(300);
  EXPECT_EQ(Log(fast)->collisions.size(), 1u);
  EXPECT_NEAR(fast->position().y, 1.0f, 0.05f);
  EXPECT_EQ(Log(rider)->collisions.size(), 1u);
  EXPECT_NEAR(rider->position().y, 1.0f, 0.05f);
  EXPECT_EQ(Log(slow)->collisions.size(), 1u) << "the edited sweep was read in time";
  EXPECT_NEAR(slow->position().y, 1.5f, 0.05f);
}

// ---------------------------------------------------------------- tunnelling

TEST_F(PhysicsTest, FastFallDoesNotPassThroughThinSolids) {
  // Tries both shapes with solids thicker and thinner than one step of travel, so that comparing
  // start and end positions alone would miss them.
  struct Case {
    const char* what;
    bool sector;
    float thickness, speed;
  };
  const Case cases[] = {
      {"box slab at the speed cap", false, 1, Physics::kMaxSpeed},
      {"sector at the speed cap", true, 1, Physics::kMaxSpeed},
      {"sector, thrown far faster than the cap", true, 1, 5000},
      {"thin box, thinner than the ball", false, 0.1f, Physics::kMaxSpeed},
      {"thin sector", true, 0.1f, Physics::kMaxSpeed},
  };
  // The start offsets shift where the ball's steps end relative to the surface, so a lucky overlap
  // at the end of one step can't hide a miss.
  for (const Case& c : cases)
    for (float phase : {0.0f, 0.21f, 0.5f, 0.77f, 1.0f, 1.33f}) {
      SCOPED_TRACE(std::string(c.what) + ", start offset " + std::to_string(phase));
      World::Current().Clear();
      // Both shapes have their top at y = 0: the ring's bottom is at -thickness with height
      // thickness, and the box's centre lies half a thickness down.
      GameObject* solid = c.sector ? Segment({1, 4, 0, 360, -c.thickness, c.thickness})
                                   : Slab({0, -c.thickness / 2, 0}, {20, c.thickness, 20});
      GameObject* ball = Ball({2.5f, 15 + phase, 0}, 0.9f);
      Body(ball)->velocity = {0, -c.speed, 0};
      // The first step is enough to bring a speed of 5000 down to the cap; the margin is for
      // rounding.
      Physics::Step(kDt);
      EXPECT_LE(Body(ball)->velocity.Length(), Physics::kMaxSpeed + 1e-3f);
      for (int i = 0; i < 60; ++i) {
        Physics::Step(kDt);
        // Checked after each step and not just at the end: a centre that dips below the top for
        // one step already counts as a failure.
        ASSERT_GT(ball->position().y, 0.0f) << "through the solid at step " << i;
      }
      // A single report means that the ball was stopped at the first touch and did not bounce or
      // re-enter.
      EXPECT_EQ(Log(solid)->collisions.size(), 1u);
      EXPECT_NEAR(ball->position().y, 0.9f, 0.02f);
    }
}

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsTest, DragScalesVelocityAndNeverReversesIt) {
  struct Case {
    float drag, dt, factor;
  };
  // The factor is 1 - drag × dt, held at 0 from below. Drag 60 at 1/120 s gives 0.5. Drag 500
  // would give about -3.2 and turn the body round, so it gives 0; so does 100 over 0.05 s.
  for (Case c : {Case{0, kDt, 1}, Case{60, kDt, 0.5f}, Case{120, kDt, 0}, Case{500, kDt, 0}, Case{100, 0.05f, 0}}) {
    SCOPED_TRACE("drag " + std::to_string(c.drag) + " over " + std::to_string(c.dt));
    World::Current().Clear();
    GameObject* g = World::Current().Create("body");
    auto* rb = g->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = c.drag;
    rb->velocity = {10, 0, -4};
    Physics::Step(c.dt);
    ExpectNear(rb->velocity, Vec3{10, 0, -4} * c.factor, 1e-4f, "velocity");
    // The position uses the velocity after drag. Under full drag the body therefore does not move
    // at all in that step.
    ExpectNear(g->position(), rb->velocity * c.dt, 1e-5f, "moved by the damped velocity");
  }
}

TEST_F(PhysicsTest, ForcesConstraintsAndTheSpeedCapShapeTheVelocity) {
  GameObject* g = World::Current().Create("body");
  auto* rb = g->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->mass = 2;
  // An impulse is divided by the mass, 4 / 2 = 2, while the velocity change beside it is taken as
  // it is.
  rb->AddForce({4, 0, 0}, ForceMode::Impulse);
  rb->AddForce({0, 1, 0}, ForceMode::VelocityChange);
  EXPECT_EQ(rb->velocity, (Vec3{2, 1, 0})) << "impulses change the velocity at once";
  rb->AddForce({0, 0, 240}, ForceMode::Force);         // 120 units/s² on 2 kg
  rb->AddForce({0, 0, 120}, ForceMode::Acceleration);  // plus 120 units/s²
  Physics::Step(kDt);
  // 240 / 2 and 120 add up to 240 units/s², which over 1/120 s makes 2 along z.
  ExpectNear(rb->velocity, {2, 1, 2}, 1e-4f, "forces spread over one step");
  // A second step without new forces shows that the collected ones were cleared.
  Physics::Step(kDt);
  ExpectNear(rb->velocity, {2, 1, 2}, 1e-4f, "and then are spent");

  // The body still has velocity 2 along x and z at this point, so the frozen axes have something
  // to hold back.
  rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
  rb->useGravity = true;
  Vec3 before = g->position();
  Physics::Step(kDt);
  EXPECT_EQ(g->position().x, before.x);
  EXPECT_EQ(g->position().z, before.z);
  EXPECT_LT(g->position().y, before.y);

  // The speed is far beyond the cap, and gravity adds to it, so the cap has to apply after the
  // forces.
  rb->velocity = {0, -1e6f, 0};
  Physics::Step(kDt);
  EXPECT_NEAR(rb->velocity.Length(), Physics::kMaxSpeed, 1e-2f);
}

TEST_F(PhysicsTest, KinematicBodiesHoldStillYetOthersCollideWithThem) {
  GameObject* platform = Slab({0, 0, 0}, {10, 1, 10}, false, "platform");
  auto* kin = platform->AddComponent<Rigidbody>();
  kin->isKinematic = true;
  // Given a velocity on purpose, to show that it does not move a kinematic body.
  kin->velocity = {0, -50, 0};
  GameObject* ball = Ball({0, 4, 0});
  Steps(120);
  EXPECT_EQ(platform->position(), (Vec3{0, 0, 0})) << "neither gravity nor velocity moves it";
  ASSERT_EQ(Log(ball)->collisions.size(), 1u);
  // Unlike a static slab, a kinematic one does have a body, and the report carries it.
  EXPECT_EQ(Log(ball)->collisions[0].rigidbody, kin);
  EXPECT_NEAR(ball->position().y, 1.0f, 0.05f);

  // The move is carried out by the next step, and the ball is pushed out within that step too: the
  // top is now at 0.8 and the ball's centre belongs at 1.3.
  kin->MovePosition({0, 0.3f, 0});
  Physics::Step(kDt);
  EXPECT_EQ(platform->position(), (Vec3{0, 0.3f, 0}));
  EXPECT_NEAR(ball->position().y, 1.3f, 0.02f) << "the raised platform lifts the ball out of it";

  kin->isKinematic = false;
  // Clears the -50 set earlier, so that the fall checked below comes from gravity alone.
  kin->velocity = {};
  Steps(10);
  EXPECT_LT(platform->position().y, 0.3f) << "dynamic again, it falls";
}

// ---------------------------------------------------------------- what collides

TEST_F(PhysicsTest, HiddenDisabledOrDoomedCollidersDoNotCollide) {
  // `spoil` changes the layer or its segment after the physics has already seen both as solid.
  struct Case {
    const char* what;
    void (*spoil)(GameObject* layer, GameObject* seg);
  };
  const Case cases[] = {
      {"layer hidden", [](GameObject* layer, GameObject*) { layer->SetActive(false); }},
      {"collider disabled",
       [](GameObject*, GameObject* seg) { seg->GetComponent<SectorCollider>()->SetEnabled(false); }},
      {"layer pending destruction", [](GameObject* layer, GameObject*) { World::Current().Destroy(layer); }},
      {"collider component destroyed",
       [](GameObject*, GameObject* seg) {
         World::Current().Destroy(seg->GetComponent<SectorCollider>());
         World::Current().FlushDestroyed();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Current().Clear();
    GameObject* layer = World::Current().Create("layer");
    GameObject* seg = Segment({}, layer);
    GameObject* ball = Ball(AtAngle(45, 2.5f, 4.0f));
    // One step before the change, so the collider is registered and has to be dropped rather than
    // just not added.
    Physics::Step(kDt);
    c.spoil(layer, seg);
    Steps(60);
    EXPECT_TRUE(Log(ball)->collisions.empty());
    EXPECT_LT(ball->position().y, -2.0f);
  }
  // Shown again, it is solid again.
  World::Current().Clear();
  GameObject* layer = World::Current().Create("layer");
  Segment({}, layer);
  // The reverse order: hidden before the first step and then shown, so the physics first meets the
  // segment while it is inactive.
  layer->SetActive(false);
  Physics::Step(kDt);
  layer->SetActive(true);
  GameObject* ball = Ball(AtAngle(45, 2.5f, 4.0f));
  Steps(60);
  EXPECT_EQ(Log(ball)->collisions.size(), 1u);
}

// Reacts to contacts the way game code does: destroys, disables, re-launches.
class Rough : public ComponentT<Rough> {
 public:
  // Destroys the other object while the step is still handing out reports; the object is only
  // marked until the next flush.
  void OnTriggerEnter(Collider* other) override { World::Current().Destroy(other->gameObject()); }
  // Changes both the collider just hit and the ball's own velocity from inside the report.
  void OnCollisionEnter(const Collision& c) override {
    c.collider->SetEnabled(false);
    gameObject()->GetComponent<Rigidbody>()->velocity = {0, 30, 0};
  }
};

TEST_F(PhysicsTest, HandlersMayDestroyDisableAndRelaunch) {
  // The ball, falling from 4, goes through the trigger at 2 first and then meets the floor.
  GameObject* pickup = Slab({0, 2, 0}, {2, 0.2f, 2}, true, "pickup");
  GameObject* floor = Slab({0, 0, 0}, {10, 1, 10}, false, "floor");
  GameObject* ball = Ball({0, 4, 0});
  ball->AddComponent<Rough>();
  int steps = StepsUntilCollision(ball, 120);
  ASSERT_GT(steps, 0);
  // No flush has happened yet, so the pickup can still be asked and its log read. After the flush
  // below, the pointer must not be used.
  EXPECT_TRUE(pickup->pendingDestroy()) << "the trigger's handler destroyed it";
  EXPECT_EQ(Log(pickup)->triggers.size(), 1u) << "its own side still heard of the entry";
  EXPECT_EQ(Log(floor)->collisions.size(), 1u) << "the floor heard, though the ball's handler disabled it";
  // An exact match: the step must not replace the velocity with its own bounce after the handlers
  // have run.
  EXPECT_EQ(Body(ball)->velocity, (Vec3{0, 30, 0})) << "a handler's velocity stands";
  World::Current().FlushDestroyed();
  // The ball rises about 2 units, turns and falls past the floor. At half a second it is near
  // -11.5.
  Steps(60);
  EXPECT_LT(ball->position().y, -2.0f) << "the disabled floor no longer holds it";
  EXPECT_EQ(Log(ball)->collisions.size(), 1u);
}

TEST_F(PhysicsTest, MovingBallsBounceOffEachOtherByMass) {
  // Without gravity the velocities change at the collision alone, so they can be compared closely.
  world().gravity = {0, 0, 0};
  GameObject* a = Ball({-3, 0, 0}, 0.5f, 1.0f);
  GameObject* b = Ball({3, 0, 0}, 0.5f, 1.0f);
  Body(a)->velocity = {20, 0, 0};
  Body(b)->velocity = {-20, 0, 0};
  Body(b)->mass = 3;
  // The balls have 5 units between them and close at 40 a second, so they meet after about 15
  // steps and have as many again to separate.
  Steps(30);
  ASSERT_EQ(Log(a)->collisions.size(), 1u);
  ASSERT_EQ(Log(b)->collisions.size(), 1u);
  // Elastic: momentum (20 - 60 = -40) and energy kept: va = -40, vb = 0.
  EXPECT_NEAR(Body(a)->velocity.x, -40.0f, 1e-3f);
  EXPECT_NEAR(Body(b)->velocity.x, 0.0f, 1e-3f);
  EXPECT_GT(Vec3::Distance(a->position(), b->position()), 1.0f);
}

// ---------------------------------------------------------------- ray casts

TEST_F(PhysicsTest, RaycastFindsTheNearestSolidSurface) {
  // No step runs in this test: the rays have to find colliders that were added or turned since.
  GameObject* tower = World::Current().Create("tower");
  GameObject* seg = Segment({1, 4, 0, 90}, tower);
  GameObject* floor = Slab({0, -10, 0}, {20, 1, 20}, false, "floor");
  // A trigger directly above the segment. The first case casts through it and must report the
  // segment.
  Slab(AtAngle(45, 2.5f, 3), {1, 1, 1}, true, "pickup");
  GameObject* orb = World::Current().Create("orb");
  orb->SetLocalPosition({-5, 2, 0});
  // Has neither a body nor a recorder; a collider alone is enough to be hit.
  orb->AddComponent<SphereCollider>()->radius = 1;
  struct Case {
    const char* what;
    Vec3 origin, dir;
    float maxDistance;
    GameObject* expect;
    float distance;
    Vec3 normal;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Distances follow from the surfaces: from 10 down to the segment's top at 1 is 9, and to the
  // floor's top at -9.5 is 19.5. The rim at radius 4 is 6 away from radius 10. The limit of 8.9
  // stops just short of the top.
  const Case cases[] = {
      {"down onto the top, through a trigger", AtAngle(45, 2.5f, 10), {0, -1, 0}, inf, seg, 9, {0, 1, 0}},
      {"down through the gap to the floor", AtAngle(135, 2.5f, 10), {0, -1, 0}, inf, floor, 19.5f, {0, 1, 0}},
      {"down through the hole", AtAngle(45, 0.5f, 10), {0, -1, 0}, inf, floor, 19.5f, {0, 1, 0}},
      {"not far enough", AtAngle(45, 2.5f, 10), {0, -1, 0}, 8.9f, nullptr, 0, {}},
      {"into the rim", AtAngle(45, 10, 0.5f), AtAngle(225, 1, 0), inf, seg, 6, SectorCollider::Direction(45)},
      {"out of the hole into the inner wall",
       {0, 0.5f, 0},
       AtAngle(45, 1, 0),
       inf,
       seg,
       1,
       SectorCollider::Direction(225)},
      {"into the side at angle 0", {2.5f, 0.5f, -3}, {0, 0, 1}, inf, seg, 3, {0, 0, -1}},
      {"into the side at angle 90", {-3, 0.5f, 2.5f}, {1, 0, 0}, inf, seg, 3, {-1, 0, 0}},
      {"up into the underside", AtAngle(45, 2.5f, -5), {0, 1, 0}, inf, seg, 5, {0, -1, 0}},
      {"a sphere", {-5, 10, 0}, {0, -1, 0}, inf, orb, 7, {0, 1, 0}},
      {"from inside the sphere: it is ignored", {-5, 2, 0}, {0, -1, 0}, inf, floor, 11.5f, {0, 1, 0}},
      {"the floor's underside", {0, -20, 0}, {0, 1, 0}, inf, floor, 9.5f, {0, -1, 0}},
      {"upwards into nothing", AtAngle(45, 2.5f, 10), {0, 1, 0}, inf, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.dir, c.maxDistance, hit);
    ASSERT_EQ(got, c.expect != nullptr);
    // After a miss the hit is not read, so the zeros in those cases are placeholders.
    if (!got) continue;
    EXPECT_EQ(hit.gameObject(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectNear(hit.normal, c.normal, 1e-3f, "normal");
    // The distance is in world units along the normalized direction, whatever length the given
    // direction has.
    ExpectNear(hit.point, c.origin + c.dir.Normalized() * c.distance, 1e-3f, "point");
  }
  // Turned, the segment answers where it now is.
  tower->SetLocalRotation(Quat::AngleAxis(90, {0, 1, 0}));
  // A yaw of 90 degrees moves the segment to -90 … 0. It is hit at -45, and the ray at 45 now
  // passes to the floor.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(AtAngle(-45, 2.5f, 10), {0, -1, 0}, inf, hit));
  EXPECT_EQ(hit.gameObject(), seg);
  ASSERT_TRUE(Physics::Raycast(AtAngle(45, 2.5f, 10), {0, -1, 0}, inf, hit));
  EXPECT_EQ(hit.gameObject(), floor);
}

// ---------------------------------------------------------------- worlds

// A component stays with the world it joined, whichever is current later: it meets only
// that world's colliders and leaves that world; a world that goes lets its components go.
TEST_F(PhysicsTest, AWorldHoldsWhatJoinedItAndLetsItGoWhenItGoes) {
  // The floor and the first ball join the world that is current now, which makes two colliders in
  // it.
  Slab({0, 0, 0}, {10, 1, 10}, false, "floor");
  GameObject* here = Ball({0, 3, 0});
  GameObject* there = nullptr;
  // Stays valid through the swap, because SetPhysics hands the replaced world back and `kept` owns
  // it.
  physics::PhysicsWorld& first = world();
  {
    // Another world becomes the engine's for a while; the first is kept aside meanwhile.
    std::unique_ptr<PhysicsModule> kept = Engine::SetPhysics(std::make_unique<physics::PhysicsWorld>());
    physics::PhysicsWorld& other = world();
    Physics::gravity = {0, -100, 0};  // the current world's
    EXPECT_EQ(other.gravity.y, -100.0f);
    EXPECT_EQ(first.gravity.y, -220.0f);
    // Above the first world's floor in space, yet joined to the other world, so it must fall past
    // it.
    there = Ball({2, 3, 0});
    EXPECT_EQ(other.ColliderCount(), 1u);
    EXPECT_EQ(first.ColliderCount(), 2u);
    for (int i = 0; i < 120; ++i) {
      // Both worlds are stepped directly, since Physics::Step would reach just the current one.
      other.Step(kDt);
      first.Step(kDt);
    }
    EXPECT_NEAR(here->position().y, 1.0f, 0.02f) << "rests on its world's floor";
    // One second at 100 units/s² is 50 units; the tolerance takes up the small excess from
    // stepping.
    EXPECT_NEAR(there->position().y, 3 - 50.0f, 1.0f) << "falls by its own world's gravity, through no floor";
    EXPECT_TRUE(Log(there)->collisions.empty());

    // Deactivated while the other world is current, so the object has to leave by the world it
    // joined and not by the one in force.
    here->SetActive(false);
    EXPECT_EQ(first.BodyCount(), 0u) << "left the world it joined";
    EXPECT_EQ(other.BodyCount(), 1u);
    // The world handed back is not kept, so it is destroyed in this statement while `there` still
    // has components in it.
    Engine::SetPhysics(std::move(kept));  // the other world goes
  }
  EXPECT_EQ(&world(), &first);
  // The floor alone, as `here` is inactive.
  EXPECT_EQ(first.ColliderCount(), 1u);
  World::Current().Destroy(there);  // its world is gone: nothing to leave
  World::Current().FlushDestroyed();
  // Activating joins afresh, and the current world is the first one once more.
  here->SetActive(true);
  EXPECT_EQ(first.BodyCount(), 1u) << "joined the current world again";
  EXPECT_EQ(first.ColliderCount(), 2u);
}

// ---------------------------------------------------------------- the frame loop

TEST_F(PhysicsTest, InstalledStepRunsAtTheFixedRateInTheFrameLoop) {
  // From here on the frame loop runs the physics, and the test does not call Step itself.
  Physics::Install();
  GameObject* g = World::Current().Create("body");
  auto* rb = g->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = {0, 0, 12};
  Frames(30);  // half a second at 60 frames a second: 60 steps
  // A step moves the body 12/120 = 0.1, so 60 steps end at 6.0 and 59 at 5.9; the tolerance admits
  // both.
  EXPECT_NEAR(g->position().z, 6.0f, 0.101f) << "59 or 60 steps, as the remainder falls";
  EXPECT_EQ(Physics::BodyCount(), 1u);
  World::Current().Clear();
  // Clearing the world takes the body out of the physics at once, without a further step or frame.
  EXPECT_EQ(Physics::BodyCount(), 0u);
  EXPECT_EQ(Physics::ColliderCount(), 0u);
}

}  // namespace
