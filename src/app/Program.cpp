#include "app/Program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/BallDump.h"
#include "app/Bot.h"
#include "app/BotCommands.h"
#include "app/BotDump.h"
#include "app/CameraDump.h"
#include "app/GameDumps.h"
#include "app/MetaDump.h"
#include "app/Music.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/ShopDump.h"
#include "app/SkinsDump.h"
#include "app/StateDump.h"
#include "app/TowerDump.h"
#include "app/UiDump.h"
#include "app/Version.h"
#include "config/Localization.h"
#include "diagnostics/GameLog.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/HostStorage.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/audio/Mixer.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/services/AdServices.h"
#include "platform/services/SandboxStore.h"
#include "platform/window/SdlWindow.h"
#include "scene/DataCheck.h"
#include "scene/Game.h"
#include "scene/GameScene.h"

namespace fs = std::filesystem;

namespace {
// Samples a pixel of the pictures a headless run takes.
constexpr int kPictureSamples = 4;

int fail(const std::string& message) {
  std::fprintf(stderr, "ringfall: %s\n", message.c_str());
  return 2;
}

std::string programDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  return fs::path(buf).parent_path().string();
}

std::string defaultDataDir() {
  const fs::path dir = programDir();
  std::error_code ec;
  fs::path beside = dir / "data";
  if (fs::is_directory(beside, ec)) return beside.string();
#ifdef RINGFALL_INSTALLED_DATA
  // Installed, the data sits where the platform keeps a game's data, relative to the program so
  // that any prefix, and a tree moved elsewhere, finds it.
  fs::path installed = (dir / RINGFALL_INSTALLED_DATA).lexically_normal();
  if (fs::is_directory(installed, ec)) return installed.string();
#endif
#ifdef RINGFALL_SOURCE_DATA
  return RINGFALL_SOURCE_DATA;
#else
  return "data";
#endif
}

std::string defaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".local" / "share";
  else
    base = ".";
  return (base / "ringfall" / "prefs.db").string();
}

// The log a player can attach to a report, kept small: the one before it stays as ringfall.log.1.
constexpr size_t kLogLimitBytes = size_t(1) << 20;

// $XDG_STATE_HOME/ringfall/ringfall.log, else ~/.local/state/ringfall/ringfall.log; its folder is
// made, for its owner only. "" when there is no home to put it in.
std::string defaultLogPath() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  fs::path base;
  // The base directory specification ignores a relative path.
  if (xdg && *xdg == '/')
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".local" / "state";
  else
    return "";
  fs::path dir = base / "ringfall";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (::chmod(dir.c_str(), 0700) != 0) return "";
  return (dir / "ringfall.log").string();
}

// The save's layout, stored in it: a later version that changes the layout reads this first.
constexpr const char* kSaveFormatKey = "saveFormat";
constexpr int kSaveFormat = 1;
}  // namespace

// Everything a run owns, in the order it is made; it goes in the reverse order.
struct Program::Run {
  explicit Run(Options options) : opt(std::move(options)) {}
  Options opt;
  std::string error;
  // Everything below runs on this engine; it goes after the window, renderer and mixer.
  engine::Engine running;
  // What outlives a scene reload, on that engine; it goes after the scene is cleared.
  Game game;
  // The dump's sections and the bots; the script's commands and hooks point at them.
  StateDump dump;
  Bot bot;
  ScriptRunner script;
  engine::window::Window window;
  engine::render::Renderer renderer;
  engine::audio::Mixer mixer;
  bool scripted = false;  // a script is followed (from --script, or handed in later)
  int code = 0;
};

Program::Program() = default;
Program::~Program() = default;

bool Program::picture(const std::string& path) {
  Run& r = *run_;
  if (!r.renderer.ready()) return false;
  if (r.opt.headless) r.renderer.DrawFrame();
  return r.renderer.SavePng(path);
}

