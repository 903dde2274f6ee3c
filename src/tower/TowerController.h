// The tower controller: builds the level's tower, turns it by the drag and strips its layers'
// decorations for the level kind and the theme. It loads the profile when the scene loads.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "common/Types.h"
#include "diagnostics/Singletons.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "profile/Profile.h"
#include "tower/TurnKeys.h"

class CsvTable;

// What the tower tells play, the camera and the screens, and asks of them. The tower's layer owns
// it, so the tower knows neither the ball nor the screens; the scene builder wires it.
class TowerEvents {
 public:
  virtual ~TowerEvents() = default;
  // The scene started (a rewarded video is asked for when none is ready).
  virtual void SceneStarted() = 0;
  // The scene loads into the next level: the camera follows and the screens start the game;
  // false when there are no screens to do it.
  virtual bool StartNextLevel() = 0;
  // A game was asked for without stamina: the shop opens on its stamina packs.
  virtual void OutOfStamina() = 0;
  // A hell stage's name (a localisation key) for the stage caption.
  virtual void StageNamed(const std::string& key) = 0;
  // The level's layers and pickups stand.
  virtual void LevelBuilt() = 0;
  // The level is shown: the ball is in play, the info bar of its kind and the game screen show.
  virtual void PlayBegins(bool hellStage) = 0;
  // A game started: the ball gets its start velocity after this frame.
  virtual void GameStarted() = 0;
  // Where the ball is (pickups keep clear of it).
  virtual engine::Vec3 BallPosition() const = 0;
  // Each frame: the tower turns only while the ball is in play, and takes drags only when the
  // game has started and no box covers it.
  virtual bool BallInPlay() const = 0;
  virtual bool DragBlocked() const = 0;
};

class TowerController : public engine::ComponentT<TowerController>, public SceneSingleton<TowerController> {
 public:
  // Scene load: hooks, frame rate, optional wipe of the store, then LoadProfile.
  void Awake() override;
  // Reads the profile from the store (also run at every game start) and hides the first
  // layer's candy and spiders.
  void LoadProfile();

  // Wired by the scene builder; none in a scene of the tower alone.
  TowerEvents* events = nullptr;

  // Instance fields of the scene used by the profile.
  bool wipeStoreOnLoad = false;  // empty the store at scene load
  std::vector<float> speedHistory;
  CsvTable* levelTableInUse = nullptr;  // the level table in use
  std::array<int, 15> gradeCounts{};
  std::vector<engine::ObjectRef> layers;  // layers, top to bottom

  // ===== Tower: level construction, rotation, layer decorations ======================
  // Scene values, set when the scene is built.
  std::vector<engine::GameObject*> begin, easy, mid, hard, harder, hell;  // layer templates by grade
  engine::GameObject* finish = nullptr;
  engine::GameObject* boost = nullptr;  // pickups scattered over a level
  engine::GameObject* flash = nullptr;
  engine::GameObject* pumpkin = nullptr;
  engine::GameObject* coin = nullptr;  // not placed by code: layers carry their own
  engine::GameObject* diamond = nullptr;
  engine::GameObject* crown = nullptr;
  engine::GameObject* polePiece = nullptr;  // one 15-unit piece of the pole
  engine::ObjectRef poleRoot;               // parent of the pole pieces
  engine::ObjectRef firstLayer;             // layers[0], part of the scene
  engine::ObjectRef dragHint;               // the drag hint for new players
  engine::ObjectRef fingerHint;             // the finger of a new player's first game (FingerHint)
  float nextLayerY = -15.0f;                // height of the next layer
  float nextLayerAngle = 40.0f;             // turn of the next graded layer, degrees

  // The drag (see tower/TowerRotation.h): degrees per screen width, then shares of the width:
  // the most drag counted in a frame, and the dead zones while held and at release.
  float rotateSpeed = 300.0f;
  float maxRotSpeed = 0.148f;
  float minSwipeDistX = 0.004f;
  float minReleaseDistX = 0.00001f;
  float currentAngle = 0.0f;       // the tower's turn, degrees
  float currentAngleSpeed = 0.0f;  // coasting after a swipe, degrees per second
  float startPosX = 0.0f;          // pointer x at the previous input frame
  long long playerTurnFrames = 0;  // frames the player's drag or keys turned the tower, ever

  // Scene start: the gift offer, then the pending next level or the menu's look of the first layer.
  void Start() override;
  // Turns the tower by the drag, timed as "Base".
  void Update() override;
  // Clears the old tower, reloads the profile, builds the level and resets the per-game counters.
  void StartGame();
  // Destroys every layer after the first.
  void DeleteLayers();
  // Builds the tower of the current level (or reward level, or hell stage).
  void CreateLevel();
  // The level-dependent boost, flash and pumpkins.
  void AddPickups();
  // Turns the tower back to angle 0.
  void TurnBackToStart();
  // Strips the decorations of layers[index] for the level kind and the chosen theme.
  void StripLayer(int index);
  // The theme rules on one child.
  void StripChild(ThemeType type, engine::GameObject* child);
  // The menu's look of the first layer.
  void StripFirstLayerForMenu(ThemeType type);
  // Paints and strips the first layer with the chosen theme.
  void ThemeFirstLayer();

 private:
  engine::Vec3 ballPosition() const;
  static void wearSkin(int id, bool keep);
  static bool ValidId(const char* what, int id);
  TurnKeys turnKeys_;
};
