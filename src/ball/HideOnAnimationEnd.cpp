/*
 * Watches an animation's normalized time and, when it ends, takes the pop-up off its parent's
 * list, hides it and destroys it.
 */
#include "ball/HideOnAnimationEnd.h"

#include "ball/NewAddCoreText.h"
#include "ball/NewAddNanGuaReward.h"
#include "platform/GameObject.h"
#include "platform/World.h"

void HideOnAnimationEnd::Start() {
  if (!anim) anim = gameObject()->GetComponent<engine::Animation>();
}

void HideOnAnimationEnd::Update() {
  engine::Animation* a = anim.get();
  if (!a) return;
  const float t = a->normalizedTime();
  // A time of 0 means not started or rewound after the end; isPlay tells the two apart.
  if (t != 0.0f) isPlay = true;
  if (!(t >= 1.0f || (t == 0.0f && isPlay))) return;
  engine::GameObject* self = gameObject();
  if (engine::GameObject* parent = self->parent()) {
    if (auto* c = parent->GetComponent<NewAddCoreText>()) c->Remove(self);
    if (auto* n = parent->GetComponent<NewAddNanGuaReward>()) n->Remove(self);
  }
  self->SetActive(false);
  engine::World::Current().Destroy(self);
}
