#include "config/Config.h"

Config& Config::Instance() {
  static Config* instance = new Config();  // never destroyed, like the tables it names
  return *instance;
}

CsvTable& Config::table(std::unique_ptr<CsvTable>& slot, const char* file) {
  if (!slot) {
    slot = std::make_unique<CsvTable>();
    slot->loadFileFromResources(file);
  }
  return *slot;
}

CsvTable& Config::variables() { return table(variables_, "variable.csv"); }
CsvTable& Config::skinTable() { return table(skinTable_, "skin.csv"); }
CsvTable& Config::levelTable() { return table(levelTable_, "GradeSet.csv"); }
CsvTable& Config::rewardLevelTable() { return table(rewardLevelTable_, "RewardSet.csv"); }
CsvTable& Config::hellLevelTable() { return table(hellLevelTable_, "GradeSetHell.csv"); }
CsvTable& Config::loginRewardTable() { return table(loginRewardTable_, "login_rewards.csv"); }
CsvTable& Config::pumpkinTable() { return table(pumpkinTable_, "pumpin.csv"); }
