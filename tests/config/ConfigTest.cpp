// The registry of tables. A game owns its tables for its whole life; the test binds tables of its
// own and points the data folder at its own copy first.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Resources.h"
#include "support/EngineFixture.h"
#include "support/RunProgram.h"

TEST(Config, LoadsEachTableOnceKeepsItAndNamesTheVariableRows) {
  engine::Engine running;
  testrun::TempDir dir;
  std::filesystem::copy_file(std::string(RINGFALL_DATA) + "/variable.csv", dir / "variable.csv");
  const std::string saved = engine::Resources::DataFolder();
  engine::Resources::SetDataFolder(dir.path());
  GameLog::screenLines.clear();

  Config config;
  std::optional<Bound<Config>::Binding> bound;
  bound.emplace(config);
  CsvTable& vars = Config::variables();
  EXPECT_EQ(&vars, &Config::Current().variables());
  // Each row constant names the row whose column 0 holds its name.
  struct Row {
    int row;
    const char* name;
  } rows[] = {{Config::StaminaMax, "SpiritMax"},
              {Config::StaminaRefillTime, "RespiritTime"},
              {Config::RemoveAdsPrice, "RemoveADPrice"},
              {Config::AdForStamina, "ADForSpirit"},
              {Config::StaminaTradeRate1, "SpiritTradeRate1"},
              {Config::StaminaTradeRate2, "SpiritTradeRate2"},
              {Config::StaminaTradeRate3, "SpiritTradeRate3"},
              {Config::AdForRevive, "ADForRevive"},
              {Config::ReviveTradeRate1, "ReviveTradeRate1"},
              {Config::ReviveTradeRate2, "ReviveTradeRate2"},
              {Config::ReviveTradeRate3, "ReviveTradeRate3"},
              {Config::StaminaPerRestart, "EnterUseSpirit"},
              {Config::StaminaPerWin, "FinishGiveSpirit"},
              {Config::AdForStaminaMax, "ADForSpiritMax"},
              {Config::AdForReviveMax, "ADForReviveMax"},
              {Config::ReviveConfirm, "ReviveConfirm"},
              {Config::DailyStamina, "DaySpirit"},
              {Config::ReviveRate, "ReviveRate"},
              {Config::ProtectLevel, "ProtectLevel"},
              {Config::FailBlessCount, "FailBlessCount"},
              {Config::PumpkinBoxCount, "PumpinBoxCount"},
              {Config::ShowNoadsCount, "ShowNoadsCount"},
              {Config::SkinTestCount, "SkinTestCount"},
              {Config::GiftStartLevel, "GiftStartLevel"},
              {Config::GiftShowTime, "GiftShowTime"},
              {Config::AdForReviveLevel, "ADForReviveLev"}};
  EXPECT_EQ(vars.length, 26);
  for (auto& r : rows) {
    EXPECT_EQ(vars.getString(r.row, 0), r.name);
    EXPECT_GT(vars.getInt(r.row, "NULL"), 0) << r.name;
  }

  // Read once: a later change of the file is not seen.
  testrun::WriteFile(dir / "variable.csv", "name,value\nSpiritMax,99\n");
  EXPECT_EQ(Config::variables().getInt(Config::StaminaMax, "NULL"), vars.getInt(1, "NULL"));
  EXPECT_NE(Config::variables().getInt(Config::StaminaMax, "NULL"), 99);

  // Missing tables stay empty and are reported once, not retried.
  EXPECT_EQ(Config::hellLevelTable().getCount(), 0);
  EXPECT_EQ(&Config::hellLevelTable(), &Config::hellLevelTable());
  testrun::WriteFile(dir / "GradeSetHell.csv", "id,name\n1,Inferno\n");
  EXPECT_EQ(Config::hellLevelTable().getString(1, "name"), "");
  size_t reported = 0;
  for (auto& line : GameLog::screenLines)
    reported += line == "[Warning] [BaseLoader] load asset error: assets/Resources/GradeSetHell.csv";
  EXPECT_EQ(reported, 1u);

  // Tables of another game read the files afresh.
  bound.reset();
  Config next;
  Bound<Config>::Binding nextBound(next);
  EXPECT_EQ(Config::variables().getInt(Config::StaminaMax, "NULL"), 99);
  EXPECT_EQ(Config::hellLevelTable().getString(1, "name"), "Inferno");

  engine::Resources::SetDataFolder(saved);
}
