// The scene effects: what pick-ups and power-ups throw at the ball, the end and random
// effects of each level kind, and the scenery in front of and behind the tower.
#include <cmath>
#include <string>

#include "ball/BallController.h"
#include "ball/EffectMotion.h"
#include "platform/Effects.h"
#include "platform/World.h"
#include "scene/EffectParts.h"
#include "scene/MeshShapes.h"
#include "scene/SkinsScene.h"

namespace GameScene {
namespace {
using namespace EffectParts;
// One full turn in radians; the loops below multiply it by a fraction i / count to space pieces
// evenly around a circle.
constexpr float kTau = 6.2831853f;

// The level kinds, in the order of Profile::levelKind: normal, challenge, reward.
constexpr int kKinds = 3;
// Indexed directly by kind with no range check, so a kind must be 0 to 2. Raising kKinds without
// adding a colour here would leave the new entry all zeros, alpha included.
const Color kKindColour[kKinds] = {{0.75f, 0.85f, 1.0f, 1}, {1.0f, 0.35f, 0.15f, 1}, {1.0f, 0.82f, 0.25f, 1}};

// Builds one ring and sets it growing from size 1 to `grow` over `life`. Callers that need the
// ring tipped pass `euler`; the end effects leave it as the mesh was made.
GameObject* ringBurst(GameObject* root, const std::string& name, Color c, float inner, float outer, float life,
                      float grow, engine::Vec3 euler = {}) {
  GameObject* ring = Piece(root, name, MeshShapes::Ring(inner, outer), c, {}, euler);
  Motion(ring, life, 1.0f, grow, 1.0f, 0.0f);
  return ring;
}

// Pieces rising and turning as they fade: coins, gems, stars.
void risers(GameObject* root, engine::MeshPtr mesh, Color c, int count, float speed, float life) {
  for (int i = 0; i < count; ++i) {
    // With a count of 4 the angles are 0, a quarter, a half and three quarters of a turn; dividing
    // by count rather than count - 1 keeps the last piece off the first.
    const float a = float(i) / float(count) * kTau;
    GameObject* g = Piece(root, "riser" + std::to_string(i), mesh, c, {std::cos(a) * 0.4f, 0.3f, std::sin(a) * 0.4f});
    EffectMotion* m = Motion(g, life, 1.0f, 0.6f, 1.0f, 0.0f);
    // The sideways part points the same way as the starting offset, so the pieces spread outwards
    // as they climb instead of crossing the middle.
    m->velocity = {std::cos(a) * 1.5f, speed, std::sin(a) * 1.5f};
    m->spin = {0, 360, 0};
  }
}

// ---------------------------------------------------------------- pick-ups and power-ups

GameObject* boost() {
  bool fresh = false;
  GameObject* root = Template("scene/boost", fresh);
  // A root that was built before comes back with its pieces already on it; going on would add them
  // a second time. The other template builders start the same way.
  if (!fresh) return root;
  // Speed lines: rings shooting down past the ball, and a blast of orange.
  for (int i = 0; i < 3; ++i) {
    // The rings start at heights 0, 1.5 and 3, and since they share one velocity they stay 1.5
    // apart as they drop.
    GameObject* r = Piece(root, "line" + std::to_string(i), MeshShapes::Ring(0.9f, 1.15f), Color{1, 0.6f, 0.15f, 0.8f},
                          {0, 1.5f * float(i), 0});
    EffectMotion* m = Motion(r, 0.5f, 1.0f, 1.8f, 1.0f, 0.0f);
    m->velocity = {0, -14.0f, 0};
  }
  Sparks(root, "blast", {1, 0.55f, 0.1f, 1}, 30, 11.0f, 0.45f, 0.6f);
  Sparks(root, "core", {1, 0.95f, 0.6f, 1}, 14, 6.0f, 0.35f, 0.4f);
  return root;
}

GameObject* flash() {
  bool fresh = false;
  GameObject* root = Template("scene/flash", fresh);
  if (!fresh) return root;
  // Coarser than the default sphere (10 by 14 instead of 16 by 24), and translucent so that what
  // is behind it still shows.
  GameObject* glow = Piece(root, "glow", MeshShapes::Sphere(1.2f, 10, 14), Color{0.7f, 0.85f, 1.0f, 0.6f});
  Motion(glow, 0.45f, 1.0f, 4.0f, 1.0f, 0.0f);
  ringBurst(root, "ring", {1, 1, 1, 0.9f}, 1.0f, 1.3f, 0.5f, 4.0f, {90, 0, 0});
  Sparks(root, "sparks", {0.6f, 0.85f, 1.0f, 1}, 30, 12.0f, 0.35f, 0.5f);
  return root;
}

GameObject* coin() {
  bool fresh = false;
  GameObject* root = Template("scene/coin", fresh);
  if (!fresh) return root;
  // The cylinder is made along y, so a quarter turn about x lays its axis along z and shows the
  // round face instead of the rim.
  GameObject* c =
      Piece(root, "coin", MeshShapes::Cylinder(0.45f, 0.1f, 16), Color{1, 0.8f, 0.2f, 1}, {0, 0.5f, 0}, {90, 0, 0});
  EffectMotion* m = Motion(c, 0.7f, 1.0f, 0.7f, 1.0f, 0.0f);
  m->velocity = {0, 5.0f, 0};
  m->spin = {0, 0, 540};
  Sparks(root, "glint", {1, 0.9f, 0.4f, 1}, 12, 5.0f, 0.3f, 0.45f);
  return root;
}

GameObject* diamond() {
  bool fresh = false;
  GameObject* root = Template("scene/diamond", fresh);
  if (!fresh) return root;
  GameObject* gem = Piece(root, "gem", MeshShapes::Gem(0.4f), Color{0.4f, 0.9f, 1.0f, 1}, {0, 0.5f, 0});
  EffectMotion* m = Motion(gem, 0.8f, 1.0f, 0.6f, 1.0f, 0.0f);
  m->velocity = {0, 4.5f, 0};
  m->spin = {0, 360, 0};
  Sparks(root, "glint", {0.6f, 1.0f, 1.0f, 1}, 14, 6.0f, 0.3f, 0.5f);
  return root;
}

GameObject* crown() {
  bool fresh = false;
  GameObject* root = Template("scene/crown", fresh);
  if (!fresh) return root;
  // The star mesh already stands in the xy plane, so unlike the coin it needs no turn to face
  // along z.
  GameObject* star = Piece(root, "star", MeshShapes::Star(0.55f, 0.24f, 0.15f), Color{1, 0.85f, 0.2f, 1}, {0, 0.5f, 0});
  // The crown's star swells to 1.4 as it goes, where the coin and the gem shrink.
  EffectMotion* m = Motion(star, 0.9f, 1.0f, 1.4f, 1.0f, 0.0f);
  m->velocity = {0, 4.0f, 0};
  m->spin = {0, 300, 0};
  ringBurst(root, "ring", {1, 0.85f, 0.3f, 0.8f}, 0.7f, 0.95f, 0.6f, 3.0f, {90, 0, 0});
  Sparks(root, "glint", {1, 0.9f, 0.3f, 1}, 18, 7.0f, 0.35f, 0.6f);
  return root;
}

// ---------------------------------------------------------------- by level kind

// Where a run ends: dust on a normal level, a red blast on a challenge, coins on a reward level.
GameObject* endEffect(int kind) {
  bool fresh = false;
  // The kind is part of the name, such as "scene/end1", so each kind gets a template of its own;
  // one shared name would hand every kind the first one built.
  GameObject* root = Template("scene/end" + std::to_string(kind), fresh);
  if (!fresh) return root;
  // Used by the challenge and reward branches; the normal level's dust and ring have their own
  // greys.
  const Color c = kKindColour[kind];
  if (kind == 0) {
    Sparks(root, "dust", {0.55f, 0.55f, 0.6f, 0.8f}, 34, 7.0f, 0.8f, 1.0f);
    ringBurst(root, "ring", {0.85f, 0.85f, 0.9f, 0.7f}, 0.8f, 1.2f, 0.7f, 3.5f);
  } else if (kind == 1) {
    GameObject* blast = Piece(root, "blast", MeshShapes::Sphere(1.0f, 10, 14), Color{1, 0.4f, 0.1f, 0.7f});
    Motion(blast, 0.4f, 1.0f, 4.5f, 1.0f, 0.0f);
    ringBurst(root, "ring", {1, 0.3f, 0.1f, 0.9f}, 1.0f, 1.4f, 0.6f, 5.0f);
    Sparks(root, "embers", c, 40, 13.0f, 0.4f, 0.9f);
    Sparks(root, "smoke", {0.2f, 0.15f, 0.15f, 0.8f}, 20, 5.0f, 0.9f, 1.1f);
  } else {
    for (int i = 0; i < 10; ++i) {
      const float a = float(i) / 10.0f * kTau;
      GameObject* g = Piece(root, "coin" + std::to_string(i), MeshShapes::Cylinder(0.3f, 0.07f, 12), c, {}, {90, 0, 0});
      EffectMotion* m = Motion(g, 1.2f, 1.0f, 0.8f);
      // The coins leave 36 degrees apart, in an oval twice as wide in x as in z. The upward speed
      // cycles through 10, 12 and 14, so coin 4 gets 12 and neighbours don't climb in step.
      m->velocity = {std::cos(a) * 4.0f, 10.0f + float(i % 3) * 2.0f, std::sin(a) * 2.0f};
      m->gravity = 22.0f;
      m->spin = {0, 0, 500};
    }
    Sparks(root, "glitter", {1, 0.95f, 0.6f, 1}, 30, 10.0f, 0.35f, 0.8f);
  }
  return root;
}

// Now and then at a bounce: bubbles on a normal level, embers on a challenge, glints on a reward level.
GameObject* randomEffect(int kind) {
  bool fresh = false;
  GameObject* root = Template("scene/random" + std::to_string(kind), fresh);
  if (!fresh) return root;
  const Color c = kKindColour[kind];
  // Only the risers differ by kind; the sparks after the branches are shared and take the kind's
  // colour.
  if (kind == 0)
    risers(root, MeshShapes::Sphere(0.2f, 6, 8), {0.8f, 0.9f, 1.0f, 0.5f}, 4, 3.0f, 1.2f);
  else if (kind == 1)
    risers(root, MeshShapes::Cone(0.12f, 0.35f, 5), c, 5, 4.0f, 0.9f);
  else
    risers(root, MeshShapes::Star(0.2f, 0.09f, 0.05f), c, 4, 3.5f, 1.0f);
  Sparks(root, "sparks", c, 8, 3.0f, 0.25f, 0.6f);
  return root;
}

// In front of the tower, near the camera: drifting motes, and on the special kinds a few
// small pieces at the screen's edges, clear of the middle where the ball falls.
GameObject* front(int kind, GameObject* parent) {
  // Made directly in the world under the given parent, not through Template, so every call makes a
  // new object.
  GameObject* root = engine::World::Current().Create("front" + std::to_string(kind), parent);
  root->SetLocalPosition({0, 0, 18});
  const Color c = kKindColour[kind];
  Sparks(root, "motes", {c.r, c.g, c.b, 0.6f}, 28, 30.0f, kind == 1 ? 0.3f : 0.22f, 4.0f, true);
  if (kind != 0) {
    // Paired by index with `ys`: the pieces sit at (-8.6, 8.5), (8.4, 5.5), (-8, -7.5) and (8.8,
    // -9), two on each side.
    const float xs[] = {-8.6f, 8.4f, -8.0f, 8.8f};
    const float ys[] = {8.5f, 5.5f, -7.5f, -9.0f};
    for (int i = 0; i < 4; ++i) {
      engine::MeshPtr mesh = kind == 1 ? MeshShapes::Cone(0.22f, 0.7f, 6) : MeshShapes::Star(0.45f, 0.2f, 0.08f);
      GameObject* g = Piece(root, "drift" + std::to_string(i), mesh, Color{c.r, c.g, c.b, 0.7f}, {xs[i], ys[i], 0});
      // Start and end size are both 1, so the change in size comes from the pulse set below.
      EffectMotion* m = Motion(g, 0, 1, 1);
      m->pulse = 0.15f;
      // Rates of 0.5, 0.7, 0.9 and 1.1 keep the four pieces from pulsing in unison.
      m->pulseRate = 0.5f + 0.2f * float(i);
      m->spin = {0, 50.0f + 15.0f * float(i), kind == 1 ? 0.0f : 20.0f};
    }
  }
  // Left inactive, as is the back scenery, so building all the kinds shows none of them.
  root->SetActive(false);
  return root;
}

// Behind the tower: soft circles, a red glow with rays, or a golden sunburst.
GameObject* back(int kind, GameObject* parent) {
  GameObject* root = engine::World::Current().Create("back" + std::to_string(kind), parent);
  // Much farther along z than the front scenery's 18, which puts the tower between the two.
  root->SetLocalPosition({0, 0, 95});
  const Color c = kKindColour[kind];
  if (kind == 0) {
    // The centres run from x = -20 to 20 in steps of 10, with radii 6, 9, 12, 6, 9; the sine
    // scatters the heights, about 0, 9.9, -2.6, -9.3 and 4.9. The turn of -90 about x makes the
    // flat discs face -z.
    for (int i = 0; i < 5; ++i)
      Piece(root, "circle" + std::to_string(i), MeshShapes::Disc(6.0f + 3.0f * float(i % 3), 32),
            Color{c.r, c.g, c.b, 0.08f}, {-20.0f + 10.0f * float(i), 10.0f * std::sin(float(i) * 1.7f), 0},
            {-90, 0, 0});
  } else {
    GameObject* rays = engine::World::Current().Create("rays", root);
    // The spin sits on the rays' common parent, so they turn as one wheel while the glow stays
    // still; the challenge's wheel turns the opposite way to the reward's.
    Motion(rays, 0, 1, 1)->spin = {0, 0, kind == 1 ? -6.0f : 8.0f};
    // Each box is given by half sizes, so it is 90 long and reaches out on both sides of the
    // centre. Twelve of them at 15 degree steps therefore cover the full circle and look like 24
    // rays.
    for (int i = 0; i < 12; ++i)
      Piece(rays, "ray" + std::to_string(i), MeshShapes::Box({2.2f, 45.0f, 0.1f}), Color{c.r, c.g, c.b, 0.12f}, {},
            {0, 0, float(i) * 15.0f});
    // Set one unit nearer than the rays, clear of their 0.1 half thickness, so the disc lies in
    // front of where they cross.
    Piece(root, "glow", MeshShapes::Disc(14.0f, 32), Color{c.r, c.g, c.b, 0.15f}, {0, 0, -1}, {-90, 0, 0});
  }
  root->SetActive(false);
  return root;
}
}  // namespace

void BuildBallEffects(BallController& m) {
  // Position matters: slot 0 is deliberately empty and the effects take slots 1 to 5, so
  // reordering the list changes which effect an index gives.
  m.sceneEffects = {nullptr, boost(), flash(), coin(), diamond(), crown()};
  m.endSceneEffects.clear();
  m.randomSceneEffects.clear();
  // Pushing in kind order onto cleared lists makes each index equal its level kind; without the
  // clearing, a second call would append duplicates.
  for (int k = 0; k < kKinds; ++k) {
    m.endSceneEffects.push_back(endEffect(k));
    m.randomSceneEffects.push_back(randomEffect(k));
  }
}

void BuildLevelScenery(BallController& m, GameObject* camera) {
  // The holder hangs under the camera, so both layers keep their place in the view as it moves.
  GameObject* holder = engine::World::Current().Create("levelScenery", camera);
  m.frontSceneEffects.clear();
  m.backSceneEffects.clear();
  for (int k = 0; k < kKinds; ++k) {
    m.frontSceneEffects.push_back(front(k, holder));
    m.backSceneEffects.push_back(back(k, holder));
  }
}

}  // namespace GameScene
