// The ball controller: motion, layer passing, score and combo, contacts, power-ups, the level's
// end and the skin and scene effects. What outlives a scene reload is the game's RunState.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Types.h"
#include "diagnostics/Singletons.h"
#include "platform/Component.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/WallClock.h"
#include "profile/RunState.h"

namespace engine {
class Rigidbody;
struct PhysicMaterial;
struct Material;
class Collider;
class Image;
}  // namespace engine
class ColorScheme;
class ScorePopups;
class PlayScreens;
class TowerController;
class PumpkinRewardPopups;
class BallHeat;
class ComboCount;
class ScreenFlash;

class BallController : public engine::ComponentT<BallController>, public SceneSingleton<BallController> {
 public:
  // The screens play reports to; none in a scene without them. Wired by the scene builder.
  PlayScreens* screens = nullptr;
  // The scene's tower; found when the ball wakes.
  engine::Weak<TowerController> tower;

  // ===== Play flags read by the tower =================================================
  bool inPlay = true;          // the ball is in play; the tower turns only then
  bool gameStarted = false;    // set when play begins; the tower takes drags only then
  bool launchPending = false;  // give the ball its start velocity after this frame

  // ===== Play state ===================================================================
  float dropTime = 0.0f;  // seconds since the last contact
  bool isBat = false;
  float towerAngleAtEffect = 0.0f;
  int fallsInRow = 0;               // layers passed since the last ordinary segment
  engine::ObjectRef landedSegment;  // the segment last landed on
  int scoreNow = 3;
  int nextLayerIndex = 0;  // the next layer to pass
  bool bouncePending = false;
  int combo = 1;  // layers passed in a row: what the next one scores
  int sessionsCount = 0;
  int currentObjectLevel = 0;
  int currency = 0;
  bool inBoost = false;
  float flashTime = 0.0f;
  int glassLevel = 0;  // > 0: segments break like glass
  float restartButtonDelay = 1.0f;
  float startDrag = 1.5f, finalDrag = 0.8f;
  std::array<std::string, 7> versionNames{};

  // ===== Impact (how hard things hit: the camera's shake, the splat of a death) ==========
  static constexpr float kDeathShake = 6.0f, kDeathShakeSeconds = 0.35f;
  static constexpr float kSmashShake = 2.5f, kSmashShakeSeconds = 0.12f;
  static constexpr float kDeathMarkSize = 1.7f;
  static constexpr int kSmashBuzzMs = 35;  // a smash buzzes longer than a bounce
  static constexpr float kTrailGrowthPerLayer = 0.25f, kTrailMaxGrowth = 2.5f;
  // How long the combo trails are for a combo at a level: 1 up to the third layer in a row,
  // then growing with each layer, up to kTrailMaxGrowth.
  static float TrailGrowth(int64_t combo, int level);

  // ===== Scene content (wired by the scene; panels are looked up by name when unset) ==
  engine::Weak<engine::ParticleSystem> psSplash, psGlow, extraSplash, batEffect, fireworksEffect;
  engine::Weak<engine::AudioSource> pass, splash, death, gold, diamond, crown, winSound, glassBreakSound,
      glassSmashSound, fireworks;
  engine::Weak<engine::Animator> animator;
  engine::Weak<ColorScheme> colorScheme;
  engine::Weak<ScorePopups> scorePopups;
  engine::Weak<PumpkinRewardPopups> pumpkinPopups;
  engine::Weak<BallHeat> heat;                      // the ball's fever and super look
  engine::Weak<ComboCount> comboCount;              // "x3" beside the ball
  engine::Weak<ScreenFlash> smashFlash;             // the flash of a smashed layer
  std::shared_ptr<engine::PhysicMaterial> mat;      // the ball's bounce
  std::shared_ptr<engine::Material> smashMaterial;  // worn by the pieces of a smashed layer
  engine::ObjectRef scoreNowText, scoreText, levelFrom, levelTo, newRecord, best, bestScore, nowScore;
  engine::ObjectRef restartMenu, winMenu, finishMenu, reviveButton, restartButton, restartAdButton, bestUI, canvas;
  engine::ObjectRef finishLevelText, finishStamina, finishStaminaText, finishTimeText, finishSkinText, finishSkinIcon,
      finishSkinBar, finishSkinBarFill, progression, nextLevelText;
  engine::ObjectRef psFlash, movingEffects, stillEffects, brokenPieces;
  engine::GameObject* psPickup = nullptr;    // template: burst where a layer goes
  engine::GameObject* flyingIcon = nullptr;  // template: reward icon flying to its counter
  std::vector<engine::ObjectRef> objects, decal, skinEffectList;
  std::vector<int> currencyList;
  std::vector<engine::GameObject*> sceneEffects, endSceneEffects, frontSceneEffects, backSceneEffects,
      randomSceneEffects;

