/*
 * Builds a skin's nine effects out of simple meshes, spark emitters and motion components,
 * coloured from its entry in the look table. For fetches the look once and passes it to every
 * builder. The six one-shot effects go through Template, keyed by skin id and effect name, and are
 * filled in only when it reports a fresh root, so later calls get the same objects back. The two
 * trails and the shield bypass that cache: each call makes new ones under the given holder and
 * leaves them inactive.
 */
#include "scene/SkinEffects.h"

#include <cmath>
#include <string>

#include "ball/EffectMotion.h"
#include "platform/Effects.h"
#include "platform/World.h"
#include "scene/EffectParts.h"
#include "scene/MeshShapes.h"
#include "scene/SkinLooks.h"

namespace GameScene::SkinEffects {
namespace {
using namespace EffectParts;
using SkinLooks::Look;
using SkinLooks::Piece;
constexpr float kTau = 6.2831853f;

// Replaces the alpha rather than scaling it, so a caller that wants to keep a colour's own
// translucency multiplies it in. For skin 1, whose detail alpha is 0.55, the second ring of the
// large burst gets 0.8 * 0.55 = 0.44.
Color alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The chunk a skin's bursts throw.
engine::MeshPtr chunk(Piece p) {
  switch (p) {
    case Piece::Ball:
      return MeshShapes::Sphere(0.17f, 6, 8);
    case Piece::Cube:
      return MeshShapes::Box({0.13f, 0.13f, 0.13f});
    case Piece::Star:
      return MeshShapes::Star(0.26f, 0.11f, 0.08f);
    case Piece::Cone:
      return MeshShapes::Cone(0.14f, 0.42f, 6);
    case Piece::Disc:
      return MeshShapes::Cylinder(0.2f, 0.05f, 10);
    case Piece::Shard:
      return MeshShapes::Box({0.05f, 0.22f, 0.12f});
    case Piece::Bubble:
      return MeshShapes::Sphere(0.2f, 6, 8);
    case Piece::Leaf:
      return MeshShapes::Leaf(0.42f, 0.24f);
  }
  // Reached only by a value outside the enum, which then gets the same sphere as Ball.
  return MeshShapes::Sphere(0.17f, 6, 8);
}

// Sparks in the skin's two colours; the rainbow skin throws every colour.
void sparks(GameObject* root, const Look& look, int burst, float speed, float size, float seconds) {
  if (look.pattern == SkinLooks::Pattern::Rainbow) {
    const Color hues[] = {{1, 0.3f, 0.3f}, {1, 0.85f, 0.25f}, {0.3f, 0.9f, 0.4f}, {0.35f, 0.55f, 1}};
    // Integer division, with the 1 added so that a small burst still gives each hue something: a
    // burst of 10 becomes 4 per hue, 16 in all.
    for (int i = 0; i < 4; ++i)
      Sparks(root, "sparks" + std::to_string(i), hues[i], burst / 3 + 1, speed, size, seconds);
    return;
  }
  Sparks(root, "sparks", look.trail, burst, speed, size, seconds);
  // The second emitter is smaller, slower and shorter-lived, and takes about half the count: 10
  // gives 10 + 6. Its alpha is forced to 1, so skins with a translucent detail colour still throw
  // solid sparks.
  Sparks(root, "sparks2", alpha(look.detail, 1), burst / 2 + 1, speed * 0.7f, size * 0.8f, seconds * 0.9f);
}

// Chunks flying out and falling, turning as they go.
void chunks(GameObject* root, const Look& look, int count, float out, float up, float life, uint32_t seed) {
  const float transparent = look.piece == Piece::Bubble ? 0.55f : 1.0f;
  for (int i = 0; i < count; ++i) {
    // Spaces the chunks evenly round the circle and turns the whole set by a fraction of a step
    // taken from the seed. With seed 3 and count 6 the turn is 1.11 steps, so chunk 0 leaves at
    // about 67 degrees. A count of 0 never gets here, so the division is fine.
    const float a = (float(i) + 0.37f * float(seed % 7)) / float(count) * kTau;
    const Color c = i % 2 ? alpha(look.trail, transparent) : alpha(look.detail, transparent * look.detail.a);
    GameObject* g = EffectParts::Piece(root, "chunk" + std::to_string(i), chunk(look.piece), c, {},
                                       {float(i) * 40.0f, float(i) * 70.0f, 0});
    EffectMotion* m = Motion(g, life, 1.0f, 0.35f);
    // The upward speed varies between 0.7 and 1.0 of `up` in a repeatable way, without random
    // numbers. With up = 8 and seed 3, chunk 0 gets 0.925 * 8 = 7.4 and chunk 1 gets 5.6.
    m->velocity = {std::cos(a) * out, up * (0.7f + 0.3f * float((i * 7 + int(seed)) % 5) / 4.0f), std::sin(a) * out};
    m->gravity = look.piece == Piece::Bubble ? -4.0f : 26.0f;  // bubbles rise
    m->spin = {240.0f + 40.0f * float(i), 180.0f, 90.0f};
  }
}

// A flat ring that spreads from under the ball and fades.
void shockRing(GameObject* root, const std::string& name, Color c, float inner, float outer, float y, float life,
               float grow) {
  GameObject* ring = EffectParts::Piece(root, name, MeshShapes::Ring(inner, outer), c, {0, y, 0});
  Motion(ring, life, 1.0f, grow, 1.0f, 0.0f);
}

GameObject* smallBurst(int id, const Look& look) {
  bool fresh = false;
  GameObject* root = Template("skin" + std::to_string(id) + "/littlePot", fresh);
  // A root that is not fresh already has its children; going on would add a second ring and more
  // sparks to the shared template.
  if (!fresh) return root;
  shockRing(root, "ring", alpha(look.trail, 0.85f), 0.55f, 0.8f, -0.85f, 0.35f, 2.4f);
  sparks(root, look, 10, 5.0f, 0.3f, 0.45f);
  return root;
}

GameObject* largeBurst(int id, const Look& look) {
  bool fresh = false;
  GameObject* root = Template("skin" + std::to_string(id) + "/largePot", fresh);
  if (!fresh) return root;
  shockRing(root, "ring", alpha(look.trail, 0.9f), 0.6f, 0.95f, -0.85f, 0.45f, 3.6f);
  // The second ring lies 0.05 above the first so the two flat meshes do not share a plane. It also
  // lasts longer and grows less, which keeps them apart as they spread.
  shockRing(root, "ring2", alpha(look.detail, 0.8f * look.detail.a), 0.75f, 0.9f, -0.8f, 0.6f, 2.6f);
  sparks(root, look, 24, 9.0f, 0.4f, 0.6f);
  chunks(root, look, 6, 5.0f, 8.0f, 0.7f, uint32_t(id));
  return root;
}

GameObject* splashMark(int id, const Look& look) {
  bool fresh = false;
  GameObject* root = Template("skin" + std::to_string(id) + "/GloalColor", fresh);
  if (!fresh) return root;
  // The mark comes at the ball's middle; the blot lies on the ring's top just under it.
  GameObject* blot = EffectParts::Piece(root, "blot", MeshShapes::Splat(1.05f, uint32_t(id) + 1),
                                        alpha(look.trail, 0.9f), {0, -0.96f, 0});
  Motion(blot, 3.0f, 0.85f, 1.0f, 1.0f, 0.0f);
  // Sits 0.01 above the blot, so it draws over it instead of flickering in the same plane, and a
  // little off centre. The different number passed to Splat keeps it from being just a smaller
  // copy of the blot. Both have the same 3 second life, so they go together.
  GameObject* core = EffectParts::Piece(root, "core", MeshShapes::Splat(0.5f, uint32_t(id) + 31),
                                        alpha(look.detail, 0.8f), {0.1f, -0.95f, 0.05f});
  Motion(core, 3.0f, 0.8f, 1.0f, 1.0f, 0.0f);
  return root;
}

GameObject* endEffect(int id, const Look& look) {
  bool fresh = false;
  GameObject* root = Template("skin" + std::to_string(id) + "/EndEffect", fresh);
  if (!fresh) return root;
  Sparks(root, "smoke", {0.35f, 0.35f, 0.4f, 0.8f}, 26, 6.0f, 0.7f, 0.9f);
  shockRing(root, "ring", alpha(look.trail, 0.7f), 0.7f, 1.1f, -0.8f, 0.6f, 3.0f);
  // The shifted seed gives these chunks a different starting turn from those of the same skin's
  // large burst, since id and id + 3 never agree modulo 7.
  chunks(root, look, 5, 4.0f, 6.0f, 0.8f, uint32_t(id) + 3);
  return root;
}

GameObject* finishEffect(int id, const Look& look) {
  bool fresh = false;
  GameObject* root = Template("skin" + std::to_string(id) + "/FinishEffect", fresh);
  if (!fresh) return root;
  sparks(root, look, 44, 14.0f, 0.5f, 1.0f);
  Sparks(root, "white", {1, 1, 1, 1}, 20, 11.0f, 0.35f, 0.9f);
  shockRing(root, "ring", alpha(look.trail, 0.8f), 0.8f, 1.2f, -0.8f, 0.8f, 6.0f);
  // Stars shoot up in the skin's colours and come down.
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) / 8.0f * kTau;
    const Color c = i % 2 ? look.trail : alpha(look.detail, 1);
    GameObject* star = EffectParts::Piece(root, "star" + std::to_string(i), MeshShapes::Star(0.35f, 0.15f, 0.1f), c);
    EffectMotion* m = Motion(star, 1.4f, 1.0f, 0.5f);
    // The stars leave on an ellipse, half as deep in z as it is wide in x, with upward speeds
    // cycling through 11, 12.5 and 14 so they do not rise as one row.
    m->velocity = {std::cos(a) * 4.0f, 11.0f + float(i % 3) * 1.5f, std::sin(a) * 2.0f};
    m->gravity = 16.0f;
    m->spin = {0, 0, 200.0f + 30.0f * float(i)};
  }
  return root;
}

