// Cost of one physics step with one falling ball over a tower of ring segments (12 a layer,
// 25 degrees each with narrow gaps between; layers 15 apart). Budget: median well below
// 20 us at 110 layers, and not far above the 10-layer cost.
#include <benchmark/benchmark.h>

#include "ProgramEngine.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 120.0f;
constexpr float kLayerGap = 15.0f;

enum Scene { kFalling, kFallingTurning, kLandingTurning };

GameObject* BuildTower(int layers) {
  World& w = World::Current();
  GameObject* tower = w.Create("tower");
  for (int l = 0; l < layers; ++l) {
    GameObject* layer = w.Create("layer", tower);
    layer->SetLocalPosition({0, -kLayerGap * float(l), 0});
    for (int s = 0; s < 12; ++s) {
      GameObject* seg = w.Create("segment", layer);
      auto* c = seg->AddComponent<SectorCollider>();
      c->innerRadius = 1.5f;
      c->outerRadius = 4.0f;
      c->startAngle = 30.0f * float(s);
      c->sweepAngle = 25.0f;
      c->bottom = -1.0f;
      c->height = 1.0f;
    }
  }
  return tower;
}

void StepOverTower(benchmark::State& state) {
  bench::ProgramEngine();
  const int layers = int(state.range(0));
  const auto scene = Scene(state.range(1));
  World::Current().Clear();
  Engine::SetPhysics(std::make_unique<physics::PhysicsWorld>());  // fresh for each run
  physics::PhysicsWorld& world = physics::PhysicsWorld::Current();
  world.gravity = {0, -220, 0};
  GameObject* tower = BuildTower(layers);
  GameObject* ball = World::Current().Create("ball");
  ball->AddComponent<SphereCollider>()->radius = 0.9f;
  auto* rb = ball->AddComponent<Rigidbody>();
  // Mid-air halfway down, or just above a layer's top so that it lands within the step.
  float layerTop = -kLayerGap * float(layers / 2);
  Vec3 start{2.7f, scene == kLandingTurning ? layerTop + 1.5f : layerTop + kLayerGap * 0.5f, 0.6f};
  ball->SetLocalPosition(start);
  world.Step(kDt);  // registers the tower
  int i = 0;
  for (auto _ : state) {
    ball->SetLocalPosition(start);
    rb->velocity = {0, -Physics::kMaxSpeed, 0};
    if (scene != kFalling) tower->SetLocalRotation(Quat::AngleAxis(float(i++ % 2) * 0.5f, {0, 1, 0}));
    world.Step(kDt);
  }
  state.counters["colliders"] = double(world.ColliderCount());
  const char* labels[] = {"mid-air", "mid-air, tower turning", "landing, tower turning"};
  state.SetLabel(labels[scene]);
  World::Current().Clear();
}

BENCHMARK(StepOverTower)
    ->ArgNames({"layers", "scene"})
    ->ArgsProduct({{10, 110}, {kFalling, kFallingTurning, kLandingTurning}})
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
