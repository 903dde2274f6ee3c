// The loaded scene's controllers, set by the scene builder at each load, and the events of the
// lower layers (the profile's, the tower's) passed on to them. The game owns it.
#pragma once
#include "platform/Component.h"
#include "profile/Profile.h"
#include "tower/TowerController.h"

class BallController;
class CameraController;
class UiController;

class SceneLinks : public ProfileListener, public TowerEvents {
 public:
  engine::Weak<TowerController> tower;
  engine::Weak<BallController> ball;
  engine::Weak<UiController> ui;
  engine::Weak<CameraController> camera;

  // Finds the controllers of the scene being built and wires them to one another and to this.
  void Wire();

  // ProfileListener
  void CountersChanged() override;
  void HellTicketsChanged(int count) override;
  void SkinsChanged() override;
  void LevelKindLoaded(int levelKind) override;

  // TowerEvents
  void SceneStarted() override;
  bool StartNextLevel() override;
  void OutOfStamina() override;
  void StageNamed(const std::string& key) override;
  void LevelBuilt() override;
  void PlayBegins(bool hellStage) override;
  void GameStarted() override;
  engine::Vec3 BallPosition() const override;
  bool BallInPlay() const override;
  bool DragBlocked() const override;
};
