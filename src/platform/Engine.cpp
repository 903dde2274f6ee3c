#include "platform/Engine.h"

#include <chrono>

#include "platform/Application.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace engine {
namespace {
std::function<void(float)> g_physics;
std::function<void()> g_render;
double g_physicsDebt = 0.0;
bool g_quitNotified = false;
bool g_focusLost = false;

// Components hear one pause when focus goes or a cover comes, and one resume when both are over.
void notifyPause() {
  const bool paused = g_focusLost || Application::isCovered;
  if (Application::isPaused == paused) return;
  Application::isPaused = paused;
  World::Current().BroadcastPause(paused);
}
constexpr int kMaxPhysicsSteps = 8;  // a stall must not snowball into a spiral of steps
}  // namespace

void Engine::SetPhysicsStep(std::function<void(float)> step) { g_physics = std::move(step); }
void Engine::SetRenderHook(std::function<void()> render) { g_render = std::move(render); }

void Engine::Frame() {
  World& w = World::Current();
  // Only a frame with frees waiting needs to know how long it has run.
  const auto frameStart = w.HasUnfreed() ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  Time::Advance(Application::isCovered);
  if (g_physics && Time::deltaTime > 0.0f) {
    g_physicsDebt += Time::deltaTime;
    int steps = 0;
    while (g_physicsDebt >= Time::fixedDeltaTime && steps < kMaxPhysicsSteps) {
      g_physics(Time::fixedDeltaTime);
      g_physicsDebt -= Time::fixedDeltaTime;
      ++steps;
    }
    if (steps == kMaxPhysicsSteps) g_physicsDebt = 0.0;
  }
  Gui::BeginFrame();
  w.RunStarts();
  w.RunUpdates();
  w.RunCoroutines();
  w.RunLateUpdates();
  w.FlushDestroyed(frameStart);
  SceneManager::ProcessPending();
  if (g_render) g_render();
  Input::BeginFrame();
}

void Engine::SetPaused(bool paused) {
  g_focusLost = paused;
  notifyPause();
}

void Engine::SetCovered(bool covered) {
  if (Application::isCovered != covered) Input::Claim();
  Application::isCovered = covered;
  notifyPause();
}

void Engine::NotifyQuit() {
  if (g_quitNotified) return;
  g_quitNotified = true;
  World::Current().BroadcastQuit();
}

void Engine::Reset() {
  g_focusLost = false;
  Application::isPaused = Application::isCovered = false;
  g_physics = nullptr;
  g_render = nullptr;
  g_physicsDebt = 0.0;
  g_quitNotified = false;
}

}  // namespace engine
