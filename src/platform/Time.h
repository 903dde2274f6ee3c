// Frame time, time scale and the real-time clock of the frame loop.
#pragma once

namespace engine {

struct Time {
  static inline float deltaTime = 0.0f;          // scaled seconds of this frame
  static inline float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  static inline float timeScale = 1.0f;
  static inline double time = 0.0;          // game seconds since start-up (scaled)
  static inline double unscaledTime = 0.0;  // real seconds of frames so far
  static inline long long frameCount = 0;
  static inline float fixedDeltaTime = 1.0f / 120.0f;  // physics step
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // a long stall counts as this much

  // Real seconds since start-up; with a fixed frame time it follows the frames, so runs repeat.
  static double realtimeSinceStartup();

  // The loop's clock: a fixed frame time (> 0) makes every frame that long.
  static void SetFixedFrameTime(float seconds);
  static float FixedFrameTime();
  // Advances one frame; called by the frame loop. On hold, real time moves but game time does not.
  static void Advance(bool onHold = false);
  // Back to start-up values (a new engine; a test of a loop that starts again).
  static void Reset();
};

}  // namespace engine
