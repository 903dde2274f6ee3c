// Turning the tower by dragging: the angle follows the pointer while it is held, and a quick
// swipe leaves a coasting speed that decays. Base's per-frame update drives these two steps.
#pragma once
#include <vector>

// What the primary pointer did this frame.
enum class PointerPhase { None, Pressed, Held, Released };

// Scene-authored feel of the drag.
struct DragTuning {
  float rotateSpeed = 300.0f;    // degrees per full screen width of drag
  float maxRotSpeed = 80.0f;     // most pixels of drag counted in one frame
  float minSwipeDistX = 0.004f;  // dead zone: share of the width while held, pixels at release
};

// The tower's turn and the drag's memory; references into the owner's fields.
struct DragState {
  float& currentAngle;
  float& currentAngleSpeed;
  float& startPosX;
  std::vector<float>& speedHistory;
};

// The pointer this frame, read from engine::Input.
PointerPhase CurrentPointerPhase();

// One input step for a pointer at x (pixels) on a screen screenWidth pixels wide.
void DragInputStep(DragState s, const DragTuning& tuning, PointerPhase phase, float x, int screenWidth);

// Decays the coasting speed over dt seconds and turns the angle by it.
void DragCoastStep(DragState s, float dt);
