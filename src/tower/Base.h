// The tower controller. It also holds the player profile: class-wide fields that outlive
// scene reloads, read from the store when the scene loads and written back on every change.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "common/Singletons.h"
#include "common/Types.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class CsvTable;

class Base : public engine::ComponentT<Base>, public SingletonManager<Base> {
 public:
  // ===== Profile =====================================================================
  static constexpr int kIdCount = 20;  // ids of skins, shop items and hell stages: 0 … 19
  static constexpr const char* kZeroList = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

  static inline int currentLevel = 0;  // 0-based; shown as currentLevel + 1
  // The counter stops here: far past any player, and the shown levels and the combo sums built
  // from it stay well inside an int.
  static constexpr int kMaxLevel = 99999;
  static inline int currentTickets = 0;
  static inline float currentAngle2 = 0.0f;
  static inline int noadboxCount = 0;
  static inline int currentDepth = 0;
  static inline std::string currentName;
  static inline int currentColor = 0;
  static inline int gametype = 0;  // 0 normal, 1 challenge, 2 reward level
  static inline int GameMode = 0;  // 0 normal play, n ≥ 1 hell stage n
  static inline int currentSpirit = 0;
  static inline int currentCoin = 0;
  static inline int currentDiamond = 0;
  static inline int currentCrown = 0;
  static inline int forceCount = 0;
  static inline int showADCount = 0;
  static inline std::string startTime;  // stamps: year#month#day#minute#second
  static inline std::string firstTime;
  static inline std::string lastTime;
  static inline int currentSkin = 0;
  static inline int loginDays = 0;
  static inline int rewardsGot = 0;
  static inline int rewardsTimes = 0;
  static inline std::string lastrewards;
  static inline std::string strSkin = "10000000000000000000";
  static inline int vibrateOn = 1;
  static inline int currentReverseMoney = 0;
  static inline bool isVIP = false;
  static inline bool isInifiteRevive = false;
  static inline bool isInifiteSpirite = false;
  static inline bool isNoAds = false;
  static inline bool gotHWGift = false;
  static inline std::array<int, kIdCount> skinMaterial{};
  static inline std::string strMaterial = kZeroList;
  static inline std::string strShopData = kZeroList;
  static inline std::array<int, kIdCount> shopDatas{};
  static inline std::string strHellData = kZeroList;
  static inline std::array<int, kIdCount> hellDatas{};
  static inline int testedSkinStat = 0;
  static inline int testSkinLevel = 0;
  static inline std::string strOnlineSet = "0";
  static inline int crazyStat = 0;

  // Scene load: hooks, frame rate, optional wipe of the store, then GetBaseData.
  void Awake() override;
  // Reads the profile from the store; also run at every game start.
  void GetBaseData();

  static void SetSkinData(int index, bool got);
  static bool hasGotSkin(int index);
  static void AddUserSprite(int count, bool bMaxLimit);
  static void AddRiviveMoney(int count);
  static void AddHellTicket(int count);
  static void setHellData(int id, int rate);
  static int getHellData(int id);
  static void setShopData(int itemid, int count);
  static void setMaterialData(int skinid, int count);
  static void UISetSkin(int id);
  static void UITestSkin(int id);

  // "0,0,…" of exactly kIdCount integers, and back; false when the text is not such a list.
  static std::string JoinList(const std::array<int, kIdCount>& values);
  static bool SplitList(const std::string& text, std::array<int, kIdCount>& out);
  // Reads a stored comma list. One of another shape keeps every part that is a number in its
  // place (others read 0), is padded with zeros or cut to kIdCount, and is written back mended.
  static void loadList(const char* key, std::string& text, std::array<int, kIdCount>& values);
  // An owned-skins text of any shape as kIdCount characters: '0' and '1' stay in their places,
  // anything else reads '0', short texts are padded with '0'; skin 0 is always owned then.
  // Returns the text unchanged when it already has that shape.
  static std::string MendSkins(const std::string& text);
  // The localised key of the stage label for a level kind, or "" when none is shown.
  static const char* StageLabelKey(int gametype);

  // Instance fields of the scene used by the profile.
  bool reset = false;       // wipe the store at scene load
  bool getAllSkin = false;  // unused by code
  std::vector<float> speedHistory;
  CsvTable* currentdata = nullptr;  // the level table in use
  std::array<int, 15> GradeCount{};
  std::vector<engine::ObjectRef> platforms;  // layers, top to bottom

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
  engine::GameObject* UnitGeom = nullptr;  // one 15-unit piece of the pole
  engine::ObjectRef mainBranch;            // parent of the pole pieces
  engine::ObjectRef firstPlatform;         // platforms[0], part of the scene
  engine::ObjectRef dragHint;              // the drag hint for new players
  float currentYOffset = -15.0f;           // height of the next layer
  float constructAngle = 40.0f;            // turn of the next graded layer, degrees

  // The drag (see tower/TowerRotation.h): degrees per screen width, then shares of the width:
  // the most drag counted in a frame, and the dead zones while held and at release.
  float rotateSpeed = 300.0f;
  float maxRotSpeed = 0.148f;
  float minSwipeDistX = 0.004f;
  float minReleaseDistX = 0.00001f;
  float currentAngle = 0.0f;       // the tower's turn, degrees
  float currentAngleSpeed = 0.0f;  // coasting after a swipe, degrees per second
  float startPosX = 0.0f;          // pointer x at the previous input frame

  // Scene start: the gift offer, then the pending next level or the menu's look of the first layer.
  void Start() override;
  // Turns the tower by the drag, timed as "Base".
  void Update() override;
  // Clears the old tower, reloads the profile, builds the level and resets the per-game counters.
  void StartGame();
  // Destroys every layer after the first.
  void deletePlatforms();
  // Builds the tower of the current level (or reward level, or hell stage).
  void CreateLevel();
  // The level-dependent boost, flash and pumpkins.
  void addStageBuff();
  // Turns the tower back to angle 0.
  void Revive(int index);
  // Strips the decorations of platforms[platcount] for the level kind and the chosen theme.
  void HidePlatformsObject(int platcount);
  // The theme rules on one child.
  void HidePlatformPer(ThemeType Type, engine::GameObject* child);
  // The menu's look of the first layer.
  void HidePlatformsObjectOnStart(ThemeType Type);
  // Paints and strips the first layer with the chosen theme.
  void ThemeChangeFirstPlatform();

 private:
  static void wearSkin(int id, bool keep);
  static bool validId(const char* what, int id);
};