GameObject* boomEffect(int id, const Look& look) {
  bool fresh = false;
  GameObject* root = Template("skin" + std::to_string(id) + "/BoomEffect", fresh);
  if (!fresh) return root;
  Sparks(root, "glitter", {0.9f, 0.97f, 1.0f, 1}, 36, 10.0f, 0.3f, 0.7f);
  sparks(root, look, 10, 6.0f, 0.3f, 0.5f);
  // Glass flies apart in thin panes.
  for (int i = 0; i < 10; ++i) {
    const float a = float(i) / 10.0f * kTau;
    // The panes keep one pale glass colour in every skin; only the sparks above follow the look.
    // Each pane is turned 36 degrees further than the last, the same step as its direction of
    // flight, so ten of them close the circle.
    GameObject* shard = EffectParts::Piece(root, "shard" + std::to_string(i), MeshShapes::Box({0.04f, 0.35f, 0.2f}),
                                           Color{0.8f, 0.95f, 1.0f, 0.75f}, {}, {0, float(i) * 36.0f, 20.0f});
    EffectMotion* m = Motion(shard, 0.9f, 1.0f, 0.6f, 1.0f, 0.2f);
    m->velocity = {std::cos(a) * 7.0f, 5.0f + float(i % 4), std::sin(a) * 7.0f};
    m->gravity = 24.0f;
    m->spin = {300.0f, 120.0f + 20.0f * float(i), 200.0f};
  }
  return root;
}

