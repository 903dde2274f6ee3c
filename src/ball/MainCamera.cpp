/*
 * Drives the viewport shake and the camera's height from one Update(). shake() fills in level and
 * time, shakeStep() counts them down and moves the viewport, and restoreShake() returns the
 * defaults for the next one. Following and lifting exclude each other through isFolloving, which
 * GoUp() clears before starting the coroutine.
 */
#include "ball/MainCamera.h"

#include "diagnostics/PerformanceRecoder.h"
#include "platform/Random.h"
#include "platform/Time.h"

void MainCamera::Awake() {
  selfCamera = gameObject()->GetComponent<engine::Camera>();
  changeRect = {0, 0, 1, 1};
}

void MainCamera::Start() {
  shakeTime = setShakeTime;
  fps = shakeFps;
  frameTime = 0.03f;
  shakeDelta = 0.005f;
}

void MainCamera::restoreShake() {
  shakeTime = setShakeTime;
  fps = shakeFps;
  // Exceeds the 1/45 s interval from the start, so at the default rate the first step after
  // shake() already shows an offset.
  frameTime = 0.03f;
  shakeDelta = 0.005f;
  isshakeCamera = false;
}

void MainCamera::shake(float level, float time) {
  shakeLevel = level;
  shakeTime = time;
  isshakeCamera = true;
}

void MainCamera::shakeStep(float dt) {
  if (!isshakeCamera || shakeTime <= 0) return;
  shakeTime -= dt;
  if (shakeTime <= 0) {
    // Puts the viewport back at the origin; restoreShake() resets the timers but not the
    // rectangle.
    changeRect.x = 0;
    changeRect.y = 0;
    if (selfCamera) selfCamera->rect = changeRect;
    restoreShake();
    return;
  }
  frameTime += dt;
  if (fps > 0 && frameTime > 1.0f / fps) {
    frameTime = 0;
    // With level 3 and a random value of 0.5 the offset is 0.005 * (1.5 - 1) = 0.0025 of the
    // viewport.
    changeRect.x = shakeDelta * (shakeLevel * engine::Random::value() - 1);
    changeRect.y = shakeDelta * (shakeLevel * engine::Random::value() - 1);
    if (selfCamera) selfCamera->rect = changeRect;
  }
}

void MainCamera::Update() {
  PerformanceScope scope("MainCamera");
  shakeStep(engine::Time::deltaTime);
  // A shaken viewport uncovers a strip of the clear colour: make it the foot of the sky.
  if (selfCamera) selfCamera->backgroundColor = engine::RenderSettings::Current().backgroundBottom;
  if (!isFolloving) return;
  engine::GameObject* ball = mc.get();
  if (!ball) return;
  engine::GameObject* self = gameObject();
  const engine::Vec3 p = self->position();
  // Height changes only when the ball drops more than Yoffset below the camera: from 12, a ball at
  // -5 brings it to 7.
  self->SetPosition({0, FollowHeight(p.y, ball->position().y, Yoffset), kCameraZ});
}

void MainCamera::GoUp() {
  isFolloving = false;
  StartCoroutine(lift());
}

engine::Coroutine MainCamera::lift() {
  float lifted = 0;
  while (lifted < kLiftSeconds) {
    co_await engine::NextFrame{};
    // Trimming the final step keeps the whole lift at 15 units, however long the last frame was.
    const float step = std::min(engine::Time::deltaTime, kLiftSeconds - lifted);
    lifted += step;
    gameObject()->Translate({0, kLiftSpeed * step, 0});
  }
}
