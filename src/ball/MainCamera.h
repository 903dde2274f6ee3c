// The main camera's controller: follows the ball down the tower, never up, shakes the view
// when glass breaks, and can lift itself away from the ball.
#pragma once
#include "common/Singletons.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class MainCamera : public engine::ComponentT<MainCamera>, public SingletonManager<MainCamera> {
 public:
  bool isshakeCamera = false;  // a shake is running
  float shakeLevel = 3.0f;     // amplitude factor of the shake
  float setShakeTime = 0.2f;   // shake duration restored after each shake, seconds
  float shakeFps = 45.0f;      // shake updates per second restored after each shake
  float fps = 45.0f;           // current shake update rate
  float shakeTime = 0.2f;      // remaining shake time, seconds
  float frameTime = 0.03f;     // time since the last shake offset, seconds
  float shakeDelta = 0.005f;   // shake offset unit, in viewport fractions
  engine::Camera* selfCamera = nullptr;
  engine::Rect changeRect{0, 0, 1, 1};  // the viewport while shaking
  float Yoffset = 12.0f;                // how far the camera stays above the ball
  engine::ObjectRef mc;                 // the ball
  bool isFolloving = true;              // the camera follows the ball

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

  // The followed height: the camera stays Yoffset above the lowest point the ball reached.
  static float FollowHeight(float cameraY, float ballY, float yOffset) {
    return (ballY < cameraY - yOffset ? ballY : cameraY - yOffset) + yOffset;
  }

 private:
  void shakeStep(float dt);
  void restoreShake();
  engine::Coroutine lift();
};
