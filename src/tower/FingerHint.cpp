/*
 * Shows and swings the drag hint: Arm notes the tower's turn count, and each Update hides the
 * finger for good once that count changes, or for a while when play can't take a drag.
 */
#include "tower/FingerHint.h"

#include <cmath>

#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "profile/RunState.h"
#include "tower/TowerController.h"

void FingerHint::Arm() {
  const TowerController* tower = TowerController::Instance();
  armed_ = true;
  turnsAtArm_ = tower ? tower->playerTurnFrames : 0;
  t_ = 0.0f;
}

bool FingerHint::Showing() const {
  const engine::GameObject* g = finger.get();
  return g && g->activeInHierarchy();
}

void FingerHint::Update() {
  const TowerController* tower = TowerController::Instance();
  // A missing tower disarms too, which is why the next line may use tower unchecked once armed_
  // holds.
  if (armed_ && (!tower || tower->playerTurnFrames != turnsAtArm_)) armed_ = false;  // dragged: done
  const bool free = armed_ && tower->events && tower->events->BallInPlay() && !tower->events->DragBlocked() &&
                    RunState::Current().playState == PlayState::Playing;
  engine::GameObject* g = finger.get();
  if (!g) return;
  if (g->activeSelf() != free) g->SetActive(free);
  if (!free) return;
  t_ += engine::Time::deltaTime;
  // Eased there and back; pressed to the glass while it moves, lifted a little at either end.
  const float phase = 2.0f * engine::kPi * t_ / period;
  // At a quarter of the period, 0.45 of 1.8 seconds, the sine is 1 and the finger stands 170 units
  // out.
  if (auto* rt = g->GetComponent<engine::RectTransform>()) rt->anchoredPosition.x = sweep * std::sin(phase);
  const float k = 1.0f - 0.08f * std::fabs(std::cos(phase));
  g->SetLocalScale({k, k, 1.0f});
}
