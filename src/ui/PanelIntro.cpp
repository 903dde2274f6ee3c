/*
 * Fades and slides a panel in: OnEnable() restarts the clock, and Update() feeds the progress to
 * apply() until it reaches 1.
 */
#include "ui/PanelIntro.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Widgets.h"

void PanelIntro::OnEnable() {
  // Read only once: a panel enabled again in mid-slide would otherwise take its lowered position
  // as its resting place.
  if (!rest_) rest_ = gameObject()->localPosition();
  elapsed_ = 0.0f;
  done_ = false;
  apply(0.0f);
}

void PanelIntro::Update() {
  if (done_) return;
  elapsed_ += engine::Time::deltaTime;
  const float t =
      duration > 0 ? std::clamp((elapsed_ - delay) / duration, 0.0f, 1.0f) : (elapsed_ >= delay ? 1.0f : 0.0f);
  apply(t);
  done_ = t >= 1.0f;
}

void PanelIntro::apply(float t) {
  engine::GameObject* g = gameObject();
  auto* group = g->GetComponent<engine::CanvasGroup>();
  if (!group) group = g->AddComponent<engine::CanvasGroup>();
  // Fast at first, then slowing: t 0.5 gives 0.75, so a slide of 80 has 20 left.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  group->alpha = eased;
  group->interactable = t >= 1.0f;
  const engine::Vec3 rest = rest_.value_or(engine::Vec3{});
  g->SetLocalPosition({rest.x, rest.y - slide * (1.0f - eased), rest.z});
}
