/*
 * Drives one piece from its age t_: Update() moves and turns it, then apply() sets scale and alpha
 * from the share of life used. Start() must run first, as it records the scale and alpha that
 * later values multiply; until then Update() returns at once.
 */
#include "ball/EffectMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Time.h"

void EffectMotion::Start() {
  engine::GameObject* g = gameObject();
  scale_ = g->localScale();
  // Fading writes the colour: the piece takes its own copy of the shared material first.
  if (auto* r = g->GetComponent<engine::MeshRenderer>(); r && (startAlpha != 1.0f || endAlpha != 1.0f))
    alpha_ = r->material()->color().a;
  begun_ = true;
  apply(0.0f);
}

void EffectMotion::Update() {
  if (!begun_) return;
  const float dt = engine::Time::deltaTime;
  t_ += dt;
  engine::GameObject* g = gameObject();
  if (velocity.x != 0 || velocity.y != 0 || velocity.z != 0 || gravity != 0) {
    velocity.y -= gravity * dt;
    g->Translate(velocity * dt);
  }
  if (spin.x != 0 || spin.y != 0 || spin.z != 0) g->Rotate(spin * dt);
  if (life <= 0.0f) {
    // Without a life the share stays 0, so the piece keeps startScale and startAlpha and just
    // pulses.
    apply(0.0f);
    return;
  }
  const float u = std::min(1.0f, t_ / life);
  apply(u);
  if (u >= 1.0f) g->SetActive(false);
}

void EffectMotion::apply(float u) {
  engine::GameObject* g = gameObject();
  // Quick at first, settling at the end, as a burst spreads.
  const float eased = 1.0f - (1.0f - u) * (1.0f - u);
  // Halfway through, u = 0.5 gives eased = 0.75, so growth from 1 to 3 has reached 2.5.
  float s = startScale + (endScale - startScale) * eased;
  if (life <= 0.0f && pulse != 0.0f) s *= 1.0f + pulse * std::sin(t_ * pulseRate * 6.2831853f);
  g->SetLocalScale(scale_ * s);
  if (startAlpha == 1.0f && endAlpha == 1.0f) return;
  if (auto* r = g->GetComponent<engine::MeshRenderer>()) {
    engine::Material* m = r->material();
    engine::Color c = m->color();
    // Fades evenly with u, from the alpha kept at Start(), so repeated frames don't compound.
    c.a = alpha_ * (startAlpha + (endAlpha - startAlpha) * u);
    m->SetColor("_Color", c);
  }
}
