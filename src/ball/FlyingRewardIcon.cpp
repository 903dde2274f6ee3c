/*
 * Launch() fixes the start and the path to the target, and Update() moves the icon along it until
 * it destroys its own object. Set target before Launch(), because later changes do not alter the
 * stored offset.
 */
#include "ball/FlyingRewardIcon.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"

void FlyingRewardIcon::Launch(int type) {
  engine::GameObject* g = gameObject();
  offset = target - g->position();
  start = g->position();
  elapsed = 0.0f;
  flying_ = true;
  if (auto* img = g->GetComponent<engine::Image>()) {
    if (type == 3)
      img->sprite = ticketIcon;
    else if (type == 2)
      img->sprite = staminaIcon;
    else if (type == 1)
      img->sprite = reviveMoneyIcon;
  }
}

void FlyingRewardIcon::Update() {
  if (!flying_) return;
  engine::GameObject* g = gameObject();
  elapsed += engine::Time::deltaTime;
  // Progress reaches 1 after about 0.87 s; the icon is removed just past 1 s.
  const float x = elapsed * 1.15f;
  const float a = curve ? curve(x > 1.0f ? 1.0f : x) : x;
  // A value outside 0 to 1 leaves the icon where it last was.
  if (a >= 0.0f && a <= 1.0f) g->SetPosition(start + offset * a);
  if (x > 1.0f) g->SetLocalScale(g->localScale() * 1.1f);
  if (x > 1.15f) {
    flying_ = false;
    g->SetActive(false);
    engine::World::Current().Destroy(g);
  }
}
