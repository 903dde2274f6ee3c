// Frames drawn at 540x960 through the offscreen driver (the software rasteriser here).
//  - BM_GameFrame: the real game scene at level 1 and level 1,000, while the ball plays (the bot
//    steers between frames, untimed), with sharp edges (smoothing 0), the edge pass (1) and 4x
//    multisampling (4). Goal: median frame ≤ 8 ms on 2 cores (taskset -c 0,1, LP_NUM_THREADS=2)
//    with the smoothing the window picks there: none on 2 cores, the edge pass from 4 cores.
//  - BM_ScreenFrame: the real screens at level 1 with sharp edges: play, the death screen, the
//    finish panel, the shop, and two boxes at once (the seven-day page over the shop). Goal:
//    median ≤ 8 ms on 2 cores for each, as for play; `p99_ms` is the 99th percentile.
//  - BM_TowerFrame: a synthetic tower (layers x 12 ring segments, a ball, a few widgets).
//    Goal: fewer than 100 draw calls, median frame < 8 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ProgramEngine.h"
#include "Samples.h"
#include "app/Bot.h"
#include "ball/BallController.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/services/AdServices.h"
#include "platform/window/SdlWindow.h"
#include "profile/RunState.h"
#include "scene/Game.h"
#include "scene/GameScene.h"
#include "tower/TowerController.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;
// Twelve segments make 30 degrees each. The mesh's sweep and the turn between neighbours are both
// derived from this number, so a ring still closes if it changes.
constexpr int kSegments = 12;

// ok is true only when both the window opened and the renderer initialised; otherwise error holds
// the message of the step that failed.
struct Target {
  window::Window win;
  render::Renderer renderer;
  std::string error;
  bool ok = false;
};

Target& target() {
  static Target* t = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetEcho(false);
    auto* t = new Target;  // lives for the whole run: the context must outlast every benchmark
    window::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.headless = true;
    o.vsync = false;
    if (!t->win.Open(o))
      t->error = t->win.lastError();
    else if (!t->renderer.Init(kWidth, kHeight))
      t->error = t->renderer.lastError();
    else
      t->ok = true;
    return t;
  }();
  return *t;
}

// The work of every thread of the process (the rasteriser's too), in ms.
double processCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// Builds a solid ring segment between angles a0 and a1 (radians), radii r0 and r1, and heights 0
// and h. Each slice adds a top, bottom, outer and inner quad, and two caps close the ends. Quads
// share no vertices, so the normals stay flat across the edges. With 6 steps that is 6 * 4 + 2 =
// 26 quads, or 104 vertices and 52 triangles.
MeshPtr sector(float a0, float a1, float r0, float r1, float h, int steps) {
  auto m = std::make_shared<Mesh>();
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Taken before the insert, so it is the index of corner a. The triangles are a-c-b and a-d-c;
    // callers order the corners so that this winding faces out of the solid, and swapping two
    // corners would turn the face inwards.
    int base = int(m->vertices.size());
    m->vertices.insert(m->vertices.end(), {a, b, c, d});
    m->triangles.insert(m->triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  };
  auto P = [](float r, float a, float y) { return Vec3{r * std::cos(a), y, r * std::sin(a)}; };
  for (int s = 0; s < steps; ++s) {
    // A slice's end is computed just as the next slice's start, so neighbours meet without a
    // crack. A 30 degree segment in 6 steps has slices of 5 degrees.
    float u0 = a0 + (a1 - a0) * float(s) / float(steps), u1 = a0 + (a1 - a0) * float(s + 1) / float(steps);
    quad(P(r0, u0, h), P(r1, u0, h), P(r1, u1, h), P(r0, u1, h));
    quad(P(r0, u0, 0), P(r0, u1, 0), P(r1, u1, 0), P(r1, u0, 0));
    quad(P(r1, u0, 0), P(r1, u1, 0), P(r1, u1, h), P(r1, u0, h));
    quad(P(r0, u0, 0), P(r0, u0, h), P(r0, u1, h), P(r0, u1, 0));
  }
  // The caps show wherever the neighbouring segment is switched off to make a gap.
  quad(P(r0, a0, 0), P(r1, a0, 0), P(r1, a0, h), P(r0, a0, h));
  quad(P(r0, a1, 0), P(r0, a1, h), P(r1, a1, h), P(r1, a1, 0));
  m->RecalculateNormals();
  return m;
}