std::optional<int> Program::Start(const std::vector<std::string>& args) {
  Options parsed;
  std::string problem;
  if (!ParseOptions(args, parsed, problem)) return fail(problem);
  if (parsed.help) {
    std::fputs(OptionsHelp().c_str(), stdout);
    return 0;
  }
  if (parsed.version) {
    std::puts(VersionLine().c_str());
    return 0;
  }

  // Room for the scene and a level of a thousand layers (about 2 MB): its first start then
  // reuses pages already in place rather than faulting in fresh ones mid-frame.
  engine::Memory::Reserve(size_t(8) << 20);
  run_ = std::make_unique<Run>(std::move(parsed));
  Options& opt = run_->opt;
  std::string& error = run_->error;
  Game& game = run_->game;
  StateDump& dump = run_->dump;
  Bot& bot = run_->bot;
  ScriptRunner& script = run_->script;
  engine::window::Window& window = run_->window;
  engine::render::Renderer& renderer = run_->renderer;
  engine::audio::Mixer& mixer = run_->mixer;

  std::string dataDir = opt.dataDir.empty() ? defaultDataDir() : opt.dataDir;
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) return fail("the data folder '" + dataDir + "' does not exist");
  engine::Resources::SetDataFolder(dataDir);

  if (!opt.logPath.empty()) {
    if (!engine::Log::OpenTranscript(opt.logPath, VersionLine()))
      return fail("cannot write the log file '" + opt.logPath + "'");
  } else if (std::string log = defaultLogPath();
             log.empty() || !engine::Log::OpenRotatingTranscript(log, VersionLine(), kLogLimitBytes)) {
    // The game plays on without it.
    GameLog::Warning(
        (log.empty() ? std::string("no home folder for the log file") : "cannot write the log file '" + log + "'") +
            "; --log FILE writes it elsewhere",
        GameLog::OffScreen);
  }
  // The frame clock first: the wall clock runs on it.
  // Headless runs repeat exactly unless told otherwise.
  if (opt.fixedDt > 0.0f)
    engine::Time::SetFixedFrameTime(opt.fixedDt);
  else if (opt.headless)
    engine::Time::SetFixedFrameTime(1.0f / 60.0f);
  if (!opt.clock.empty() && !engine::WallClock::SetLocal(opt.clock))
    return fail("--clock needs a local time like 2026-12-23T09:30:00, not '" + opt.clock + "'");
  // Headless frames run faster than real time: the wall clock follows them from the host's time
  // at start, so play times, refills and stamps match what was simulated.
  if (opt.clock.empty() && opt.headless) engine::WallClock::SetUtcMillis(engine::WallClock::NowUtcMillis());
  if (!opt.lang.empty()) engine::Application::SetSystemLanguage(opt.lang);

  // Data that cannot make a game stops the start, before anything is logged, the save is opened
  // or a scene is built.
  if (std::optional<DataCheck::Fault> fault = DataCheck::Run()) {
    if (!opt.headless) engine::window::Window::ShowError("Ringfall", fault->Line());
    return fail(fault->Line());
  }

  // Without --seed every launch would build the same towers: the seed comes from the system
  // then, and is told (log and dump) so that --seed repeats the run.
  const uint64_t seed = opt.seed ? *opt.seed : uint64_t(std::random_device{}());
  if (!opt.seed)
    GameLog::Info("[ringfall] no --seed: this run's seed is " + std::to_string(seed) + " (--seed " +
                      std::to_string(seed) + " repeats it)",
                  GameLog::OffScreen);
  engine::Random::InitState(seed);

  // The script's commands and hooks point at the dump's sections and the bots.
  // ad fill|nofill|fail … steers the local ad services.
  script.Register("ad",
                  {[](const ScriptRunner::Command& c) { return engine::services::AdServices::CheckCommand(c.args); },
                   [](const ScriptRunner::Command& c) { return engine::services::AdServices::RunCommand(c.args); },
                   {}});
  // iap approve|cancel|decline|… answers and steers the local sandbox store.
  script.Register("iap",
                  {[](const ScriptRunner::Command& c) { return engine::services::SandboxStore::CheckCommand(c.args); },
                   [](const ScriptRunner::Command& c) { return engine::services::SandboxStore::RunCommand(c.args); },
                   {}});
  RegisterBotCommands(script, bot);
  bot.SetSeed(seed);
  if (opt.autoplay == "win")
    bot.SetMode(Bot::Mode::Win);
  else if (opt.autoplay == "lose")
    bot.SetMode(Bot::Mode::Lose);
  else if (opt.autoplay == "human")
    bot.SetMode(Bot::Mode::Human);
  if (!opt.scriptPath.empty() && !script.Load(opt.scriptPath, error)) return fail(error);
  run_->scripted = !opt.scriptPath.empty();
  script.dumpHook = [&dump](const std::string& path) { return dump.Write(path); };

  std::string store = opt.storePath.empty() ? defaultStorePath() : opt.storePath;
  // The default save's folder is the game's own: private, whoever made it. A folder given with
  // --store is only made private when the store creates it.
  if (opt.storePath.empty()) fs::permissions(fs::path(store).parent_path(), fs::perms::owner_all, ec);
  // The save file is this game's own while it runs: a second game on it stops here, and so does
  // a second tab of the browser on the save its first holds.
  const bool heldElsewhere = engine::HostStorage::HeldElsewhere();
  if (!heldElsewhere) engine::Prefs::Open(store);
  switch (heldElsewhere ? engine::Prefs::Access::InUse : engine::Prefs::State()) {
    case engine::Prefs::Access::InUse: {
      const std::string text = Localization::SystemText("SAVE_IN_USE");
      if (!opt.headless) engine::window::ShowAlert("Ringfall", text);
      return fail("the save '" + store + "' is in use by another game: " + text);
    }
    case engine::Prefs::Access::ReadOnly: {
      const std::string text = Localization::SystemText("SAVE_READ_ONLY");
      std::fprintf(stderr, "ringfall: the save '%s' cannot be written: %s\n", store.c_str(), text.c_str());
      if (!opt.headless) engine::window::ShowAlert("Ringfall", text);
      break;
    }
    case engine::Prefs::Access::Memory:
      GameLog::Warning("the store '" + store + "' could not be opened; progress is kept in memory only",
                       GameLog::OffScreen);
      break;
    case engine::Prefs::Access::File:
      break;
  }
  // The sandbox store's own record of purchases lives beside the save file.
  engine::services::SandboxStore::Open(engine::services::SandboxStore::TransactionsPathFor(store));
  if (int format = engine::Prefs::GetInt(kSaveFormatKey); engine::Prefs::HasKey(kSaveFormatKey)) {
    if (format > kSaveFormat)
      GameLog::Warning("the save file '" + store + "' has save format " + std::to_string(format) +
                           ", newer than this version's " + std::to_string(kSaveFormat) +
                           "; it is read as far as it can be",
                       GameLog::OffScreen);
  } else if (engine::Prefs::State() != engine::Prefs::Access::ReadOnly) {
    // A save that cannot be written was told of once, above; not again for this key.
    engine::Prefs::SetInt(kSaveFormatKey, kSaveFormat);
  }

  // The semantic version alone: a dump does not change with every commit.
  dump.AddSection("version", [] { return StateDump::Json(SemanticVersion()); });
  dump.AddSection("seed", [seed] { return StateDump::Json(seed); });
  RegisterGameDumps(dump);
  RegisterTowerDump(dump);
  RegisterUiDump(dump);
  RegisterBallDump(dump);
  RegisterCameraDump(dump);
  RegisterMetaDump(dump);
  RegisterShopDump(dump);
  RegisterSkinsDump(dump);
  RegisterBotDump(dump, bot);
  // A window when playing; with --headless only when a picture is asked for, drawn offscreen.
  const bool draw = !opt.headless || !opt.screenshotPath.empty() || script.wantsScreenshots();
  engine::window::WindowOptions wo;
  wo.hostPaced = hostPaced_;
  if (!opt.windowSize.empty()) {
    auto x = opt.windowSize.find('x');
    wo.width = std::stoi(opt.windowSize.substr(0, x));
    wo.height = std::stoi(opt.windowSize.substr(x + 1));
  }
  // Without a window the screen is still the size asked for: layout and drags are measured by it.
  engine::Screen::Current().width = wo.width;
  engine::Screen::Current().height = wo.height;
  if (draw) {
    wo.headless = opt.headless;
    if (!window.Open(wo) || !renderer.Init(window.pixelWidth(), window.pixelHeight())) {
      std::string why = window.isOpen() ? renderer.lastError() : window.lastError();
      if (!opt.headless) return fail("cannot open the game window: " + why);
      GameLog::Warning("drawing is not available here (" + why + "); no screenshot will be written",
                       GameLog::OffScreen);
    } else {
      renderer.SetPresent(!opt.headless);
      window.SetResizeHandler([&renderer](int w, int h) { renderer.Resize(w, h); });
      // Offscreen nobody sees a frame but the pictures: each is drawn when it is taken, from the
      // scene as the last frame left it, with smoothed edges whatever they cost.
      if (opt.headless) {
        renderer.SetSamples(kPictureSamples);
      } else {
        engine::Engine::SetRenderHook([&renderer, &window, drawn = 0]() mutable {
          // What the first minutes of play would make, the software driver's compiles among it
          // (a tenth of a second), is made once the first frame is up.
          if (++drawn == 2) renderer.WarmUp(GameScene::LaterPictures());
          renderer.DrawFrame();
          window.Swap();
        });
      }
    }
  }
  mixer.Init(!opt.headless);
  LoadMusic(mixer);
  RegisterMusicDump(dump, mixer);
  script.screenshotHook = [this](const std::string& path) { return picture(path); };

  GameScene::Register(game, opt.debugOverlay);
  engine::Physics::Install();

  engine::SceneManager::LoadNow(0);

  return std::nullopt;
}