// The fever trail: a tail of the skin's colour above the falling ball, and sparks.
GameObject* feverTrail(const Look& look, GameObject* holder) {
  GameObject* root = engine::World::Current().Create("littleChongCi", holder);
  GameObject* tail = EffectParts::Piece(root, "tail", MeshShapes::Cone(0.78f, 3.4f, 16), alpha(look.trail, 0.35f));
  // The life is 0 here, where the burst pieces pass a duration in seconds; the trails and the
  // shield all do this, as they stay with the ball and are shown or hidden through their root.
  Motion(tail, 0, 1, 1)->pulse = 0.06f;
  Sparks(root, "sparks", look.trail, 10, 3.0f, 0.3f, 0.5f, true);
  root->SetActive(false);
  return root;
}

// The super trail: longer, brighter, a core of the accent colour.
GameObject* superTrail(const Look& look, GameObject* holder) {
  GameObject* root = engine::World::Current().Create("bigChongCi", holder);
  GameObject* outer = EffectParts::Piece(root, "tail", MeshShapes::Cone(0.95f, 6.0f, 16), alpha(look.trail, 0.42f));
  EffectMotion* m = Motion(outer, 0, 1, 1);
  m->pulse = 0.1f;
  m->pulseRate = 5.0f;
  GameObject* core =
      EffectParts::Piece(root, "core", MeshShapes::Cone(0.55f, 4.2f, 12), Color{1, 1, 1, 0.55f}, {0, 0.1f, 0});
  Motion(core, 0, 1, 1)->pulse = 0.08f;
  Sparks(root, "sparks", alpha(look.detail, 1), 16, 5.0f, 0.35f, 0.45f, true);
  Sparks(root, "embers", look.trail, 10, 2.0f, 0.45f, 0.7f, true);
  // Hidden once complete; whoever holds the returned Set switches the root on, and the children
  // follow it.
  root->SetActive(false);
  return root;
}

