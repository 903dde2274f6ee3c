// The player's profile: the values the store keeps (level, wallet, owned skins, login days …),
// read from the store when the scene loads and written back on every change. Class-wide, so it
// outlives scene reloads.
#pragma once
#include <array>
#include <string>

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

class Profile {
 public:
  static constexpr int kIdCount = 20;  // ids of skins, shop items and hell stages: 0 … 19
  static constexpr const char* kZeroList = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

  static inline int currentLevel = 0;  // 0-based; shown as currentLevel + 1
  // The counter stops here: far past any player, and the shown levels and the combo sums built
  // from it stay well inside an int.
  static constexpr int kMaxLevel = 99999;
  static inline int hellTickets = 0;
  static inline float towerAngle = 0.0f;  // the tower's turn, degrees, for the ball's skin effects
  static inline int adBoxCount = 0;
  static inline int currentDepth = 0;
  static inline std::string buildName;
  static inline int levelColor = 0;  // the level row's palette entry; 0 picks by level
  static inline int levelKind = 0;   // 0 normal, 1 challenge, 2 reward level
  static inline int hellStage = 0;   // 0 normal play, n ≥ 1 hell stage n
  static inline int stamina = 0;
  static inline int currentCoin = 0;
  static inline int currentDiamond = 0;
  static inline int currentCrown = 0;
  static inline int forcedBreaks = 0;    // layers broken by force in this game
  static inline int videosShown = 0;     // rewarded videos opened in this game
  static inline std::string startStamp;  // stamps: year#month#day#minute#second
  static inline std::string firstStamp;
  static inline std::string lastStamp;
  static inline int currentSkin = 0;
  static inline int loginDays = 0;
  static inline int loginRewardTaken = 0;
  static inline int loginRewardCount = 0;
  static inline std::string lastLoginRewardStamp;
  static inline std::string ownedSkins = "10000000000000000000";
  static inline int vibrateOn = 1;
  static inline int reviveMoney = 0;
  static inline bool vip = false;
  static inline bool infiniteRevives = false;
  static inline bool infiniteStamina = false;
  static inline bool noAds = false;
  static inline bool gotHalloweenGift = false;
  static inline std::array<int, kIdCount> skinMaterials{};
  static inline std::string skinMaterialList = kZeroList;
  static inline std::string shopCountList = kZeroList;
  static inline std::array<int, kIdCount> shopCounts{};  // purchases of each shop item
  static inline std::string hellRateList = kZeroList;
  static inline std::array<int, kIdCount> hellRates{};  // each hell stage's best progress, percent
  static inline int skinTrialState = 0;
  static inline int skinTrialLevel = 0;
  static inline std::string onlineSet = "0";
  static inline int reopenHellBox = 0;  // set when a hell stage starts: the next scene load opens the hell box

  // Reads the profile from the store; also run at every game start. A load on another calendar
  // day than the previous one counts a login day.
  static void Load();
  // Empties the store and the lists kept from it.
  static void Wipe();
  // The level table in use: the reward levels' while a reward row is chosen, else the normal one.
  static CsvTable& LevelTable();

  // Sets and stores one value by its name (ProfileValue) and refreshes the counters; a negative
  // value, or a name it does not know, changes nothing but the counters.
  static void Set(const std::string& name, int value);

  static void SetSkinOwned(int index, bool owned);
  static bool OwnsSkin(int index);
  // Stamina up to the cap when capped (stamina already over it stays).
  static void AddStamina(int count, bool capped);
  static void AddReviveMoney(int count);
  static void AddHellTickets(int count);
  static void SetHellRate(int id, int rate);
  static int HellRate(int id);
  static void AddShopCount(int itemId, int count);
  static void AddSkinMaterial(int skinId, int count);
  // Wears a skin and keeps it as the player's; TrySkin wears it for now only.
  static void WearSkin(int id);
  static void TrySkin(int id);

  // "0,0,…" of exactly kIdCount integers, and back; false when the text is not such a list.
  static std::string JoinList(const std::array<int, kIdCount>& values);
  static bool SplitList(const std::string& text, std::array<int, kIdCount>& out);
  // Reads a stored comma list. One of another shape keeps every part that is a number in its
  // place (others read 0), is padded with zeros or cut to kIdCount, and is written back mended.
  static void LoadList(const char* key, std::string& text, std::array<int, kIdCount>& values);
  // An owned-skins text of any shape as kIdCount characters: '0' and '1' stay in their places,
  // anything else reads '0', short texts are padded with '0'; skin 0 is always owned then.
  // Returns the text unchanged when it already has that shape.
  static std::string MendSkins(const std::string& text);
  // The localised key of the stage label for a level kind, or "" when none is shown.
  static const char* StageLabelKey(int levelKind);

 private:
  static void wear(int id, bool keep);
  static bool ValidId(const char* what, int id);
};
