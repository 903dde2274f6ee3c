// The player's profile: the values the store keeps (level, wallet, owned skins, login days …),
// read from the store when the scene loads and written back on every change. The game owns it, so
// it outlives scene reloads.
#pragma once
#include <array>
#include <string>

#include "common/Bound.h"

class CsvTable;

// The names Profile::Set knows, as its callers have always written them.
namespace ProfileValue {
inline constexpr const char* kStamina = "spirit";
inline constexpr const char* kCoins = "coin";
inline constexpr const char* kDiamonds = "diamond";
inline constexpr const char* kCrowns = "crown";
inline constexpr const char* kReviveMoney = "revivemoney";
inline constexpr const char* kHellTickets = "currentTickets";
inline constexpr const char* kVip = "vip";
inline constexpr const char* kInfiniteRevives = "inifiteRevive";
inline constexpr const char* kInfiniteStamina = "inifiteSpirite";
inline constexpr const char* kNoAds = "NoAds";
}  // namespace ProfileValue

// What the profile tells of its changes, after they are stored; the screens and the ball listen.
class ProfileListener {
 public:
  virtual ~ProfileListener() = default;
  // A wallet value or a bought switch changed, or the profile was loaded.
  virtual void CountersChanged() {}
  // The hell tickets changed.
  virtual void HellTicketsChanged(int count) {}
  // A skin was gained or lost.
  virtual void SkinsChanged() {}
  // A load read the level's kind (0 normal, 1 challenge, 2 reward level).
  virtual void LevelKindLoaded(int levelKind) {}
};

class Profile {
 public:
  static constexpr const char* kBoundName = "Profile";
  // The running game's profile.
  static Profile& Current() { return Bound<Profile>::Get(); }

  static constexpr int kIdCount = 20;  // ids of skins, shop items and hell stages: 0 … 19
  static constexpr const char* kZeroList = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

  int currentLevel = 0;  // 0-based; shown as currentLevel + 1
  // The counter stops here: far past any player, and the shown levels and the combo sums built
  // from it stay well inside an int.
  static constexpr int kMaxLevel = 99999;
  int hellTickets = 0;
  float towerAngle = 0.0f;  // the tower's turn, degrees, for the ball's skin effects
  int adBoxCount = 0;
  int currentDepth = 0;
  std::string buildName;
  int levelColor = 0;  // the level row's palette entry; 0 picks by level
  int levelKind = 0;   // 0 normal, 1 challenge, 2 reward level
  int hellStage = 0;   // 0 normal play, n ≥ 1 hell stage n
  int stamina = 0;
  int currentCoin = 0;
  int currentDiamond = 0;
  int currentCrown = 0;
  int forcedBreaks = 0;    // layers broken by force in this game
  int videosShown = 0;     // rewarded videos opened in this game
  std::string startStamp;  // stamps: year#month#day#minute#second
  std::string firstStamp;
  std::string lastStamp;
  int currentSkin = 0;
  int loginDays = 0;
  int loginRewardTaken = 0;
  int loginRewardCount = 0;
  std::string lastLoginRewardStamp;
  std::string ownedSkins = "10000000000000000000";
  int vibrateOn = 1;
  int reducedMotion = 0;  // 1: the camera never shakes and the screen never flashes
  int reviveMoney = 0;
  bool vip = false;
  bool infiniteRevives = false;
  bool infiniteStamina = false;
  bool noAds = false;
  bool gotHalloweenGift = false;
  std::array<int, kIdCount> skinMaterials{};
  std::string skinMaterialList = kZeroList;
  std::string shopCountList = kZeroList;
  std::array<int, kIdCount> shopCounts{};  // purchases of each shop item
  std::string hellRateList = kZeroList;
  std::array<int, kIdCount> hellRates{};  // each hell stage's best progress, percent
  int skinTrialState = 0;
  int skinTrialLevel = 0;
  std::string onlineSet = "0";
  int reopenHellBox = 0;  // set when a hell stage starts: the next scene load opens the hell box

  // Hears of changes; none while nothing listens.
  ProfileListener* listener = nullptr;

  // Reads the profile from the store; also run at every game start. A load on another calendar
  // day than the previous one counts a login day.
  void Load();
  // Empties the store and the lists kept from it.
  void Wipe();
  // The level table in use: the reward levels' while a reward row is chosen, else the normal one.
  CsvTable& LevelTable();

  // Sets and stores one value by its name (ProfileValue) and refreshes the counters; a negative
  // value, or a name it does not know, changes nothing but the counters.
  void Set(const std::string& name, int value);

  void SetSkinOwned(int index, bool owned);
  bool OwnsSkin(int index);
  // Stamina up to the cap when capped (stamina already over it stays).
  void AddStamina(int count, bool capped);
  void AddReviveMoney(int count);
  void AddHellTickets(int count);
  void SetHellRate(int id, int rate);
  int HellRate(int id);
  void AddShopCount(int itemId, int count);
  void AddSkinMaterial(int skinId, int count);

  // "0,0,…" of exactly kIdCount integers, and back; false when the text is not such a list.
  static std::string JoinList(const std::array<int, kIdCount>& values);
  static bool SplitList(const std::string& text, std::array<int, kIdCount>& out);
  // Reads a stored comma list. One of another shape keeps every part that is a number in its
  // place (others read 0), is padded with zeros or cut to kIdCount, and is written back mended.
  static void LoadList(const char* key, std::string& text, std::array<int, kIdCount>& values);
  // An owned-skins text of any shape as kIdCount characters with skin 0 owned: a text of '0' and
  // '1' no longer than that keeps its characters, padded with '0'; any other owns skin 0 alone.
  // Returns the text unchanged when it already has that shape.
  static std::string MendSkins(const std::string& text);
  // The localised key of the stage label for a level kind, or "" when none is shown.
  static const char* StageLabelKey(int levelKind);

 private:
  bool ValidId(const char* what, int id);
};
