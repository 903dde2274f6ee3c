#include "ui/Celebration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Time.h"
#include "platform/Widgets.h"

namespace {
constexpr float kTau = 6.2831853f;
}

void Celebration::Play(bool keepTurning) {
  playing_ = true;
  keepTurning_ = keepTurning;
  age_ = 0.0f;
  if (engine::GameObject* b = burst.get()) b->SetActive(true);
  if (engine::GameObject* p = picture.get()) p->SetActive(true);
  apply();
}

void Celebration::Stop() {
  playing_ = false;
  keepTurning_ = false;
  if (engine::GameObject* b = burst.get()) b->SetActive(false);
  if (engine::GameObject* p = picture.get()) {
    p->SetLocalScale({1, 1, 1});
    if (hidesPicture) p->SetActive(false);
  }
}

void Celebration::Update() {
  if (!playing_) return;
  age_ += engine::Time::deltaTime;
  if (age_ >= kSeconds && !keepTurning_) return Stop();
  apply();
}

void Celebration::apply() {
  if (engine::GameObject* b = burst.get()) {
    if (age_ >= kSeconds) {
      b->SetActive(false);
    } else {
      // Pops in past its size and settles; fades over its last third.
      const float s = age_ < 0.25f ? 0.3f + 0.9f * age_ / 0.25f : 1.2f - 0.2f * std::min(1.0f, (age_ - 0.25f) / 0.15f);
      b->SetLocalScale({s, s, 1});
      const float fade = 0.45f * std::clamp((kSeconds - age_) / (kSeconds / 3.0f), 0.0f, 1.0f);
      // Two sets of rays, half a ray apart, take turns: the burst seems to turn.
      const float swap = 0.5f + 0.5f * std::cos(age_ * 7.0f);
      const std::vector<engine::GameObject*> rays = b->children();
      for (size_t i = 0; i < rays.size(); ++i)
        if (auto* img = rays[i]->GetComponent<engine::Image>()) img->color.a = fade * (i % 2 ? 1.0f - swap : swap);
    }
  }
  if (engine::GameObject* p = picture.get()) {
    // A card turning: its width follows the cosine (never quite edge on, so it never vanishes).
    const float x = std::max(0.08f, std::abs(std::cos(age_ / kTurnSeconds * kTau * 0.5f)));
    p->SetLocalScale({x * pictureScale, pictureScale, 1});
  }
}
