#include "platform/Engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Gui.h"
#include "platform/HostStorage.h"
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
#include "platform/services/AdServices.h"
#include "platform/services/SandboxStore.h"
#include "platform/services/Services.h"

namespace engine {
namespace {
constexpr int kMaxPhysicsSteps = 8;  // a stall must not snowball into a spiral of steps

// Stops the program with a message: a programmer's mistake. Straight to stderr too, as tests mute
// the log's echo.
[[noreturn]] void stop(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  Log::Error(why);
  std::abort();
}

// Physics that is only its step.
class StepOnly : public PhysicsModule {
 public:
  explicit StepOnly(std::function<void(float)> step) : step_(std::move(step)) {}
  void Step(float dt) override { step_(dt); }

 private:
  std::function<void(float)> step_;
};
}  // namespace

Engine::Registration::Registration(Engine* engine) {
  if (running_) stop("an engine is already running: one engine runs at a time");
  running_ = engine;
}

Engine::Registration::~Registration() { running_ = nullptr; }

Engine::Engine()
    : registration_(this),
      world_(new World(true)),
      templates_(new World(false)),
      input_(std::make_unique<InputState>()),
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
  Time::Reset();
  Time::SetFixedFrameTime(0.0f);
  Random::InitState(Random::kStartSeed);
}

Engine::~Engine() {
  // The services' worker threads first: nothing runs beside the main thread while the rest goes.
  services::AdServices::Shutdown();
  services::SandboxStore::Shutdown();
  // What is destroyed still runs its hooks, which may reach any part of this engine.
  world_->Clear();
  templates_->Clear();
}

void Engine::NoEngine() { stop("no engine is running: make an engine::Engine first"); }

// Components hear one pause when focus goes or a cover comes, and one resume when both are over.
void Engine::notifyPause() {
  ApplicationState& app = *application_;
  const bool paused = focusLost_ || app.covered;
  if (app.paused == paused) return;
  app.paused = paused;
  world_->BroadcastPause(paused);
  if (paused) {
    Prefs::Flush();
    HostStorage::EndFrame();
  }
}

std::unique_ptr<PhysicsModule> Engine::SetPhysics(std::unique_ptr<PhysicsModule> physics) {
  std::swap(Running().physics_, physics);
  return physics;
}

void Engine::SetPhysicsStep(std::function<void(float)> step) {
  SetPhysics(step ? std::make_unique<StepOnly>(std::move(step)) : nullptr);
}
void Engine::SetRenderHook(std::function<void()> render) { Running().render_ = std::move(render); }

void Engine::Frame() {
  Engine& e = Running();
  World& w = *e.world_;
  // Only a frame with frees waiting needs to know how long it has run.
  const auto frameStart = w.HasUnfreed() ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  Time::Advance(e.application_->covered);
  if (PhysicsModule* physics = e.physics_.get(); physics && physics->StepsWithFrames() && Time::deltaTime > 0.0f) {
    e.physicsDebt_ += Time::deltaTime;
    int steps = 0;
    while (e.physicsDebt_ >= Time::fixedDeltaTime && steps < kMaxPhysicsSteps) {
      physics->Step(Time::fixedDeltaTime);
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
  // A scene is drawn as its objects' Start makes it, never as built: the frame of the load
  // starts them before it draws.
  // A load waits until the host keeps what was committed (a browser copies its files later): the
  // win or the restart that asked for it then survives a reload of the page.
  const bool loaded = HostStorage::Settled() && SceneManager::ProcessPending();
  if (loaded) w.RunStarts();
  // What waits to be saved goes at a scene load, and otherwise within a second.
  Prefs::Tick(Time::unscaledTime);
  if (loaded) Prefs::Flush();
  HostStorage::EndFrame();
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
  Prefs::Flush();
  HostStorage::EndFrame();
}

}  // namespace engine
