// The main camera's controller: follows the ball down the tower, never up, shakes the view
// when glass breaks, and can lift itself away from the ball.
#pragma once
#include "diagnostics/Singletons.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class CameraController : public engine::ComponentT<CameraController>, public SceneSingleton<CameraController> {
 public:
  bool shaking = false;            // a shake is running
  float shakeLevel = 3.0f;         // amplitude factor of the shake
  float defaultShakeTime = 0.2f;   // shake duration restored after each shake, seconds
  float defaultShakeRate = 45.0f;  // shake updates per second restored after each shake
  float shakeRate = 45.0f;         // current shake update rate
  float shakeTime = 0.2f;          // remaining shake time, seconds
  float frameTime = 0.03f;         // time since the last shake offset, seconds
  float shakeDelta = 0.005f;       // shake offset unit, in viewport fractions
  engine::Camera* camera = nullptr;
  engine::Rect shakeRect{0, 0, 1, 1};  // the viewport while shaking
  float heightAboveBall = 12.0f;       // how far the camera stays above the ball
  engine::ObjectRef ballObject;        // the ball
  bool following = true;               // the camera follows the ball

  static constexpr float kCameraZ = -50.0f;
  static constexpr float kLiftSpeed = 15.0f;  // units per second while lifting
  static constexpr float kLiftSeconds = 1.0f;

  void Awake() override;
  void Start() override;
  // Shake, then follow; timed as "MainCamera".
  void Update() override;

  // Starts a shake of the given amplitude factor and duration; replaces one that runs.
  void shake(float level, float time);
  // Stops following and lifts the camera for a second; following resumes only when told.
  void GoUp();

  // The followed height: the camera stays heightAboveBall above the lowest point the ball reached.
  static float FollowHeight(float cameraY, float ballY, float yOffset) {
    return (ballY < cameraY - yOffset ? ballY : cameraY - yOffset) + yOffset;
  }

 private:
  void shakeStep(float dt);
  void restoreShake();
  engine::Coroutine lift();
};
