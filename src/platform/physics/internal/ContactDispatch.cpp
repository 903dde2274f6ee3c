/*
 * Reports contacts that began to the components on both sides, and drops the pairs of colliders
 * that leave. Dispatch drains the events Touch queued, telling first the side that moved and then
 * the other, which gets a mirrored collision. A forgotten pair counts as new when it is touched
 * again.
 */
#include "platform/physics/internal/ContactDispatch.h"

#include "platform/GameObject.h"

namespace engine::physics {
namespace {

template <class F>
void SendTo(GameObject* o, F&& f) {
  if (!o) return;
  const auto& comps = o->components();
  for (size_t i = 0; i < comps.size(); ++i) {  // a handler may add components
    Component* c = comps[i].get();
    if (!c->destroyed() && c->enabled() && o->activeInHierarchy()) f(c);
  }
}

// To the collider's object, and to its body's object when that is another one.
template <class F>
void SendSide(Collider* c, Rigidbody* body, F&& f) {
  GameObject* o = c->gameObject();
  SendTo(o, f);
  if (body && body->gameObject() != o) SendTo(body->gameObject(), f);
}

}  // namespace

void ContactDispatch::Forget(std::vector<uint64_t>& ids) {
  if (pairs_.empty()) return;
  std::sort(ids.begin(), ids.end());
  std::erase_if(pairs_, [&](const Pair& p) {
    return std::binary_search(ids.begin(), ids.end(), p.lo) || std::binary_search(ids.begin(), ids.end(), p.hi);
  });
}

void ContactDispatch::Dispatch() {
  if (events_.empty()) return;
  // Handlers may touch contacts anew, so the batch is moved out first and events_ is free to grow
  // during the loop.
  dispatching_ = std::move(events_);
  events_.clear();
  for (const Event& e : dispatching_) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    if (e.trigger) {
      SendSide(a, e.bodyA.get(), [&](Component* c) { c->OnTriggerEnter(b); });
      // The first side's handlers may have destroyed either collider, so both weak references are
      // read again.
      if ((b = e.b.get()) && (a = e.a.get())) SendSide(b, e.bodyB.get(), [&](Component* c) { c->OnTriggerEnter(a); });
      continue;
    }
    Collision forA;
    forA.collider = b;
    forA.gameObject = b->gameObject();
    forA.rigidbody = e.bodyB.get();
    forA.relativeVelocity = e.relVel;
    forA.contacts.push_back({e.point, e.normal, e.separation});
    SendSide(a, e.bodyA.get(), [&](Component* c) { c->OnCollisionEnter(forA); });
    if (!(b = e.b.get()) || !(a = e.a.get())) continue;
    Collision forB;
    forB.collider = a;
    forB.gameObject = a->gameObject();
    forB.rigidbody = e.bodyA.get();
    forB.relativeVelocity = -e.relVel;
    // Separation is negative in overlap, so this steps from b's surface to a's: point y 0, normal
    // up and separation -0.1 give y -0.1.
    forB.contacts.push_back({e.point + e.normal * e.separation, -e.normal, e.separation});
    SendSide(b, e.bodyB.get(), [&](Component* c) { c->OnCollisionEnter(forB); });
  }
  dispatching_.clear();
}

}  // namespace engine::physics
