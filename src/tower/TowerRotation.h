// Turning the tower by dragging: the angle follows the pointer while it is held, and a quick
// swipe leaves a coasting speed that decays. The tower controller's per-frame update drives these steps.
#pragma once
#include <vector>

#include "platform/Input.h"

// What the primary pointer did in one input step.
enum class PointerPhase { None, Pressed, Held, Released };

// Scene-authored feel of the drag. Distances are shares of the screen width, so the same swipe
// turns the tower the same on every screen; the defaults feel like 80 px and 0.004 px on a
// 540-pixel-wide one.
struct DragTuning {
  float rotateSpeed = 300.0f;        // degrees per full screen width of drag
  float maxRotSpeed = 0.148f;        // most drag counted in one frame
  float minSwipeDistX = 0.004f;      // a held frame's drag below this leaves nothing to coast on
  float minReleaseDistX = 0.00001f;  // a release that moved no further than this starts no coasting
};

// The tower's turn and the drag's memory; references into the owner's fields.
struct DragState {
  float& currentAngle;
  float& currentAngleSpeed;
  float& startPosX;
  std::vector<float>& speedHistory;
};

// One input step for a pointer at x (pixels) on a screen screenWidth pixels wide.
void DragInputStep(DragState s, const DragTuning& tuning, PointerPhase phase, float x, int screenWidth);

// One frame of pointer events, in order; held and x say where the pointer is at the frame's end.
// Every held frame is one step of drag, and a touch that comes and goes inside one frame still
// turns the tower by its drag.
void DragFrameStep(DragState s, const DragTuning& tuning, const std::vector<engine::PointerEvent>& events, bool held,
                   float x, int screenWidth);

// A held turn key (push -1 … 1) turns the tower as a drag at this many screen widths a second
// would, steadily, and leaves nothing to coast on when let go.
inline constexpr float kKeyTurnWidthsPerSecond = 0.7f;
void KeyTurnStep(DragState s, const DragTuning& tuning, float push, float dt);

// Decays the coasting speed over dt seconds and turns the angle by it.
void DragCoastStep(DragState s, float dt);
