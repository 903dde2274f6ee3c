// The engine: one object that owns the engine layer's state and runs the frame loop over it:
// time, fixed-rate physics steps, starts, updates, timed sequences, after-update step, deferred
// destruction and scene loads (whose objects start at once), then drawing.
//
// The program makes one in main, a test fixture one per test. Made fresh it is a fresh engine;
// destroyed, everything it owned is gone (the services' worker threads are joined first). One
// engine runs at a time, from its construction to its destruction, and the static calls the game
// uses (World::Current(), Input::…, Prefs::…, SceneManager::…, Application::…, Screen::Current(),
// the services' functions) are thin facades that forward to it through one pointer,
// Engine::Running(), which any thread may read while the engine lives. A call with no engine
// running is a programmer's mistake: it stops the program with a message.
//
// What still lives in statics, on purpose:
//   - Engine::Running(): the pointer above.
//   - The log (Log.h): one for the process, safe from any thread, with its sink and transcript.
//   - The frame clock (Time.h): read by every update; a new engine sets it back to its start.
//   - The random generator (Random.h): one sequence for a run, so a seed repeats it draw for draw;
//     a new engine seeds it as at start-up.
//   - What holds no state of a run: the text renderer's fonts and cache of drawn text, the
//     line-breaking library's lookup index (filled once), the ids of sprite pictures (unique
//     across engines, for a renderer's cache that outlives one), ComponentCast's answers per type
//     and the threads' numbers.
#pragma once
#include <functional>
#include <memory>

namespace engine {

class World;
struct InputState;
struct Screen;
struct ApplicationState;
struct SceneRegistry;
struct PrefsStore;
struct ResourceStore;
struct WallClockState;
struct GuiState;
struct WidgetState;
struct ViewState;
struct AudioState;
namespace render {
struct SpriteState;
}
namespace services {
struct Services;
}

// The physics module's state as the engine owns it: stepped at the fixed rate, told when the live
// world is about to unload a scene, and destroyed with the engine.
class PhysicsModule {
 public:
  virtual ~PhysicsModule() = default;
  // One step of Time::fixedDeltaTime.
  virtual void Step(float dt) = 0;
  // Before the live world unloads a scene: the scene's parts may all be let go at once.
  virtual void SceneUnloading(World& world) {}
  // Whether the frame loop steps it; physics that is only queried (ray casts, tests) says no.
  virtual bool StepsWithFrames() const { return true; }
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine.
  static Engine& Running() {
    if (!running_) NoEngine();
    return *running_;
  }
  static bool IsRunning() { return running_ != nullptr; }

  // --- the frame loop; static, as the facades are: they run the running engine
  // Hands the engine its physics (null takes it away) and returns the physics it had.
  static std::unique_ptr<PhysicsModule> SetPhysics(std::unique_ptr<PhysicsModule> physics);
  // One fixed-rate physics step (Time::fixedDeltaTime long), as physics of its own.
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

  // --- what it owns
  World& world() const { return *world_; }          // the live scene
  World& templates() const { return *templates_; }  // template objects
  PhysicsModule* physics() const { return physics_.get(); }
  InputState& input() const { return *input_; }  // the primary pointer, the keys and the pad
  Screen& screen() const { return *screen_; }
  ApplicationState& application() const { return *application_; }
  SceneRegistry& scenes() const { return *scenes_; }
  PrefsStore& prefs() const { return *prefs_; }
  ResourceStore& resources() const { return *resources_; }
  WallClockState& wallClock() const { return *wallClock_; }
  GuiState& gui() const { return *gui_; }
  WidgetState& widgets() const { return *widgets_; }
  ViewState& view() const { return *view_; }  // the main camera and the lighting
  AudioState& audio() const { return *audio_; }
  render::SpriteState& sprites() const { return *sprites_; }
  services::Services& services() const { return *services_; }  // the local service stand-ins

 private:
  [[noreturn]] static void NoEngine();
  void notifyPause();

  static inline Engine* running_ = nullptr;
  // Made first and gone last: the engine runs from before its parts are made until they are gone.
  struct Registration {
    explicit Registration(Engine* engine);
    ~Registration();
  } registration_;

  // The worlds go last of the parts, the physics just before them.
  std::unique_ptr<World> world_, templates_;
  std::unique_ptr<PhysicsModule> physics_;
  std::unique_ptr<InputState> input_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<ApplicationState> application_;
  std::unique_ptr<SceneRegistry> scenes_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<ResourceStore> resources_;
  std::unique_ptr<WallClockState> wallClock_;
  std::unique_ptr<GuiState> gui_;
  std::unique_ptr<WidgetState> widgets_;
  std::unique_ptr<ViewState> view_;
  std::unique_ptr<AudioState> audio_;
  std::unique_ptr<render::SpriteState> sprites_;
  std::unique_ptr<services::Services> services_;
  std::function<void()> render_;
  double physicsDebt_ = 0.0;
  bool quitNotified_ = false;
  bool focusLost_ = false;
};

}  // namespace engine
