// The packaged tables, each loaded on first use and kept while the game that owns them lives, and the row
// numbers of the tuning table "variable.csv" (value in column 1, read with getInt(row, "NULL")); the
// comment names a row where the file calls it otherwise.
#pragma once
#include <memory>

#include "common/Bound.h"
#include "config/CsvTable.h"

class Config {
 public:
  static constexpr const char* kBoundName = "Config";
  // The running game's tables.
  static Config& Current() { return Bound<Config>::Get(); }

  // The running game's tables, the same one after the first call, loaded or not; a failed load
  // is not retried.
  static CsvTable& variables();         // "variable.csv"
  static CsvTable& skinTable();         // "skin.csv"
  static CsvTable& levelTable();        // "GradeSet.csv"
  static CsvTable& rewardLevelTable();  // "RewardSet.csv"
  static CsvTable& hellLevelTable();    // "GradeSetHell.csv"
  static CsvTable&
  loginRewardTable();  // "login_rewards.csv": registered, read by nothing (the seven-day page has its own table)
  static CsvTable& pumpkinTable();  // "pumpin.csv"

  static constexpr int StaminaMax = 1;         // "SpiritMax"
  static constexpr int StaminaRefillTime = 2;  // "RespiritTime"
  static constexpr int RemoveAdsPrice = 3;
  static constexpr int AdForStamina = 4;       // "ADForSpirit"
  static constexpr int StaminaTradeRate1 = 5;  // "SpiritTradeRate1"
  static constexpr int StaminaTradeRate2 = 6;  // "SpiritTradeRate2"
  static constexpr int StaminaTradeRate3 = 7;  // "SpiritTradeRate3"
  static constexpr int AdForRevive = 8;        // "ADForRevive"
  static constexpr int ReviveTradeRate1 = 9;
  static constexpr int ReviveTradeRate2 = 10;
  static constexpr int ReviveTradeRate3 = 11;
  static constexpr int StaminaPerRestart = 12;  // "EnterUseSpirit"
  static constexpr int StaminaPerWin = 13;      // "FinishGiveSpirit"
  static constexpr int AdForStaminaMax = 14;    // "ADForSpiritMax"
  static constexpr int AdForReviveMax = 15;     // "ADForReviveMax"
  static constexpr int ReviveConfirm = 16;
  static constexpr int DailyStamina = 17;  // "DaySpirit"
  static constexpr int ReviveRate = 18;
  static constexpr int ProtectLevel = 19;
  static constexpr int FailBlessCount = 20;
  static constexpr int PumpkinBoxCount = 21;  // "PumpinBoxCount"
  static constexpr int ShowNoadsCount = 22;
  static constexpr int SkinTestCount = 23;
  static constexpr int GiftStartLevel = 24;
  static constexpr int GiftShowTime = 25;
  static constexpr int AdForReviveLevel = 26;  // "ADForReviveLev"

 private:
  static CsvTable& table(std::unique_ptr<CsvTable>& slot, const char* file);

  std::unique_ptr<CsvTable> variables_;
  std::unique_ptr<CsvTable> skinTable_;
  std::unique_ptr<CsvTable> levelTable_;
  std::unique_ptr<CsvTable> rewardLevelTable_;
  std::unique_ptr<CsvTable> hellLevelTable_;
  std::unique_ptr<CsvTable> loginRewardTable_;
  std::unique_ptr<CsvTable> pumpkinTable_;
};