bool Program::Step() {
  Run& r = *run_;
  if (engine::Application::quitRequested()) return false;
  if (r.opt.frames >= 0 && engine::Time::frameCount >= r.opt.frames) return false;
  if (r.scripted) {
    if (!r.script.Step(r.error)) {
      r.code = fail(r.error);
      return false;
    }
    if (r.script.quitRequested()) return false;
    if (r.script.finished() && r.opt.headless && r.opt.frames < 0) return false;
  }
  r.bot.Step();
  if (r.window.isOpen()) r.window.PumpEvents();
  engine::Engine::Frame();
  return true;
}

std::string Program::RunScript(const std::string& text) {
  if (!run_) return "the program is not running";
  std::string error;
  if (!run_->script.LoadText(text, error)) return error;
  run_->scripted = true;
  return "";
}

std::string Program::RectOf(const std::string& name) const {
  const engine::GameObject* g = run_ ? ScriptRunner::ShownNamed(name) : nullptr;
  if (!g) return "null";
  const engine::Rect r = engine::ScreenRectOf(g);
  return StateDump::Json::array({r.x, r.y, r.width, r.height}).dump();
}

void Program::SetAway(bool away) {
  if (!run_ || !run_->window.isOpen()) return;
  run_->window.SetAway(away);
  // A hidden page may never get another frame: what the pause wrote is copied now.
  engine::HostStorage::EndFrame();
}

