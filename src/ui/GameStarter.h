// The way from the main screen into play: the ticket and stamina checks, the level's look,
// and the "MainCameraTap" animation, at whose end play starts.
#pragma once
#include "diagnostics/Singletons.h"
#include "platform/Component.h"
#include "platform/Effects.h"

class CameraController;

// On the scene object "mainstart"; also reached as a scene singleton.
class GameStarter : public engine::ComponentT<GameStarter>, public SceneSingleton<GameStarter> {
 public:
  static constexpr const char* kClip = "MainCameraTap";

  engine::Animation* anim = nullptr;  // the start animation, on the same object
  bool seenPlaying = false;           // the animation has been seen running
  CameraController* cameraController = nullptr;

  void Awake() override;
  // Watches the animation; at its end the camera follows, this object hides and play starts.
  void Update() override;

  // Starts a run: 0 for the numbered level, n ≥ 1 for hell stage n (costs a ticket).
  void StartAnimation(int hellStage = 0);
  // A smart banner at the bottom of the screen.
  void ShowBanner();
  // Erases the store and loads the game scene afresh.
  void EraseStoreAndReload();

  // The start component on "mainstart", shown or not; null outside the game scene.
  static GameStarter* Find();

 private:
  bool ended_ = false;
  float shownAt_ = 0.0f;  // the animation's time already shown (the tap's frame shows its first step)
  void finish();
  // The animation's look at normalised time t: the camera's push and the main screen fading out.
  void look(float t);
};
