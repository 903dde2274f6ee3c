// The ball controller. Its class-wide fields outlive scene reloads; it also carries the
// profile setter through which every currency and purchase flag is changed and stored.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Singletons.h"
#include "common/Types.h"
#include "platform/Component.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/WallClock.h"

namespace engine {
class Rigidbody;
struct PhysicMaterial;
struct Material;
class Collider;
class Image;
}  // namespace engine
class colorManager;
class NewAddCoreText;
class NewAddNanGuaReward;

enum class RelaxGameType {
  RELAX_GAME_NORMAL = 0,
  RELAX_GAME_WORLD = 1,
  RELAX_GAME_SHORT = 2,
  RELAX_GAME_ANIM = 3,
  RELAX_GAME_SHORT_BIG = 4,
  RELAX_GAME_COLOR = 5,
  RELAX_GAME_POWERUP = 6,
  RELAX_GAME_TYPE_MAX = 7
};

class mc : public engine::ComponentT<mc>, public SingletonManager<mc> {
 public:
  static inline int score = 0;
  static inline PlayState stat = PlayState::Waiting;
  static inline PlayState statbak = PlayState::Waiting;  // state saved while an ad or preview covers the game
  static inline engine::DateTime startTime{};            // start of the timed part of the run
  static inline double _durTime = 0.0;                   // seconds played before the last revive
  static inline bool NextProcess = false;                // a win waits for its level-finished sequence
  static inline bool go2Next = false;                    // start the next level as soon as the scene loads
  static inline int nextRewards = -1;                    // -1: levels come from "GradeSet.csv"

  // Sets and stores one profile value by name; a negative value changes nothing.
  // Class-wide so that the profile can be changed while no ball is in the scene.
  static void setPrefs(const std::string& name, int value);

  // ===== Play flags read by the tower =================================================
  bool isActive = true;        // the ball is in play; the tower turns only then
  bool isGameStarted = false;  // set when play begins; the tower takes drags only then
  bool setStartUp = false;     // give the ball its start velocity after this frame

  // ===== Play state ===================================================================
  int callbaclmsg = -1;
  float dropTime = 0.0f;  // seconds since the last contact
  bool isBat = false;
  double vibrateTime = 0.0;
  float last = 0.0f;
  int diaoluoCount = 0;               // layers passed since the last ordinary segment
  engine::ObjectRef currentPlatform;  // the segment last landed on
  int scoreNow = 3;
  int currentPlayformId = 0;  // the next layer to pass
  bool setUpvelocity = false;
  int scoreInRow = 1;  // the combo
  int sessionsCount = 0;
  int currentObjectLevel = 0;
  int currency = 0;
  bool isInBoost = false;
  float flashTime = 0.0f;
  RelaxGameType gameId = RelaxGameType::RELAX_GAME_NORMAL;
  int isGlass = 0;  // > 0: segments break like glass
  float restartBTNTime = 1.0f;
  bool reviveShown = false;
  float startDrag = 1.5f, finalDrag = 0.8f;
  std::array<std::string, 7> versionNames{};

  // ===== Impact (how hard things hit: the camera's shake, the splat of a death) ==========
  static constexpr float kDeathShake = 6.0f, kDeathShakeSeconds = 0.35f;
  static constexpr float kSmashShake = 2.5f, kSmashShakeSeconds = 0.12f;
  static constexpr float kDeathMarkSize = 1.7f;
  static constexpr float kTrailGrowthPerLayer = 0.25f, kTrailMaxGrowth = 2.5f;
  // How long the combo trails are for a combo at a level: 1 up to the third layer in a row,
  // then growing with each layer, up to kTrailMaxGrowth.
  static float TrailGrowth(int64_t scoreInRow, int level);

  // ===== Scene content (wired by the scene; panels are looked up by name when unset) ==
  engine::Weak<engine::ParticleSystem> psSplash, psGlow, extraSplash, wBatEffect, wFireworks;
  engine::Weak<engine::AudioSource> pass, splash, death, gold, diamond, crown, openg, gbreak, sbreak, fireworks;
  engine::Weak<engine::Animator> animator;
  engine::Weak<colorManager> colorSchemen;
  engine::Weak<NewAddCoreText> m_newAddCoreText;
  engine::Weak<NewAddNanGuaReward> m_newAddNanGuaReward;
  std::shared_ptr<engine::PhysicMaterial> mat;  // the ball's bounce
  std::shared_ptr<engine::Material> mcMat;      // worn by the pieces of a smashed layer
  engine::ObjectRef scoreNowText, scoreText, levelFrom, levelTo, newRecord, best, bestScore, nowScore;
  engine::ObjectRef restartMenu, winMenu, finishMenu, reviveBTN, restartBTN, restartADBTN, bestUI, canvas;
  engine::ObjectRef finishLevelText, finishSpirit, finishSpiritText, finishTimeText, finishSkinText, finishSkinIcon,
      finishSkinBar, finishSkinBarProcess, progression, nextLevelText;
  engine::ObjectRef psFlash, wEffM, wEffS, wPlatforms;
  engine::GameObject* psPickup = nullptr;    // template: burst where a layer goes
  engine::GameObject* flyingIcon = nullptr;  // template: reward icon flying to its counter
  std::vector<engine::ObjectRef> objects, decal, skinEffectList;
  std::vector<int> currencyList;
  std::vector<engine::GameObject*> wScenceEffect, endScenceEffect, frontScenceEffect, backScenceEffect,
      randomScenceEffect;

  // ===== Lifecycle ====================================================================
  void Awake() override;
  void Start() override;
  // Drag, layer passing, combo indicators, hell progress; timed as "mc".
  void Update() override;
  // The requested upward velocities.
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  // Time spent under a full-screen ad is not play time.
  void OnApplicationPause(bool paused) override;
  void OnTriggerEnter(engine::Collider* other) override;

  // ===== Motion and scoring ===========================================================
  void addDepth();
  void pumpin();
  void picMove(const std::string& strName);
  void AddMoney(int money);
  void LevelUp();
  void UpdateObjects();
  int getNetState() const;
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
  void mcshark(float level, float time);
  void onM_CollideDefualt(engine::GameObject* other);
  bool shieldShown() const;
  bool atSmashThreshold() const;
  // The next layer, or null past the end of the tower.
  engine::GameObject* nextLayer() const;
  int layerCount() const;

  // ===== Skin and scene effects (small hooks) =========================================
  void OnPlaySkinEffect(int id, bool followBall);
  void OnPlayScenceEffect(int id, bool followBall);
  void playScenceEndEffect();
  void playFrontScenceEffect();
  void playBackScenceEffect();
  void playRandomScenceEffect();
  // Fireworks around the ball, every colour of them, and their sound.
  void playFireworks();
  void ToBatMan();
  void ToDracula();
  void getSkinMarerial(int id);

  // ===== Level end ====================================================================
  void Win();
  void Fail();
  void Revive();
  void NextLevel();
  void Next();
  void NextStage();
  void Restart();
  static void InterstitialClosed(const std::string& advertiser);
  static int checkSkin();
  // Whole seconds played in this level: the current stretch plus the stretches before deaths.
  static int PlayedSeconds(const engine::DateTime& now);

  engine::Rigidbody* body() const;

 private:
  engine::Coroutine breakRoutine(engine::ObjectRef layer, std::vector<engine::ObjectRef> pieces, float ballX);
  engine::Coroutine boostRoutine();
  engine::Coroutine nextLevelRoutine();
  engine::Coroutine restartRoutine();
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
