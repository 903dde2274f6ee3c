// The frame loop: time, fixed-rate physics steps, starts, updates, timed sequences,
// after-update step, deferred destruction and scene loads, then drawing.
#pragma once
#include <functional>

namespace engine {

class Engine {
 public:
  // One fixed-rate physics step (Time::fixedDeltaTime long); installed by the physics module.
  static void SetPhysicsStep(std::function<void(float)> step);
  // Drawing after the frame's logic; installed by a renderer when there is a target.
  static void SetRenderHook(std::function<void()> render);
  // Runs one frame. Input for the frame must already be fed.
  static void Frame();
  // The app lost or regained focus: every component hears OnApplicationPause.
  static void SetPaused(bool paused);
  // Something full-screen covers the app (an ad), as a phone pauses an app under one: the game
  // is on hold (no game time, no physics, no frames but for components that run while covered)
  // and hears OnApplicationPause; it resumes when the cover goes.
  static void SetCovered(bool covered);
  // The app is closing: every component hears OnApplicationQuit once.
  static void NotifyQuit();
  // Drops the hooks and the physics remainder (tests).
  static void Reset();
};

}  // namespace engine
