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
      float f = std::min(std::fabs(x - s.startPosX) / float(screenWidth), tuning.maxRotSpeed);
      float v = f * (x < s.startPosX ? -1.0f : 1.0f);
      s.currentAngleSpeed = 0.0f;
      s.speedHistory.push_back(f > tuning.minSwipeDistX ? -(v * tuning.rotateSpeed) : 0.0f);
      if (s.speedHistory.size() > kHistoryLength) s.speedHistory.erase(s.speedHistory.begin());
      s.currentAngle -= v * tuning.rotateSpeed;
      s.startPosX = x;
      break;
    }
    case PointerPhase::Released:
      if (screenWidth <= 0 || std::fabs(x - s.startPosX) / float(screenWidth) <= tuning.minReleaseDistX) break;
      s.currentAngleSpeed = kCoastGain * std::accumulate(s.speedHistory.begin(), s.speedHistory.end(), 0.0f);
      s.speedHistory.clear();
      s.startPosX = x;
      break;
    case PointerPhase::None:
      break;
  }
}

void DragFrameStep(DragState s, const DragTuning& tuning, const std::vector<engine::PointerEvent>& events, bool held,
                   float x, int screenWidth) {
  using Type = engine::PointerEvent::Type;
  bool pressedHere = false;  // the touch under way began in this frame
  bool moved = false;        // and has moved since
  for (const engine::PointerEvent& e : events) {
    switch (e.type) {
      case Type::Press:
        DragInputStep(s, tuning, PointerPhase::Pressed, e.position.x, screenWidth);
        pressedHere = true;
        moved = false;
        break;
      case Type::Move:
        moved = true;
        break;
      case Type::Release:
        // A touch that came and went inside this frame still drags, from its press to its release.
        if (pressedHere) DragInputStep(s, tuning, PointerPhase::Held, e.position.x, screenWidth);
        DragInputStep(s, tuning, PointerPhase::Released, e.position.x, screenWidth);
        pressedHere = moved = false;
        break;
    }
  }
  // A touch held from an earlier frame drags every frame, moved or not; one that began in this
  // frame drags only if it has moved since.
  if (held && (!pressedHere || moved)) DragInputStep(s, tuning, PointerPhase::Held, x, screenWidth);
}

void KeyTurnStep(DragState s, const DragTuning& tuning, float push, float dt) {
  if (push == 0.0f || dt <= 0.0f) return;
  const float share = std::min(std::fabs(push) * kKeyTurnWidthsPerSecond * dt, tuning.maxRotSpeed);
  s.currentAngleSpeed = 0.0f;
  s.currentAngle -= std::copysign(share, push) * tuning.rotateSpeed;
}

void DragCoastStep(DragState s, float dt) {
  s.currentAngleSpeed = engine::Lerp(s.currentAngleSpeed, 0.0f, std::min(1.0f, kCoastDecay * dt));
  s.currentAngle += s.currentAngleSpeed * dt;
}
