#include "platform/Engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/services/Services.h"

namespace engine {
namespace {
constexpr int kMaxPhysicsSteps = 8;  // a stall must not snowball into a spiral of steps
}  // namespace

Engine::Engine()
    : world_(new World(true)),
      templates_(new World(false)),
      input_(std::make_unique<PointerState>()),
      screen_(std::make_unique<Screen>()),
      application_(std::make_unique<ApplicationState>()),
      scenes_(std::make_unique<SceneRegistry>()),
      prefs_(std::make_unique<PrefsStore>()),
      resources_(std::make_unique<ResourceStore>()),
      wallClock_(std::make_unique<WallClockState>()),
      gui_(std::make_unique<GuiState>()),
      widgets_(std::make_unique<WidgetState>()),
      view_(std::make_unique<ViewState>()),
      audio_(std::make_unique<AudioState>()),
      sprites_(std::make_unique<render::SpriteState>()),
      services_(std::make_unique<services::Services>()) {
  if (running_) {
    static constexpr const char* kWhy = "an engine is already running: one engine runs at a time";
    std::fprintf(stderr, "%s\n", kWhy);
    Log::Error(kWhy);
    std::abort();
  }
  running_ = this;
  Time::Reset();
  Time::SetFixedFrameTime(0.0f);
  Random::InitState(Random::kStartSeed);
}

Engine::~Engine() {
  // What is destroyed still runs its hooks, which may reach any part of this engine.
  world_->Clear();
  templates_->Clear();
  world_.reset();
  templates_.reset();
  running_ = nullptr;
}

void Engine::NoEngine() {
  // Straight to stderr too: tests mute the log's echo, and this stops the program.
  static constexpr const char* kWhy = "no engine is running: make an engine::Engine first";
  std::fprintf(stderr, "%s\n", kWhy);
  Log::Error(kWhy);
  std::abort();
}

// Components hear one pause when focus goes or a cover comes, and one resume when both are over.
void Engine::notifyPause() {
  ApplicationState& app = *application_;
  const bool paused = focusLost_ || app.covered;
  if (app.paused == paused) return;
  app.paused = paused;
  world_->BroadcastPause(paused);
}

void Engine::SetPhysicsStep(std::function<void(float)> step) { Running().physicsStep_ = std::move(step); }
void Engine::SetRenderHook(std::function<void()> render) { Running().render_ = std::move(render); }

void Engine::Frame() {
  Engine& e = Running();
  World& w = *e.world_;
  // Only a frame with frees waiting needs to know how long it has run.
  const auto frameStart = w.HasUnfreed() ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  Time::Advance(e.application_->covered);
  if (e.physicsStep_ && Time::deltaTime > 0.0f) {
    e.physicsDebt_ += Time::deltaTime;
    int steps = 0;
    while (e.physicsDebt_ >= Time::fixedDeltaTime && steps < kMaxPhysicsSteps) {
      e.physicsStep_(Time::fixedDeltaTime);
      e.physicsDebt_ -= Time::fixedDeltaTime;
      ++steps;
    }
    if (steps == kMaxPhysicsSteps) e.physicsDebt_ = 0.0;
  }
  Gui::BeginFrame();
  w.RunStarts();
  w.RunUpdates();
  w.RunCoroutines();
  w.RunLateUpdates();
  w.FlushDestroyed(frameStart);
  SceneManager::ProcessPending();
  if (e.render_) e.render_();
  Input::BeginFrame();
}

void Engine::SetPaused(bool paused) {
  Engine& e = Running();
  e.focusLost_ = paused;
  e.notifyPause();
}

void Engine::SetCovered(bool covered) {
  Engine& e = Running();
  if (e.application_->covered != covered) Input::Claim();
  e.application_->covered = covered;
  e.notifyPause();
}

void Engine::NotifyQuit() {
  Engine& e = Running();
  if (e.quitNotified_) return;
  e.quitNotified_ = true;
  e.world_->BroadcastQuit();
}

}  // namespace engine
