#include "app/GameDumps.h"

#include "app/StateDump.h"
#include "ball/BallController.h"
#include "common/TimeFormats.h"
#include "common/Types.h"
#include "tower/TowerController.h"

namespace {
StateDump::Json list(const std::array<int, Profile::kIdCount>& values) {
  StateDump::Json a = StateDump::Json::array();
  for (int v : values) a.push_back(v);
  return a;
}
}  // namespace

void RegisterGameDumps(StateDump& dump) {
  dump.AddSection("Base", [] {
    StateDump::Json j;
    j["currentLevel"] = Profile::currentLevel;
    j["currentTickets"] = Profile::hellTickets;
    j["currentAngle2"] = Profile::towerAngle;
    j["noadboxCount"] = Profile::adBoxCount;
    j["currentDepth"] = Profile::currentDepth;
    j["currentName"] = Profile::buildName;
    j["currentColor"] = Profile::levelColor;
    j["gametype"] = Profile::levelKind;
    j["GameMode"] = Profile::hellStage;
    j["currentSpirit"] = Profile::stamina;
    j["currentCoin"] = Profile::currentCoin;
    j["currentDiamond"] = Profile::currentDiamond;
    j["currentCrown"] = Profile::currentCrown;
    j["forceCount"] = Profile::forcedBreaks;
    j["showADCount"] = Profile::videosShown;
    j["startTime"] = Profile::startStamp;
    j["firstTime"] = Profile::firstStamp;
    j["lastTime"] = Profile::lastStamp;
    j["currentSkin"] = Profile::currentSkin;
    j["loginDays"] = Profile::loginDays;
    j["rewardsGot"] = Profile::loginRewardTaken;
    j["rewardsTimes"] = Profile::loginRewardCount;
    j["lastrewards"] = Profile::lastLoginRewardStamp;
    j["strSkin"] = Profile::ownedSkins;
    j["vibrateOn"] = Profile::vibrateOn;
    j["currentReverseMoney"] = Profile::reviveMoney;
    j["isVIP"] = Profile::vip;
    j["isInifiteRevive"] = Profile::infiniteRevives;
    j["isInifiteSpirite"] = Profile::infiniteStamina;
    j["isNoAds"] = Profile::noAds;
    j["gotHWGift"] = Profile::gotHalloweenGift;
    j["skinMaterial"] = list(Profile::skinMaterials);
    j["strMaterial"] = Profile::skinMaterialList;
    j["strShopData"] = Profile::shopCountList;
    j["shopDatas"] = list(Profile::shopCounts);
    j["strHellData"] = Profile::hellRateList;
    j["hellDatas"] = list(Profile::hellRates);
    j["testedSkinStat"] = Profile::skinTrialState;
    j["testSkinLevel"] = Profile::skinTrialLevel;
    j["strOnlineSet"] = Profile::onlineSet;
    j["crazyStat"] = Profile::reopenHellBox;
    return j;
  });
  dump.AddSection("mc", [] {
    StateDump::Json j;
    j["score"] = BallController::score;
    j["stat"] = PlayStateName(BallController::playState);
    j["statbak"] = PlayStateName(BallController::savedPlayState);
    j["startTime"] = TimeFormats::StoredDate(BallController::playStart);
    j["_durTime"] = BallController::playedBeforeRevive;
    j["NextProcess"] = BallController::winPending;
    j["go2Next"] = BallController::startNextLevelOnLoad;
    j["nextRewards"] = BallController::rewardRow;
    return j;
  });
}
