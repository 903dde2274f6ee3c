/*
 * Loads each packaged table at its first request and hands out the same object afterwards. Every
 * accessor passes its own slot of the bound Config and a file name to one loader, which takes the
 * limits from DataFiles.
 */
#include "config/Config.h"

#include <string>

#include "config/DataFiles.h"
#include "diagnostics/GameLog.h"

CsvTable& Config::table(std::unique_ptr<CsvTable>& slot, const char* file) {
  if (!slot) {
    // The slot is filled before the load is tried, so a failed load still leaves a table to
    // return.
    slot = std::make_unique<CsvTable>();
    const DataFiles::Limit limit = DataFiles::Of(file);
    // Both limits must be set before the load, since CsvTable::loadData reads rowLimit while it
    // splits the lines.
    slot->_maxBytes = limit.bytes;
    slot->rowLimit = limit.rows;
    if (slot->loadFileFromResources(file) && slot->cut)
      GameLog::Warning(std::string("[CSV] ") + file + ": rows past the first " + std::to_string(limit.rows) +
                       " are more than the game uses; left out");
  }
  return *slot;
}

CsvTable& Config::variables() { return table(Current().variables_, "variable.csv"); }
CsvTable& Config::skinTable() { return table(Current().skinTable_, "skin.csv"); }
CsvTable& Config::levelTable() { return table(Current().levelTable_, "GradeSet.csv"); }
CsvTable& Config::rewardLevelTable() { return table(Current().rewardLevelTable_, "RewardSet.csv"); }
CsvTable& Config::hellLevelTable() { return table(Current().hellLevelTable_, "GradeSetHell.csv"); }
CsvTable& Config::loginRewardTable() { return table(Current().loginRewardTable_, "login_rewards.csv"); }
CsvTable& Config::pumpkinTable() { return table(Current().pumpkinTable_, "pumpin.csv"); }
