/*
 * Watches an animation's normalized time and, at its end, takes the pop-up off its parent's lists
 * and destroys it.
 */
#include "ball/HideOnAnimationEnd.h"

#include "ball/PumpkinRewardPopups.h"
#include "ball/ScorePopups.h"
#include "platform/GameObject.h"
#include "platform/World.h"

void HideOnAnimationEnd::Start() {
  if (!anim) anim = gameObject()->GetComponent<engine::Animation>();
}

void HideOnAnimationEnd::Update() {
  engine::Animation* a = anim.get();
  if (!a) return;
  const float t = a->normalizedTime();
  if (t != 0.0f) seenPlaying = true;
  // Zero counts as the end only after another time was seen; before that the clip has simply not
  // started.
  if (!(t >= 1.0f || (t == 0.0f && seenPlaying))) return;
  engine::GameObject* self = gameObject();
  if (engine::GameObject* parent = self->parent()) {
    // Unlisted before it is destroyed, so the parent's list does not keep a dying pop-up.
    if (auto* c = parent->GetComponent<ScorePopups>()) c->Remove(self);
    if (auto* n = parent->GetComponent<PumpkinRewardPopups>()) n->Remove(self);
  }
  self->SetActive(false);
  engine::World::Current().Destroy(self);
}
