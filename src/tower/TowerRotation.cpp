#include "tower/TowerRotation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/Input.h"
#include "platform/Math.h"

namespace {
// Only the last few frames of a drag decide the coasting speed.
constexpr size_t kHistoryLength = 4;
// Coasting speed per degree of recent drag.
constexpr float kCoastGain = 6.0f;
// Share of the coasting speed lost per second.
constexpr float kCoastDecay = 5.0f;
}  // namespace

PointerPhase CurrentPointerPhase() {
  if (engine::Input::GetMouseButtonDown(0)) return PointerPhase::Pressed;
  if (engine::Input::GetMouseButton(0)) return PointerPhase::Held;
  if (engine::Input::GetMouseButtonUp(0)) return PointerPhase::Released;
  return PointerPhase::None;
}

void DragInputStep(DragState s, const DragTuning& tuning, PointerPhase phase, float x, int screenWidth) {
  switch (phase) {
    case PointerPhase::Pressed:
      s.speedHistory.clear();
      s.currentAngleSpeed = 0.0f;
      s.startPosX = x;
      break;
    case PointerPhase::Held: {
      // A zero-width screen would divide by zero; such a frame turns nothing.
      if (screenWidth <= 0) {
        s.startPosX = x;
        break;
      }
      float d = std::min(std::fabs(x - s.startPosX), tuning.maxRotSpeed);
      float f = d / float(screenWidth);
      float v = f * (x < s.startPosX ? -1.0f : 1.0f);
      s.currentAngleSpeed = 0.0f;
      s.speedHistory.push_back(f > tuning.minSwipeDistX ? -(v * tuning.rotateSpeed) : 0.0f);
      if (s.speedHistory.size() > kHistoryLength) s.speedHistory.erase(s.speedHistory.begin());
      s.currentAngle -= v * tuning.rotateSpeed;
      s.startPosX = x;
      break;
    }
    case PointerPhase::Released:
      if (std::fabs(x - s.startPosX) <= tuning.minSwipeDistX) break;
      s.currentAngleSpeed = kCoastGain * std::accumulate(s.speedHistory.begin(), s.speedHistory.end(), 0.0f);
      s.speedHistory.clear();
      s.startPosX = x;
      break;
    case PointerPhase::None:
      break;
  }
}

void DragCoastStep(DragState s, float dt) {
  s.currentAngleSpeed = engine::Lerp(s.currentAngleSpeed, 0.0f, std::min(1.0f, kCoastDecay * dt));
  s.currentAngle += s.currentAngleSpeed * dt;
}
