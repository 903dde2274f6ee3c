// The camera and the scene's lighting settings.
#pragma once
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Math.h"

namespace engine {

class Camera : public DataComponentT<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Rect rect{0, 0, 1, 1};  // normalised viewport rectangle
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
  // The running engine's main camera: the one tagged "MainCamera" that woke last.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;
};

// Scene-wide lighting: the ambient light and one key light.
struct RenderSettings {
  Color ambientLight{0.45f, 0.45f, 0.5f, 1};
  Color keyLightColor{1, 1, 1, 1};
  Vec3 keyLightDirection{-0.3f, -0.8f, 0.5f};
  Color backgroundTop{0.2f, 0.3f, 0.5f, 1};
  Color backgroundBottom{0.1f, 0.1f, 0.2f, 1};
  // The running engine's.
  static RenderSettings& Current();
};

// What one engine's scene is seen through: its main camera and its lighting.
struct ViewState {
  Camera* mainCamera = nullptr;
  RenderSettings settings;
};

inline Camera* Camera::main() { return Engine::Running().view().mainCamera; }
inline RenderSettings& RenderSettings::Current() { return Engine::Running().view().settings; }

// A light object: its colour and intensity (direction from its rotation).
class Light : public DataComponentT<Light> {
 public:
  Color color = Color::white();
  float intensity = 1.0f;
};

}  // namespace engine
