// The packaged tables, each loaded on first use and kept for the whole process, and the row
// numbers of the tuning table "variable.csv" (value in column 1, read with getInt(row, "NULL")).
#pragma once
#include <memory>

#include "config/CSV.h"

class Config {
 public:
  static Config& Instance();

  // The same table for ever after the first call, loaded or not; a failed load is not retried.
  static CSV& vardata();      // "variable.csv"
  static CSV& skindata();     // "skin.csv"
  static CSV& basedata();     // "GradeSet.csv"
  static CSV& rewardsdata();  // "RewardSet.csv"
  static CSV& helldata();     // "GradeSetHell.csv"
  static CSV&
  loginrewardsdata();        // "login_rewards.csv": registered, read by nothing (the seven-day page has its own table)
  static CSV& pumpindata();  // "pumpin.csv"

  static constexpr int SpiritMax = 1;
  static constexpr int RespiritTime = 2;
  static constexpr int RemoveADPrice = 3;
  static constexpr int ADForSpirit = 4;
  static constexpr int SpiritTradeRate1 = 5;
  static constexpr int SpiritTradeRate2 = 6;
  static constexpr int SpiritTradeRate3 = 7;
  static constexpr int ADForRevive = 8;
  static constexpr int ReviveTradeRate1 = 9;
  static constexpr int ReviveTradeRate2 = 10;
  static constexpr int ReviveTradeRate3 = 11;
  static constexpr int EnterUseSpirit = 12;
  static constexpr int FinishGiveSpirit = 13;
  static constexpr int ADForSpiritMax = 14;
  static constexpr int ADForReviveMax = 15;
  static constexpr int ReviveConfirm = 16;
  static constexpr int DaySpirit = 17;
  static constexpr int ReviveRate = 18;
  static constexpr int ProtectLevel = 19;
  static constexpr int FailBlessCount = 20;
  static constexpr int PumpinBoxCount = 21;
  static constexpr int ShowNoadsCount = 22;
  static constexpr int SkinTestCount = 23;
  static constexpr int GiftStartLevel = 24;
  static constexpr int GiftShowTime = 25;
  static constexpr int ADForReviveLev = 26;

 private:
  Config() = default;
  static CSV& table(std::unique_ptr<CSV>& slot, const char* file);

  static inline std::unique_ptr<CSV> vardata_;
  static inline std::unique_ptr<CSV> skindata_;
  static inline std::unique_ptr<CSV> basedata_;
  static inline std::unique_ptr<CSV> rewardsdata_;
  static inline std::unique_ptr<CSV> helldata_;
  static inline std::unique_ptr<CSV> loginrewardsdata_;
  static inline std::unique_ptr<CSV> pumpindata_;
};