// The revive shield: a bubble of the skin's colour with a turning band.
GameObject* shield(const Look& look, GameObject* holder) {
  GameObject* root = engine::World::Current().Create("ReviveEffect", holder);
  GameObject* bubble = EffectParts::Piece(root, "bubble", MeshShapes::Sphere(1.45f, 12, 18), alpha(look.trail, 0.26f));
  EffectMotion* m = Motion(bubble, 0, 1, 1);
  m->pulse = 0.05f;
  m->pulseRate = 1.5f;
  // The tilt has an object of its own so that the band's spin about y happens inside the tilted
  // frame, and the lean is not mixed with the turning angle.
  GameObject* tilt = engine::World::Current().Create("tilt", root);
  tilt->SetLocalEulerAngles({20, 0, 10});
  // With a radius of 1.5 and a tube of 0.06 the band reaches in to 1.44, so it just straddles the
  // bubble's 1.45 surface at rest.
  GameObject* band = EffectParts::Piece(tilt, "band", MeshShapes::Torus(1.5f, 0.06f, 32, 6), Color{1, 1, 1, 0.6f});
  Motion(band, 0, 1, 1)->spin = {0, 120, 0};
  Sparks(root, "glints", alpha(look.detail, 1), 6, 1.5f, 0.3f, 1.2f, true);
  root->SetActive(false);
  return root;
}
}  // namespace

// An id outside the table gets skin 0's look, but its templates are still stored under the id
// passed in, so they are separate objects from skin 0's. Calling this twice with one holder puts a
// second set of trails and shield under it, while the six templates are shared between all the
// Sets for that id, so a change to one shows in each.
Set For(int id, engine::GameObject* holder) {
  const Look& look = SkinLooks::Get(id);
  Set s{};
  s.smallBurst = smallBurst(id, look);
  s.largeBurst = largeBurst(id, look);
  s.splashMark = splashMark(id, look);
  s.endEffect = endEffect(id, look);
  s.winEffect = finishEffect(id, look);
  s.glassBreak = boomEffect(id, look);
  s.feverTrail = feverTrail(look, holder);
  s.superTrail = superTrail(look, holder);
  s.reviveShield = shield(look, holder);
  return s;
}

}  // namespace GameScene::SkinEffects
