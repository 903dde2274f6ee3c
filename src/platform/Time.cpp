/*
 * Turns each frame into one capped length and adds it to the real and the scaled totals. Real time
 * is read from the steady clock, or from the sum of frames while a fixed frame time is set.
 */
#include "platform/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine {
namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point g_start = Clock::now();
Clock::time_point g_lastFrame = g_start;
std::atomic<float> g_fixedFrame{0.0f};
// The frames' real time, readable from other threads (the wall clock runs on it).
std::atomic<double> g_frameReal{0.0};
}  // namespace

double Time::realtimeSinceStartup() {
  if (g_fixedFrame > 0.0f) return g_frameReal.load(std::memory_order_relaxed);
  return std::chrono::duration<double>(Clock::now() - g_start).count();
}

void Time::SetFixedFrameTime(float seconds) { g_fixedFrame = seconds > 0.0f ? seconds : 0.0f; }
float Time::FixedFrameTime() { return g_fixedFrame; }

void Time::Advance(bool onHold) {
  float dt;
  if (g_fixedFrame > 0.0f) {
    dt = g_fixedFrame;
  } else {
    auto now = Clock::now();
    dt = std::chrono::duration<float>(now - g_lastFrame).count();
    g_lastFrame = now;
    // The first measured frame would span everything since start-up or Reset, so it counts as 1/60
    // s.
    if (frameCount == 0) dt = 1.0f / 60.0f;
  }
  // Caps a fixed frame time too; at the default limit a 2 s stall adds about 0.33 s.
  dt = std::min(dt, maximumDeltaTime);
  unscaledDeltaTime = dt;
  deltaTime = onHold ? 0.0f : dt * timeScale;
  unscaledTime += dt;
  g_frameReal.store(unscaledTime, std::memory_order_relaxed);
  time += deltaTime;
  ++frameCount;
}

// A fixed frame time stays in force.
void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0.0f;
  timeScale = 1.0f;
  time = unscaledTime = 0.0;
  g_frameReal = 0.0;
  frameCount = 0;
  g_start = g_lastFrame = Clock::now();
}

}  // namespace engine
