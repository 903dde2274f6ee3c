#include "app/GameDumps.h"

#include "app/StateDump.h"
#include "ball/BallController.h"
#include "common/TimeFormats.h"
#include "common/Types.h"
#include "tower/Base.h"

namespace {
StateDump::Json list(const std::array<int, Base::kIdCount>& values) {
  StateDump::Json a = StateDump::Json::array();
  for (int v : values) a.push_back(v);
  return a;
}
}  // namespace

void RegisterGameDumps() {
  StateDump::AddSection("Base", [] {
    StateDump::Json j;
    j["currentLevel"] = Base::currentLevel;
    j["currentTickets"] = Base::currentTickets;
    j["currentAngle2"] = Base::currentAngle2;
    j["noadboxCount"] = Base::noadboxCount;
    j["currentDepth"] = Base::currentDepth;
    j["currentName"] = Base::currentName;
    j["currentColor"] = Base::currentColor;
    j["gametype"] = Base::gametype;
    j["GameMode"] = Base::GameMode;
    j["currentSpirit"] = Base::currentSpirit;
    j["currentCoin"] = Base::currentCoin;
    j["currentDiamond"] = Base::currentDiamond;
    j["currentCrown"] = Base::currentCrown;
    j["forceCount"] = Base::forceCount;
    j["showADCount"] = Base::showADCount;
    j["startTime"] = Base::startTime;
    j["firstTime"] = Base::firstTime;
    j["lastTime"] = Base::lastTime;
    j["currentSkin"] = Base::currentSkin;
    j["loginDays"] = Base::loginDays;
    j["rewardsGot"] = Base::rewardsGot;
    j["rewardsTimes"] = Base::rewardsTimes;
    j["lastrewards"] = Base::lastrewards;
    j["strSkin"] = Base::strSkin;
    j["vibrateOn"] = Base::vibrateOn;
    j["currentReverseMoney"] = Base::currentReverseMoney;
    j["isVIP"] = Base::isVIP;
    j["isInifiteRevive"] = Base::isInifiteRevive;
    j["isInifiteSpirite"] = Base::isInifiteSpirite;
    j["isNoAds"] = Base::isNoAds;
    j["gotHWGift"] = Base::gotHWGift;
    j["skinMaterial"] = list(Base::skinMaterial);
    j["strMaterial"] = Base::strMaterial;
    j["strShopData"] = Base::strShopData;
    j["shopDatas"] = list(Base::shopDatas);
    j["strHellData"] = Base::strHellData;
    j["hellDatas"] = list(Base::hellDatas);
    j["testedSkinStat"] = Base::testedSkinStat;
    j["testSkinLevel"] = Base::testSkinLevel;
    j["strOnlineSet"] = Base::strOnlineSet;
    j["crazyStat"] = Base::crazyStat;
    return j;
  });
  StateDump::AddSection("mc", [] {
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