bool Program::paced() const { return !run_->opt.headless && !run_->window.isOpen(); }

int Program::Finish() {
  Run& r = *run_;
  const Options& opt = r.opt;
  int code = r.code;
  // The last frame's picture, before quitting touches the scene.
  const bool shot = opt.screenshotPath.empty() || picture(opt.screenshotPath);
  engine::Engine::NotifyQuit();
  if (!opt.dumpPath.empty() && !r.dump.Write(opt.dumpPath)) code = fail("cannot write the dump '" + opt.dumpPath + "'");
  if (!shot) code = fail("cannot write the screenshot '" + opt.screenshotPath + "'");
  engine::Engine::SetRenderHook(nullptr);
  r.mixer.Shutdown();
  engine::services::AdServices::Shutdown();
  engine::services::SandboxStore::Shutdown();
  engine::World::Current().Clear();
  engine::Prefs::Close();
  r.renderer.Shutdown();
  r.window.Close();
  engine::Log::OpenTranscript("");
  run_.reset();
  return code;
}

std::string Program::Dump() const { return run_ ? run_->dump.Build().dump(2) : std::string(); }

int RunProgram(const std::vector<std::string>& args) {
  Program program;
  if (std::optional<int> code = program.Start(args)) return *code;
  // Without a window a played run still keeps to the display's pace.
  const auto frameBudget = std::chrono::microseconds(1000000 / 60);
  for (;;) {
    const auto start = std::chrono::steady_clock::now();
    if (!program.Step()) break;
    if (program.paced()) std::this_thread::sleep_until(start + frameBudget);
  }
  return program.Finish();
}
