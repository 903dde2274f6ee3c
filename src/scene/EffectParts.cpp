/*
 * Makes the objects that effects are put together from. A caller asks Template for a root, fills
 * it with Piece and Sparks children while it is fresh, and gives moving parts a Motion. Children
 * are created in their parent's world, so what is built under a template stays with the templates.
 */
#include "scene/EffectParts.h"

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>

#include "ball/EffectMotion.h"
#include "platform/Effects.h"
#include "platform/World.h"
#include "scene/SceneCache.h"
#include "scene/SkinLooks.h"

namespace EffectParts {

// The object's slot lives in the scene cache under its name. `fresh` is true for a single call, so
// that caller has to add the content: the next one gets the same object with `fresh` false, filled
// or not.
GameObject* Template(const std::string& name, bool& fresh) {
  engine::ObjectRef& slot = SceneCache::Current().effectParts[name];
  fresh = false;
  if (GameObject* g = slot.get()) return g;
  GameObject* g = engine::World::Templates().Create(name);
  slot = g;
  fresh = true;
  return g;
}

GameObject* Piece(GameObject* parent, const std::string& name, engine::MeshPtr mesh, engine::MaterialPtr material,
                  Vec3 at, Vec3 euler, Vec3 scale) {
  // A piece without a parent, or whose parent has no world, goes to the current world.
  engine::World& w = parent && parent->world() ? *parent->world() : engine::World::Current();
  GameObject* g = w.Create(name, parent);
  g->SetLocalPosition(at);
  g->SetLocalEulerAngles(euler);
  g->SetLocalScale(scale);
  g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return g;
}

GameObject* Piece(GameObject* parent, const std::string& name, engine::MeshPtr mesh, Color color, Vec3 at, Vec3 euler,
                  Vec3 scale) {
  // One material a colour, told apart to a thousandth of a channel.
  std::string key = "fx";
  // Orange {1, 0.5, 0, 1} becomes "fx 1000 500 0 1000". to_chars writes no closing zero, so the
  // text is taken up to r.ptr.
  char buf[16];
  for (float c : {color.r, color.g, color.b, color.a}) {
    key += ' ';
    const auto r = std::to_chars(buf, buf + sizeof buf, long(std::lround(c * 1000.0f)));
    key.append(buf, r.ptr);
  }
  return Piece(parent, name, std::move(mesh), SkinLooks::Plain(key, color), at, euler, scale);
}

engine::ParticleSystem* Sparks(GameObject* parent, const std::string& name, Color color, int burst, float speed,
                               float size, float seconds, bool loop) {
  engine::World& w = parent && parent->world() ? *parent->world() : engine::World::Current();
  GameObject* g = w.Create(name, parent);
  auto* p = g->AddComponent<engine::ParticleSystem>();
  p->startColor = color;
  p->burst = burst;
  p->startSpeed = speed;
  p->startSize = size;
  p->duration = seconds;
  p->loop = loop;
  p->playOnAwake = true;
  return p;
}

// Adds the component and sets its range; the returned pointer lets the caller adjust it further.
EffectMotion* Motion(GameObject* g, float life, float scale0, float scale1, float alpha0, float alpha1) {
  auto* m = g->AddComponent<EffectMotion>();
  m->life = life;
  m->startScale = scale0;
  m->endScale = scale1;
  m->startAlpha = alpha0;
  m->endAlpha = alpha1;
  return m;
}

}  // namespace EffectParts