// Makes a unit sphere from (seg + 1) rows of (seg + 1) vertices, running from the top pole down.
// The last column repeats the first to close the seam. seg must be above 0, since both angles
// divide by it.
MeshPtr sphere(int seg) {
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= seg; ++i)
    for (int j = 0; j <= seg; ++j) {
      float th = kPi * float(i) / float(seg), ph = 2 * kPi * float(j) / float(seg);
      Vec3 p{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      m->vertices.push_back(p);
      // At radius 1 around the origin a point is its own unit normal.
      m->normals.push_back(p);
    }
  for (int i = 0; i < seg; ++i)
    for (int j = 0; j < seg; ++j) {
      // a and b are the same column in two adjacent rows, seg + 1 indices apart. For seg 20, row
      // 1, column 2: a = 23 and b = 44.
      int a = i * (seg + 1) + j, b = a + seg + 1;
      m->triangles.insert(m->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

MaterialPtr material(Color c) {
  auto m = std::make_shared<Material>();
  m->SetColor("_Color", c);
  m->SetColor("_SpecColor", {0.2f, 0.2f, 0.2f, 1});
  return m;
}

// Creates a child object with its rectangle pinned to a single anchor point, then adds the widget
// W and returns it for the caller to fill in.
template <class W>
W* widget(GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* g = World::Current().Create("widget", parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return g->AddComponent<W>();
}

// The tower the game shows: rings of segments around a pole, a ball above, a HUD.
GameObject* buildScene(int layers, bool meshPerSegment) {
  // Starts from an empty world, so objects of an earlier run are not drawn along with this scene.
  World::Current().Clear();
  GameObject* cam = World::Current().Create("Main Camera");
  cam->tag = "MainCamera";
  cam->SetLocalPosition({0, 3.5f, -11});
  cam->SetLocalRotation(Quat::Euler(18, 0, 0));
  cam->AddComponent<Camera>()->fieldOfView = 60;

  GameObject* tower = World::Current().Create("Tower");
  auto pole = World::Current().Create("Pole", tower);
  // The pole is a unit sphere stretched to half the tower's height and lowered by as much. For 10
  // layers it reaches from y = 0 to -32, and the lowest layer sits at -28.8.
  pole->SetLocalScale({0.9f, float(layers) * 1.6f, 0.9f});
  pole->SetLocalPosition({0, -float(layers) * 1.6f, 0});
  pole->AddComponent<MeshFilter>()->sharedMesh = sphere(24);
  pole->AddComponent<MeshRenderer>()->SetSharedMaterial(material({0.9f, 0.9f, 0.95f, 1}));

  MeshPtr shared = sector(0, 2 * kPi / kSegments, 1.0f, 3.0f, 0.35f, 6);
  // All segments share these two materials, so the variants differ in their meshes alone.
  MaterialPtr safe = material({0.2f, 0.6f, 1.0f, 1}), danger = material({0.15f, 0.15f, 0.2f, 1});
  for (int l = 0; l < layers; ++l) {
    GameObject* ring = World::Current().Create("Layer", tower);
    ring->SetLocalPosition({0, -float(l) * 3.2f, 0});
    ring->SetLocalRotation(Quat::Euler(0, float(l * 37 % 360), 0));
    for (int s = 0; s < kSegments; ++s) {
      GameObject* seg = World::Current().Create("Segment", ring);
      seg->SetLocalRotation(Quat::Euler(0, float(s) * 360.0f / kSegments, 0));
      // The switch gives each segment its own copy of the same geometry, 1,320 meshes at 110
      // layers, so the renderer cannot rely on segments sharing one mesh object.
      seg->AddComponent<MeshFilter>()->sharedMesh =
          meshPerSegment ? sector(0, 2 * kPi / kSegments, 1.0f, 3.0f, 0.35f, 6) : shared;
      seg->AddComponent<MeshRenderer>()->SetSharedMaterial((s + l) % 5 == 0 ? danger : safe);
      // The gap moves 5 segments on per layer: 0, 5, 10, then 15 % 12 = 3. The object stays in the
      // world but inactive, which leaves 11 active segments a layer.
      if (s == (l * 5) % kSegments) seg->SetActive(false);  // the gap
    }
  }
  GameObject* ball = World::Current().Create("Ball");
  ball->SetLocalPosition({0, 1.2f, -2.0f});
  ball->SetLocalScale({0.45f, 0.45f, 0.45f});
  ball->AddComponent<MeshFilter>()->sharedMesh = sphere(20);
  ball->AddComponent<MeshRenderer>()->SetSharedMaterial(material({1, 0.3f, 0.2f, 1}));

  GameObject* hud = World::Current().Create("HUD");
  hud->AddComponent<Canvas>();
  hud->AddComponent<RectTransform>();
  hud->AddComponent<CanvasScaler>();
  auto* score = widget<Text>(hud, {0.5f, 1}, {0, -160}, {600, 140});
  score->text = "1234";
  score->fontSize = 110;
  score->bold = true;
  auto* bar = widget<Image>(hud, {0.5f, 1}, {0, -60}, {700, 36});
  bar->color = {1, 1, 1, 0.3f};
  bar->cornerRadius = 18;
  // Hung on the bar's centre at the bar's own size, so it lies exactly over it.
  auto* fill = widget<Image>(bar->gameObject(), {0.5f, 0.5f}, {0, 0}, {700, 36});
  fill->color = {1, 0.8f, 0.2f, 1};
  fill->filled = true;
  fill->fillAmount = 0.4f;
  fill->cornerRadius = 18;
  auto* level = widget<Text>(hud, {0.5f, 1}, {-420, -60}, {120, 60});
  level->text = "12";
  level->fontSize = 44;
  auto* next = widget<Text>(hud, {0.5f, 1}, {420, -60}, {120, 60});
  next->text = "13";
  next->fontSize = 44;
  widget<Image>(hud, {1, 1}, {-80, -80}, {90, 90})->sprite = "gear";
  auto* hint = widget<Text>(hud, {0.5f, 0}, {0, 200}, {900, 80});
  hint->text = "<color=#ffd040>Hold</color> and drag to turn the tower";
  hint->fontSize = 40;
  return tower;
}

void BM_TowerFrame(benchmark::State& state) {
  bench::ProgramEngine();
  Target& t = target();
  if (!t.ok) {
    state.SkipWithError(("no offscreen GL context: " + t.error).c_str());
    return;
  }
  Screen::Current().width = kWidth;
  Screen::Current().height = kHeight;
  GameObject* tower = buildScene(int(state.range(0)), state.range(1) != 0);
  // Warm-up: uploads, text and atlas happen once, not in the timed frames.
  for (int i = 0; i < 3; ++i) t.renderer.DrawFrame();
  t.renderer.Finish();

  std::vector<double> ms;
  float angle = 0;
  for (auto _ : state) {
    angle += 2.0f;  // the player keeps turning the tower
    tower->SetLocalRotation(Quat::Euler(0, angle, 0));
    auto start = std::chrono::steady_clock::now();
    t.renderer.DrawFrame();
    t.renderer.Finish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (!ms.empty()) state.counters["frame_median_ms"] = bench::Median(ms);
  state.counters["draw_calls"] = t.renderer.drawCallsLastFrame();
  // A look at what was measured: RINGFALL_BENCH_PNG=/tmp/frame.png keeps the last frame.
  if (const char* png = std::getenv("RINGFALL_BENCH_PNG")) t.renderer.SavePng(png);
  state.counters["objects_drawn"] = t.renderer.lastFrameStats().objectsDrawn;
  World::Current().Clear();
}
BENCHMARK(BM_TowerFrame)
    ->ArgNames({"layers", "mesh_per_segment"})
    ->Args({10, 0})
    ->Args({110, 0})
    ->Args({10, 1})
    ->Args({110, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Each iteration plays a frame untimed, then times its drawing: wall clock and the process's CPU.
void timeGameFrames(benchmark::State& state, render::Renderer& renderer, Bot& bot, std::vector<double>& ms,
                    std::vector<double>& cpu) {
  for (int i = 0; i < 3; ++i) renderer.DrawFrame();  // uploads and text happen once
  renderer.Finish();
  for (auto _ : state) {
    state.PauseTiming();
    bot.Step();
    Engine::Frame();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuMs();
    renderer.DrawFrame();
    renderer.Finish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    cpu.push_back(processCpuMs() - cpuStart);
  }
}

void BM_GameFrame(benchmark::State& state) {
  bench::ProgramEngine();
  Target& t = target();
  if (!t.ok) {
    state.SkipWithError(("no offscreen GL context: " + t.error).c_str());
    return;
  }
  Screen::Current().width = kWidth;
  Screen::Current().height = kHeight;
  const int level = int(state.range(0));
  // The second argument: 0 sharp edges, 1 the edge pass, 2 or more that many samples a pixel.
  const int smoothing = int(state.range(1));
  t.renderer.SetEdgePass(smoothing == 1);
  t.renderer.SetSamples(smoothing >= 2 ? smoothing : 0);
  Resources::SetDataFolder(RINGFALL_DATA);
  Prefs::OpenInMemory();
  Prefs::SetInt("currentSpirit", 5);
  Prefs::SetInt("isFirstPlay", 0);
  Prefs::SetInt("currentLevel", level);
  Prefs::SetString("lastrewards", "2026#3#7#0#0");
  Time::SetFixedFrameTime(1.0f / 60.0f);
  WallClock::SetLocal("2026-03-07T10:00:00");
  Random::InitState(42);
  World::Current().Clear();
  Game game;  // fresh for each run: the play state that outlives scenes starts afresh
  GameScene::Register(game);
  Physics::Install();
  SceneManager::LoadNow(0);
  Bot bot;
  bot.SetMode(Bot::Mode::Win);
  // Into play: the start tap, the start animation, the first bounces.
  for (int i = 0; i < 240; ++i) {
    bot.Step();
    Engine::Frame();
  }
  std::vector<double> ms, cpu;
  timeGameFrames(state, t.renderer, bot, ms, cpu);
  bot.SetMode(Bot::Mode::Off);
  if (!ms.empty()) state.counters["frame_median_ms"] = bench::Median(ms);
  if (!cpu.empty()) state.counters["cpu_median_ms"] = bench::Median(cpu);
  state.counters["draw_calls"] = t.renderer.drawCallsLastFrame();
  state.counters["objects_drawn"] = t.renderer.lastFrameStats().objectsDrawn;
  state.counters["widgets"] = t.renderer.lastFrameStats().widgets;
  if (const char* png = std::getenv("RINGFALL_BENCH_PNG")) t.renderer.SavePng(png);
  services::AdServices::Shutdown();
  World::Current().Clear();
}
// Arguments are the 0-based level (0 is level 1, 999 is level 1,000) and the edge smoothing.
BENCHMARK(BM_GameFrame)
    ->ArgNames({"level", "smoothing"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 4})
    ->Args({999, 0})
    ->Args({999, 1})
    ->Args({999, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// The shown object of that name, as a script's wait-for finds it.
GameObject* shown(const char* name) {
  GameObject* g = World::Current().Find(name);
  return g && g->activeInHierarchy() ? g : nullptr;
}

bool tapShown(const char* name) {
  GameObject* g = shown(name);
  auto* b = g ? g->GetComponent<Button>() : nullptr;
  if (!b || !b->enabled() || !b->interactable) return false;
  b->Click();
  return true;
}

enum Screen_ { kPlay, kDeath, kFinish, kShop, kTwoBoxes };

void BM_ScreenFrame(benchmark::State& state, int screen) {
  bench::ProgramEngine();
  Target& t = target();
  if (!t.ok) {
    state.SkipWithError(("no offscreen GL context: " + t.error).c_str());
    return;
  }
  Screen::Current().width = kWidth;
  Screen::Current().height = kHeight;
  t.renderer.SetEdgePass(false);
  t.renderer.SetSamples(0);
  Resources::SetDataFolder(RINGFALL_DATA);
  Prefs::OpenInMemory();
  Prefs::SetInt("currentSpirit", 5);
  Prefs::SetInt("isFirstPlay", 0);
  Prefs::SetInt("currentLevel", 0);
  // Today's login counted keeps the seven-day page shut; left uncounted, it opens by itself.
  if (screen != kTwoBoxes) Prefs::SetString("lastrewards", "2026#3#7#0#0");
  Time::SetFixedFrameTime(1.0f / 60.0f);
  WallClock::SetLocal("2026-03-07T10:00:00");
  Random::InitState(42);
  World::Current().Clear();
  Game game;
  GameScene::Register(game);
  Physics::Install();
  SceneManager::LoadNow(0);
  Bot bot;
  auto frames = [&](int n, auto until) {
    for (int i = 0; i < n && !until(); ++i) {
      bot.Step();
      Engine::Frame();
    }
    return until();
  };
  auto never = [] { return false; };
  bool ready = true;
  switch (screen) {
    case kPlay:
      bot.SetMode(Bot::Mode::Win);
      frames(240, never);
      break;
    case kDeath:
      bot.SetMode(Bot::Mode::Lose);
      ready = frames(60 * 60, [] { return shown("restartMenu") != nullptr; });
      break;
    case kFinish:
      bot.SetMode(Bot::Mode::Win);
      ready = frames(60 * 60, [] { return shown("finishMenu") != nullptr; });
      break;
    case kShop:
    case kTwoBoxes:
      ready = frames(600, [] { return shown("ShopButton") != nullptr; }) && (frames(30, never), tapShown("ShopButton"));
      if (screen == kTwoBoxes) ready = ready && frames(120, [] { return shown("7day") != nullptr; });
      break;
  }
  if (!ready) {
    state.SkipWithError("the screen did not come up");
    World::Current().Clear();
    return;
  }
  // The box stays up: nobody taps while it is measured. Its intro has played.
  if (screen != kPlay) bot.SetMode(Bot::Mode::Off);
  frames(90, never);
  std::vector<double> ms, cpu;
  timeGameFrames(state, t.renderer, bot, ms, cpu);
  bot.SetMode(Bot::Mode::Off);
  if (!ms.empty()) {
    state.counters["frame_median_ms"] = bench::Median(ms);
    state.counters["p99_ms"] = bench::Percentile(ms, 0.99);
    // The work of every thread (the rasteriser's too): steadier than the clock on a busy machine.
    state.counters["cpu_median_ms"] = bench::Median(cpu);
  }
  state.counters["draw_calls"] = t.renderer.drawCallsLastFrame();
  state.counters["widgets"] = t.renderer.lastFrameStats().widgets;
  if (const char* png = std::getenv("RINGFALL_BENCH_PNG")) t.renderer.SavePng(png);
  services::AdServices::Shutdown();
  World::Current().Clear();
}
BENCHMARK_CAPTURE(BM_ScreenFrame, play, kPlay)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenFrame, death, kDeath)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenFrame, finish, kFinish)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenFrame, shop, kShop)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_ScreenFrame, two_boxes, kTwoBoxes)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
