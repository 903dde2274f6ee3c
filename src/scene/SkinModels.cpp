// The ball's twenty skin models, each its painted sphere with the shape that sets it apart,
// and the bat the vampire skin turns into.
#include <cmath>
#include <string>

#include "ball/BallController.h"
#include "ball/BatWings.h"
#include "ball/EffectMotion.h"
#include "ball/SkinModelEffects.h"
#include "ball/SkinModelList.h"
#include "common/SceneNames.h"
#include "platform/Effects.h"
#include "platform/World.h"
#include "scene/EffectParts.h"
#include "scene/MeshShapes.h"
#include "scene/SkinEffects.h"
#include "scene/SkinLooks.h"
#include "scene/SkinsScene.h"

namespace GameScene {
namespace {
using EffectParts::Motion;
using EffectParts::Piece;
using engine::Color;
using engine::GameObject;
using engine::Vec3;
using SkinLooks::Accent;
using SkinLooks::Look;

constexpr float kRadius = 0.9f;  // the ball's, so every model fills its collider
constexpr float kTau = 6.2831853f;

// Makes an object with a place and a turn but no mesh of its own. It serves as a pivot: pieces
// parented to it are placed from its origin, so moving, tilting or spinning it carries them all
// together. With the defaults it sits on its parent's origin, unturned.
GameObject* holder(const char* name, GameObject* parent, Vec3 at = {}, Vec3 euler = {}) {
  GameObject* g = engine::World::Current().Create(name, parent);
  g->SetLocalPosition(at);
  g->SetLocalEulerAngles(euler);
  return g;
}

// The shape on top of (or around) the painted ball. The camera looks along +z, so the side
// facing the player is -z.
void accent(const Look& look, GameObject* m) {
  // The second tone for stems, brims and bolt heads: the detail colour at 70% brightness with its
  // alpha kept, so a see-through detail stays equally see-through here.
  const Color d = look.detail, dark{d.r * 0.7f, d.g * 0.7f, d.b * 0.7f, d.a};
  // Height of the ball's highest point in the model's own space. Offsets from it are in the same
  // units as kRadius, so top - 0.15 sinks a base into the ball and top + 0.45 floats clear of it.
  const float top = kRadius;
  switch (look.shape) {
    case Accent::None:
    case Accent::Facets:
      break;
    case Accent::Bubble: {
      GameObject* b = Piece(m, "bubble", MeshShapes::Sphere(0.38f, 10, 14), d, {0.72f, 0.45f, -0.35f});
      Motion(b, 0, 1, 1)->pulse = 0.12f;
      break;
    }
    case Accent::Leaf:
      Piece(m, "stem", MeshShapes::Cylinder(0.05f, 0.4f, 6), dark, {0, top + 0.1f, 0});
      Piece(m, "leaf", MeshShapes::Leaf(0.75f, 0.4f), d, {0.05f, top + 0.2f, -0.05f}, {0, 0, -45});
      break;
    case Accent::Flames:
      // Three flames named flame0 to flame2, the middle one taller. The tilt is -i * 18 degrees
      // about z, so the left flame (i = -1) gets +18 and the right one -18, and both lean away
      // from the middle. Their pulse rates are 3, 4 and 5, which keeps them from flickering in
      // step.
      for (int i = -1; i <= 1; ++i) {
        const float h = i == 0 ? 0.8f : 0.55f;
        GameObject* f = Piece(m, "flame" + std::to_string(i + 1), MeshShapes::Cone(0.22f, h, 8), d,
                              {float(i) * 0.38f, top - 0.15f, 0}, {0, 0, float(-i) * 18.0f});
        EffectMotion* flicker = Motion(f, 0, 1, 1);
        flicker->pulse = 0.15f;
        flicker->pulseRate = 3.0f + float(i + 1);
        Piece(f, "core", MeshShapes::Cone(0.11f, h * 0.6f, 6), Color{1, 0.95f, 0.5f, 1}, {0, 0.02f, -0.05f});
      }
      break;
    case Accent::Helmet: {
      // The dome's radius of 0.96 is larger than the ball's 0.9, so the cap stays outside the
      // painted surface instead of cutting into it.
      Piece(m, "cap", MeshShapes::Dome(0.96f), d, {0, 0.22f, 0});
      Piece(m, "brim", MeshShapes::Cylinder(1.0f, 0.07f, 24), dark, {0, 0.22f, 0});
      // Turned -60 degrees about x, the cylinder's flat end tips towards -z, where the player is.
      // The glass is a child of the lamp and lies along its axis, so it follows that tilt without
      // an angle of its own.
      GameObject* lamp = Piece(m, "lamp", MeshShapes::Cylinder(0.2f, 0.14f, 12), Color{0.3f, 0.3f, 0.32f, 1},
                               {0, 0.72f, -0.62f}, {-60, 0, 0});
      Piece(lamp, "glass", MeshShapes::Disc(0.16f, 12), Color{1, 1, 0.8f, 1}, {0, 0.075f, 0});
      break;
    }
    case Accent::Rays: {
      // The spin is on the holder, so all eight rays wheel round the ball as one and keep their
      // spacing.
      GameObject* rays = holder("rays", m);
      Motion(rays, 0, 1, 1)->spin = {0, 0, 25};
      for (int i = 0; i < 8; ++i) {
        // A cone points along +y, so its turn is the ray's angle less 90 degrees. For i = 0 the
        // ray sits at the right and is turned -90 to point right; for i = 2 the angle is 90, the
        // turn is 0 and it points straight up.
        const float a = float(i) / 8.0f * kTau, deg = a * 57.29578f;
        Piece(rays, "ray" + std::to_string(i), MeshShapes::Cone(0.16f, 0.45f, 6), d,
              {std::cos(a) * 0.95f, std::sin(a) * 0.95f, 0}, {0, 0, deg - 90.0f});
      }
      break;
    }
    case Accent::Bolts:
      for (float s : {-1.0f, 1.0f}) {
        // Both bolts are turned 90 degrees about z, which sends their own +y to the model's -x.
        // The head's offset therefore carries the opposite sign of s: on the left it is +0.27 and
        // on the right -0.27, and both end up on the outer end.
        GameObject* bolt = Piece(m, s < 0 ? "boltL" : "boltR", MeshShapes::Cylinder(0.09f, 0.5f, 8), d,
                                 {s * 0.95f, -0.12f, 0}, {0, 0, 90});
        Piece(bolt, "head", MeshShapes::Cylinder(0.16f, 0.1f, 8), dark, {0, s * -0.27f, 0});
      }
      break;
    case Accent::BatEars:
      for (float s : {-1.0f, 1.0f}) {
        // s is -1 for the left side and 1 for the right. Negating it in the tilt makes each ear
        // lean outwards; the fangs below are turned by 180 degrees so that their points hang down.
        Piece(m, s < 0 ? "earL" : "earR", MeshShapes::Cone(0.26f, 0.62f, 8), d, {s * 0.42f, 0.62f, 0}, {0, 0, -s * 22});
        Piece(m, s < 0 ? "fangL" : "fangR", MeshShapes::Cone(0.06f, 0.2f, 6), Color{1, 1, 1, 1},
              {s * 0.18f, -0.28f, -0.86f}, {0, 0, 180});
      }
      break;
    case Accent::Spikes:
      for (int i = -1; i <= 1; ++i)
        Piece(m, "spike" + std::to_string(i + 1), MeshShapes::Cone(0.2f, i == 0 ? 0.85f : 0.6f, 6), d,
              {float(i) * 0.4f, top - 0.2f, 0.05f * float(i)}, {0, 0, float(-i) * 22.0f});
      break;
    case Accent::Crown: {
      GameObject* crown = holder("crown", m, {0, top - 0.05f, 0});
      Piece(crown, "band", MeshShapes::Cylinder(0.5f, 0.2f, 20), d);
      for (int i = 0; i < 6; ++i) {
        // Six points stand 60 degrees apart at radius 0.44, a little inside the band's 0.5, so
        // their bases rest on it. The jewel sits at z = -0.5, on the rim that faces the player.
        const float a = float(i) / 6.0f * kTau;
        Piece(crown, "point" + std::to_string(i), MeshShapes::Cone(0.11f, 0.32f, 6), d,
              {std::cos(a) * 0.44f, 0.1f, std::sin(a) * 0.44f});
      }
      Piece(crown, "jewel", MeshShapes::Sphere(0.08f, 6, 8), Color{0.9f, 0.15f, 0.25f, 1}, {0, 0, -0.5f});
      break;
    }
    case Accent::Drill: {
      // The half turn about x points the cone downwards. The spin is about y, the cone's own axis,
      // so the bit turns in place without wobbling.
      GameObject* bit = Piece(m, "bit", MeshShapes::Cone(0.55f, 1.1f, 10), d, {0, -0.6f, 0}, {180, 0, 0});
      Motion(bit, 0, 1, 1)->spin = {0, 540, 0};
      break;
    }
    case Accent::Clover: {
      Piece(m, "stem", MeshShapes::Cylinder(0.05f, 0.4f, 6), dark, {0.05f, top + 0.12f, 0}, {0, 0, -15});
      GameObject* leaves = holder("clover", m, {0.12f, top + 0.42f, 0});
      Motion(leaves, 0, 1, 1)->spin = {0, 60, 0};
      for (int i = 0; i < 4; ++i) {
        // Each leaf is a ball flattened to 0.35 in depth, set out from the centre by its own
        // radius of 0.17, so all four meet in the middle. Spinning the holder about y shows the
        // clover from its face and its edge in turn.
        const float a = float(i) / 4.0f * kTau;
        Piece(leaves, "leaf" + std::to_string(i), MeshShapes::Sphere(0.17f, 6, 10), d,
              {std::cos(a) * 0.17f, std::sin(a) * 0.17f, 0}, {}, {1, 1, 0.35f});
      }
      break;
    }
    case Accent::SaturnRing: {
      // The tilt has an object to itself and the spin goes on the ring below it. The ring then
      // turns about its own axis while its slant stays fixed. Its inner radius of 1.2 leaves a gap
      // round the 0.9 ball.
      GameObject* tilt = holder("tilt", m, {}, {-18, 0, 16});
      GameObject* ring = Piece(tilt, "ring", MeshShapes::Ring(1.2f, 1.6f, 48), d);
      Motion(ring, 0, 1, 1)->spin = {0, 40, 0};
      break;
    }
    case Accent::PandaEars:
      for (float s : {-1.0f, 1.0f})
        Piece(m, s < 0 ? "earL" : "earR", MeshShapes::Sphere(0.3f, 8, 12), d, {s * 0.56f, 0.68f, 0.1f});
      break;
    case Accent::Horns:
      for (float s : {-1.0f, 1.0f}) {
        // The horn's tip is a child placed near the cone's point, 0.62 up a height of 0.65, so it
        // follows the outward lean. It takes the trail colour rather than the detail colour.
        GameObject* horn = Piece(m, s < 0 ? "hornL" : "hornR", MeshShapes::Cone(0.18f, 0.65f, 8), d,
                                 {s * 0.48f, 0.62f, 0}, {0, 0, -s * 35});
        Piece(horn, "tip", MeshShapes::Sphere(0.07f, 6, 8), look.trail, {0, 0.62f, 0});
      }
      break;
    case Accent::Halo: {
      GameObject* halo = Piece(m, "halo", MeshShapes::Torus(0.55f, 0.07f, 28, 6), d, {0, top + 0.45f, 0}, {15, 0, 0});
      EffectMotion* bob = Motion(halo, 0, 1, 1);
      bob->pulse = 0.06f;
      bob->pulseRate = 1.2f;
      break;
    }
    case Accent::Headband:
      Piece(m, "band", MeshShapes::Torus(0.9f, 0.08f, 32, 6), d, {0, 0.15f, 0});
      for (float s : {0.0f, 1.0f})
        Piece(m, "tail" + std::to_string(int(s)), MeshShapes::Box({0.32f, 0.06f, 0.02f}), d,
              {1.05f, 0.1f - 0.15f * s, 0.35f}, {0, -30, -20 - 25 * s});
      break;
    case Accent::Star: {
      GameObject* star = Piece(m, "star", MeshShapes::Star(0.42f, 0.19f, 0.14f), d, {0, top + 0.38f, 0});
      Motion(star, 0, 1, 1)->spin = {0, 90, 0};
      break;
    }
    case Accent::Question: {
      GameObject* box = Piece(m, "box", MeshShapes::Box({0.2f, 0.2f, 0.2f}), d, {0, top + 0.4f, 0}, {20, 0, 20});
      Motion(box, 0, 1, 1)->spin = {0, 90, 0};
      break;
    }
  }
}

GameObject* model(int id, GameObject* list) {
  // For a faceted look the mesh itself is the whole difference, as accent() adds no pieces for it.
  // Every other look shares the plain sphere, and its shape comes from the children that accent()
  // hangs on the model.
  const Look& look = SkinLooks::Get(id);
  GameObject* m = engine::World::Current().Create("skin" + std::to_string(id), list);
  m->AddComponent<engine::MeshFilter>()->sharedMesh =
      look.shape == Accent::Facets ? MeshShapes::Gem(kRadius * 1.05f) : MeshShapes::Sphere(kRadius, 16, 24);
  m->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(SkinLooks::Material(id));
  accent(look, m);
  return m;
}

// The bat: a small dark body with ears, red eyes and beating wings.
GameObject* bat(GameObject* list) {
  const Color fur{0.22f, 0.16f, 0.28f, 1}, wing{0.32f, 0.22f, 0.38f, 1};
  GameObject* b = engine::World::Current().Create("Batman", list);
  b->AddComponent<engine::MeshFilter>()->sharedMesh = MeshShapes::Sphere(0.68f, 12, 18);
  b->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(SkinLooks::Plain("bat fur", fur, true));
  for (float s : {-1.0f, 1.0f}) {
    Piece(b, s < 0 ? "earL" : "earR", MeshShapes::Cone(0.2f, 0.5f, 8), fur, {s * 0.32f, 0.5f, 0}, {0, 0, -s * 18});
    Piece(b, s < 0 ? "eyeL" : "eyeR", MeshShapes::Sphere(0.1f, 6, 8), Color{1, 0.15f, 0.15f, 1},
          {s * 0.22f, 0.15f, -0.6f});
    Piece(b, s < 0 ? "fangL" : "fangR", MeshShapes::Cone(0.05f, 0.16f, 6), Color{1, 1, 1, 1}, {s * 0.1f, -0.2f, -0.62f},
          {0, 0, 180});
  }
  // BatWings is given the two shoulders, not the membranes. A wing hangs from its shoulder's
  // origin, so turning the shoulder swings the whole wing from its root.
  auto* wings = b->AddComponent<BatWings>();
  for (float s : {-1.0f, 1.0f}) {
    GameObject* shoulder = holder(s < 0 ? "wingL" : "wingR", b, {s * 0.5f, 0.1f, 0.05f});
    // Each wing reaches out from its shoulder; the right one is the left one turned round.
    Piece(shoulder, "membrane", MeshShapes::Wing(1.7f, 1.1f), wing, {}, {}, {-1, 1, 1});
    (s < 0 ? wings->left : wings->right) = shoulder;
  }
  // Built switched off, as the bat is worn only while it takes the ball's place.
  b->SetActive(false);
  return b;
}

engine::Animator* animatorOf(GameObject* m) {
  auto* a = m->AddComponent<engine::Animator>();
  a->stateLengths = {{"stand", 1.0f}, {"dash", 0.4f}, {"die", 0.6f}, {"lava", 0.8f}};
  a->defaultState = "stand";
  return a;
}
}  // namespace

// The ball needs its final scale before this runs, because the inverse is worked out once from its
// x alone. That presumes a ball scaled equally on all axes; a scale of 0 falls back to 1 rather
// than dividing by it.
void BuildSkinModels(GameObject* ball, BallController& ballController) {
  engine::World& w = engine::World::Current();
  // Models and effects are made in world units: they undo the ball's own scale.
  const float inv = ball->localScale().x != 0 ? 1.0f / ball->localScale().x : 1.0f;
  GameObject* list = w.Create(ObjectName::kSkinModels, ball);
  // With a ball scaled to 0.5 the inverse is 2, and 0.5 * 2 brings the models back to 1, so
  // kRadius holds in world units.
  list->SetLocalScale({inv, inv, inv});
  auto* info = list->AddComponent<SkinModelList>();
  // Effects hang beside the models, not below them, so switching a model off does not switch off
  // the parent of its effects.
  GameObject* effects = w.Create("SkinEffects", ball);
  effects->SetLocalScale({inv, inv, inv});
  // A model with its own effects; the first now, the others when first worn (a session wears
  // few of them, and every reload would make all twenty again).
  engine::ObjectRef listRef = list, effectsRef = effects;
  // This outlives the function, since the list keeps it as Build and calls it later. It therefore
  // holds object references and looks them up on each call, giving null when either parent is
  // gone.
  auto make = [listRef, effectsRef](int id) -> GameObject* {
    GameObject* into = listRef.get();
    GameObject* effectsInto = effectsRef.get();
    if (!into || !effectsInto) return nullptr;
    GameObject* m = model(id, into);
    GameObject* own = engine::World::Current().Create("skin" + std::to_string(id), effectsInto);
    const SkinEffects::Set set = SkinEffects::For(id, own);
    auto* e = m->AddComponent<SkinModelEffects>();
    e->smallBurst = set.smallBurst;
    e->largeBurst = set.largeBurst;
    e->feverTrail = set.feverTrail;
    e->superTrail = set.superTrail;
    e->splashMark = set.splashMark;
    e->endEffect = set.endEffect;
    e->reviveShield = set.reviveShield;
    e->winEffect = set.winEffect;
    e->glassBreak = set.glassBreak;
    e->animator = animatorOf(m);
    // The first model stands in until the list's first frame puts the worn one on.
    m->SetActive(id == 0);
    return m;
  };
  // The slots and Build must both be in place before Model(0) is asked for below, as that call is
  // what makes the first skin.
  info->models.resize(size_t(SkinLooks::kCount));
  info->Build = make;
  if (GameObject* first = info->Model(0))
    if (auto* e = first->GetComponent<SkinModelEffects>()) ballController.skinEffectList = e->Slots();
  // The bat goes under the list to share its inverse scale, but it stays out of models because it
  // has no skin id.
  info->bat = bat(list);
}

}  // namespace GameScene