  // ===== Lifecycle ====================================================================
  void Awake() override;
  void Start() override;
  // Drag, layer passing, combo indicators, hell progress; timed as "mc".
  void Update() override;
  // The requested upward velocities.
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  // Time spent under a full-screen ad is not play time; a pause keeps the run's best.
  void OnApplicationPause(bool paused) override;
  // A closed app keeps the run's best; a quit after a death ends the run there.
  void OnApplicationQuit() override;
  void OnTriggerEnter(engine::Collider* other) override;

  // ===== Motion and scoring ===========================================================
  void addDepth();
  void CollectPumpkin();
  void FlyRewardIcon(const std::string& reward);
  void AddMoney(int money);
  void LevelUp();
  void UpdateObjects();
  int NetState() const;
  void StartBase();
  void StartWorld();
  void StartShort();
  void StartAnimations();
  void SocialAuthenticate();
  static void AuthCallback(bool success);
  static void PostCallback(bool success);
  // Drag for the current depth and fall time (base − fall, or base alone right after a flash).
  float DragFor(bool withFall) const;

  // ===== Contacts and breaking ========================================================
  void OnSolidContact(engine::GameObject* other);
  void OnTrigger(engine::GameObject* other);
  void BreakLayer(engine::GameObject* layer, bool force);
  void ForceDestroy(engine::GameObject* platform, bool isBounce);
  void destroyCurrent();
  void Boost();
  void Flash();
  void FlashDone();
  void ShakeCamera(float level, float time);
  void OnOrdinarySegment(engine::GameObject* other);
  bool shieldShown() const;
  bool atSmashThreshold() const;
  // How hot the ball is (BallHeat's levels): super when the next deadly segment breaks.
  int HeatLevel() const;
  // Layers passed in a row: the combo in units of what a layer scores on this level.
  int Streak() const;
  // The next layer, or null past the end of the tower.
  engine::GameObject* nextLayer() const;
  int layerCount() const;

  // ===== Skin and scene effects (small hooks) =========================================
  void OnPlaySkinEffect(int id, bool followBall);
  void OnPlaySceneEffect(int id, bool followBall);
  void playEndSceneEffect();
  void playFrontSceneEffect();
  void playBackSceneEffect();
  void playRandomSceneEffect();
  // Fireworks around the ball, every colour of them, and their sound.
  void playFireworks();
  void ToBat();
  void ToDracula();
  void CollectSkinMaterial(int id);

  // ===== Level end ====================================================================
  void Win();
  void Fail();
  // Stores the run's score as the best when it beats the stored one (normal games only), and
  // remembers the best the run started with, which the game-over card compares with.
  void KeepBest();
  // The best score before this run: what a record of this run is measured against.
  static int BestBeforeRun();
  void Revive();
  void NextLevel();
  void Next();
  void NextStage();
  void Restart();
  static void InterstitialClosed(const std::string& advertiser);
  static int SkinEarned();
  // Whole seconds played in this level: the current stretch plus the stretches before deaths.
  static int PlayedSeconds(const engine::DateTime& now);

  engine::Rigidbody* body() const;
  // The wired tower, or the scene's when nothing wired one (a scene built in part).
  TowerController* theTower() const;

 private:
  engine::Coroutine breakRoutine(engine::ObjectRef layer, std::vector<engine::ObjectRef> pieces, float ballX);
  engine::Coroutine boostRoutine();
  engine::Coroutine nextLevelRoutine();
  engine::Coroutine restartRoutine();
  // A normal game's run ends at the death a restart or a quit follows: it goes into the ranking.
  void rankEndedRun();
  bool restarting_ = false;              // a reload is on its way: a second tap must not charge again
  std::optional<int64_t> coveredSince_;  // wall clock (UTC ms) when a cover put the game on hold
  void splashMark();
  // A splash mark of the worn skin on a segment, under the ball, `size` times its own width.
  void markOn(engine::GameObject* seg, float size);
  void glassEffect();
  void bounceEffect();
  void nextSkinHint();
  void resolvePanels();
  void passLayer();
};
