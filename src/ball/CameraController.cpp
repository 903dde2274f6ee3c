/*
 * Each frame spends the running shake first and then sets the camera's height from the ball.
 * shake() only arms the shared timer fields; shakeStep() uses them up and writes the viewport.
 * GoUp() clears following before lift() starts, since Update() would otherwise overwrite each
 * lifted position.
 */
#include "ball/CameraController.h"

#include "diagnostics/PerformanceRecorder.h"
#include "platform/Random.h"
#include "platform/Time.h"

void CameraController::Awake() {
  camera = gameObject()->GetComponent<engine::Camera>();
  shakeRect = {0, 0, 1, 1};
}

void CameraController::Start() {
  shakeTime = defaultShakeTime;
  shakeRate = defaultShakeRate;
  frameTime = 0.03f;
  shakeDelta = 0.005f;
}

void CameraController::restoreShake() {
  shakeTime = defaultShakeTime;
  shakeRate = defaultShakeRate;
  // Already longer than 1/45 s (about 0.022), so at the default rate a new shake moves the view on
  // its first step.
  frameTime = 0.03f;
  shakeDelta = 0.005f;
  shaking = false;
}

void CameraController::shake(float level, float time) {
  shakeLevel = level;
  shakeTime = time;
  shaking = true;
}

void CameraController::shakeStep(float dt) {
  if (!shaking || shakeTime <= 0) return;
  shakeTime -= dt;
  if (shakeTime <= 0) {
    // The viewport goes back to the origin before the state is reset; otherwise the last offset
    // would stay on screen.
    shakeRect.x = 0;
    shakeRect.y = 0;
    if (camera) camera->rect = shakeRect;
    restoreShake();
    return;
  }
  frameTime += dt;
  if (shakeRate > 0 && frameTime > 1.0f / shakeRate) {
    frameTime = 0;
    shakeRect.x = shakeDelta * (shakeLevel * engine::Random::value() - 1);
    shakeRect.y = shakeDelta * (shakeLevel * engine::Random::value() - 1);
    if (camera) camera->rect = shakeRect;
  }
}

void CameraController::Update() {
  PerformanceScope scope("MainCamera");
  shakeStep(engine::Time::deltaTime);
  // A shaken viewport uncovers a strip of the clear colour: make it the foot of the sky.
  if (camera) camera->backgroundColor = engine::RenderSettings::Current().backgroundBottom;
  if (!following) return;
  engine::GameObject* ball = ballObject.get();
  if (!ball) return;
  engine::GameObject* self = gameObject();
  const engine::Vec3 p = self->position();
  // With an offset of 12 and the camera at 12, a ball at -3 pulls it to 9; a bounce back to 2
  // leaves it at 9.
  self->SetPosition({0, FollowHeight(p.y, ball->position().y, heightAboveBall), kCameraZ});
}

void CameraController::GoUp() {
  following = false;
  StartCoroutine(lift());
}

engine::Coroutine CameraController::lift() {
  float lifted = 0;
  while (lifted < kLiftSeconds) {
    co_await engine::NextFrame{};
    // The last step is cut to the time left, so the lift totals 15 units at any frame rate.
    const float step = std::min(engine::Time::deltaTime, kLiftSeconds - lifted);
    lifted += step;
    gameObject()->Translate({0, kLiftSpeed * step, 0});
  }
}
