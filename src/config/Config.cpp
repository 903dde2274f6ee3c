/*
 * Gives out the packaged tables by filling a static slot on first request and returning that same
 * object afterwards.
 */
#include "config/Config.h"

Config& Config::Instance() {
  static Config* instance = new Config();  // never destroyed, like the tables it names
  return *instance;
}

// The slot is filled before the load and the load's result is ignored, so callers get a usable
// object even on failure. No lock guards the slot, so first uses must not overlap between threads.
CSV& Config::table(std::unique_ptr<CSV>& slot, const char* file) {
  if (!slot) {
    slot = std::make_unique<CSV>();
    slot->loadFileFromResources(file);
  }
  return *slot;
}

CSV& Config::vardata() { return table(vardata_, "variable.csv"); }
CSV& Config::skindata() { return table(skindata_, "skin.csv"); }
CSV& Config::basedata() { return table(basedata_, "GradeSet.csv"); }
CSV& Config::rewardsdata() { return table(rewardsdata_, "RewardSet.csv"); }
CSV& Config::helldata() { return table(helldata_, "GradeSetHell.csv"); }
CSV& Config::loginrewardsdata() { return table(loginrewardsdata_, "login_rewards.csv"); }
CSV& Config::pumpindata() { return table(pumpindata_, "pumpin.csv"); }
