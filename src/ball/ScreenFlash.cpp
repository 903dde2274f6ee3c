/*
 * Flash starts a countdown, Update runs it down by the frame time, and apply turns what is left
 * into the image's alpha.
 */
#include "ball/ScreenFlash.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "profile/Profile.h"

void ScreenFlash::Flash() {
  if (Profile::Current().reducedMotion == 1) return;
  left_ = kSeconds;
  gameObject()->SetActive(true);
  apply();
}

void ScreenFlash::Update() {
  if (left_ <= 0.0f) return;
  left_ = std::max(0.0f, left_ - engine::Time::deltaTime);
  apply();
  // Put away between smashes: a clear full-screen widget still costs the screens' pass.
  if (left_ <= 0.0f) gameObject()->SetActive(false);
}

void ScreenFlash::apply() {
  auto* img = gameObject()->GetComponent<engine::Image>();
  if (!img) return;
  const float u = left_ / kSeconds;
  // Squared, so it drops fastest at the start: halfway through, u is 0.5 and alpha 0.38 * 0.25 =
  // 0.095.
  img->color.a = kAlpha * u * u;
}
