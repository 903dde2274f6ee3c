/*
 * Places, scales and fades a pop-up purely from its animation's normalized time, keeping no clock
 * of its own. Start() notes the original alpha and calls Update() at once, so the first pose is
 * set without waiting a frame.
 */
#include "ball/PopupRise.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

void PopupRise::Start() {
  anim_ = gameObject()->GetComponent<engine::Animation>();
  // Kept apart because Update() overwrites the colour's alpha; scaling that value each frame would
  // compound the fade.
  if (auto* t = gameObject()->GetComponent<engine::Text>())
    baseAlpha_ = t->color.a;
  else if (auto* img = gameObject()->GetComponent<engine::Image>())
    baseAlpha_ = img->color.a;
  Update();
}

float PopupRise::NaturalY() const {
  const engine::Animation* a = anim_.get();
  if (!a) return 0.0f;
  const float t = std::clamp(a->normalizedTime(), 0.0f, 1.0f);
  return rise * (1.0f - (1.0f - t) * (1.0f - t));  // fast off the mark, then slower
}

void PopupRise::Update() {
  engine::Animation* a = anim_.get();
  if (!a) return;
  const float t = std::clamp(a->normalizedTime(), 0.0f, 1.0f);
  engine::GameObject* g = gameObject();
  g->SetLocalPosition({0, NaturalY() + lift, 0});
  // Grows from 0.7 to full size over the first 12% of the clip; at 0.06 it is 0.85.
  const float swell = t < 0.12f ? 0.7f + 0.3f * (t / 0.12f) : 1.0f;
  g->SetLocalScale({swell, swell, 1});
  // With fadeFrom at 0.6, a time of 0.8 gives half the base alpha. A fadeFrom of 1 never reaches
  // the division, as t is clamped to 1.
  const float alpha = baseAlpha_ * (t <= fadeFrom ? 1.0f : std::max(0.0f, (1.0f - t) / (1.0f - fadeFrom)));
  if (auto* text = g->GetComponent<engine::Text>()) text->color.a = alpha;
  if (auto* img = g->GetComponent<engine::Image>()) img->color.a = alpha;
}
