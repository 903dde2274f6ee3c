/*
 * Registers four sections that turn live state into JSON: the profile, the current run, a new
 * player's hints and the input held now. The lambdas capture nothing and fetch the current objects
 * on each call, so registering reads no game state and a later dump shows the values of its own
 * moment. The keys often differ from the fields they show, and readers of a dump go by the keys,
 * so a renamed field should keep its key.
 */
#include "app/GameDumps.h"

#include "app/StateDump.h"
#include "ball/BallController.h"
#include "common/TimeFormats.h"
#include "common/Types.h"
#include "platform/Input.h"
#include "profile/RunState.h"
#include "tower/FingerHint.h"
#include "tower/TowerController.h"

namespace {
// Writes all kIdCount entries, zeros included, so a position in the JSON array is the same index
// as in the profile's array.
StateDump::Json list(const std::array<int, Profile::kIdCount>& values) {
  StateDump::Json a = StateDump::Json::array();
  for (int v : values) a.push_back(v);
  return a;
}
}  // namespace

void RegisterGameDumps(StateDump& dump) {
  dump.AddSection("Base", [] {
    StateDump::Json j;
    j["currentLevel"] = Profile::Current().currentLevel;
    j["currentTickets"] = Profile::Current().hellTickets;
    j["currentAngle2"] = Profile::Current().towerAngle;
    j["noadboxCount"] = Profile::Current().adBoxCount;
    j["currentDepth"] = Profile::Current().currentDepth;
    j["currentName"] = Profile::Current().buildName;
    j["currentColor"] = Profile::Current().levelColor;
    j["gametype"] = Profile::Current().levelKind;
    // GameMode carries hellStage, while the similar-looking gametype above carries levelKind.
    j["GameMode"] = Profile::Current().hellStage;
    j["currentSpirit"] = Profile::Current().stamina;
    j["currentCoin"] = Profile::Current().currentCoin;
    j["currentDiamond"] = Profile::Current().currentDiamond;
    j["currentCrown"] = Profile::Current().currentCrown;
    j["forceCount"] = Profile::Current().forcedBreaks;
    j["showADCount"] = Profile::Current().videosShown;
    j["startTime"] = Profile::Current().startStamp;
    j["firstTime"] = Profile::Current().firstStamp;
    j["lastTime"] = Profile::Current().lastStamp;
    j["currentSkin"] = Profile::Current().currentSkin;
    j["loginDays"] = Profile::Current().loginDays;
    j["rewardsGot"] = Profile::Current().loginRewardTaken;
    j["rewardsTimes"] = Profile::Current().loginRewardCount;
    j["lastrewards"] = Profile::Current().lastLoginRewardStamp;
    j["strSkin"] = Profile::Current().ownedSkins;
    j["vibrateOn"] = Profile::Current().vibrateOn;
    j["reducedMotion"] = Profile::Current().reducedMotion;
    j["currentReverseMoney"] = Profile::Current().reviveMoney;
    j["isVIP"] = Profile::Current().vip;
    j["isInifiteRevive"] = Profile::Current().infiniteRevives;
    j["isInifiteSpirite"] = Profile::Current().infiniteStamina;
    j["isNoAds"] = Profile::Current().noAds;
    j["gotHWGift"] = Profile::Current().gotHalloweenGift;
    // From here three arrays are each written beside a separate profile field for the same list
    // (skinMaterial with strMaterial, shopDatas with strShopData, hellDatas with strHellData), so
    // a difference between the two shows in the dump.
    j["skinMaterial"] = list(Profile::Current().skinMaterials);
    j["strMaterial"] = Profile::Current().skinMaterialList;
    j["strShopData"] = Profile::Current().shopCountList;
    j["shopDatas"] = list(Profile::Current().shopCounts);
    j["strHellData"] = Profile::Current().hellRateList;
    j["hellDatas"] = list(Profile::Current().hellRates);
    j["testedSkinStat"] = Profile::Current().skinTrialState;
    j["testSkinLevel"] = Profile::Current().skinTrialLevel;
    j["strOnlineSet"] = Profile::Current().onlineSet;
    j["crazyStat"] = Profile::Current().reopenHellBox;
    return j;
  });
  dump.AddSection("mc", [] {
    StateDump::Json j;
    j["score"] = RunState::Current().score;
    j["stat"] = PlayStateName(RunState::Current().playState);
    // Both play states go through PlayStateName, so the dump holds names and not enum numbers.
    j["statbak"] = PlayStateName(RunState::Current().savedPlayState);
    // The "Base" section has a startTime too, but that one is the profile's startStamp as it
    // stands; this is the start of play, passed through StoredDate.
    j["startTime"] = TimeFormats::StoredDate(RunState::Current().playStart);
    j["_durTime"] = RunState::Current().playedBeforeRevive;
    j["NextProcess"] = RunState::Current().winPending;
    j["go2Next"] = RunState::Current().startNextLevelOnLoad;
    j["nextRewards"] = RunState::Current().rewardRow;
    return j;
  });
  // A new player's hints: the arrows, and the finger of the first game ("armed" until the
  // player's first turn, "shown" only while play is free to take a drag).
  dump.AddSection("hint", [] {
    StateDump::Json j;
    // Both pointers stay null when there is no tower or the tower has no such object. The section
    // then reads "hidden", "hidden" and false, so "hidden" doesn't tell an absent hint from one
    // that is merely not shown.
    engine::GameObject* arrows = nullptr;
    const FingerHint* finger = nullptr;
    if (const TowerController* t = TowerController::Instance()) {
      arrows = t->dragHint.get();
      if (engine::GameObject* host = t->fingerHint.get()) finger = host->GetComponent<FingerHint>();
    }
    j["arrows"] = arrows && arrows->activeInHierarchy() ? "shown" : "hidden";
    j["finger"] = finger && finger->Showing() ? "shown" : "hidden";
    // Reported apart from "finger" because an armed hint can be out of sight for the moment.
    j["fingerArmed"] = finger && finger->armed();
    return j;
  });
  // What the keys and the pad hold now, by SDL's names.
  dump.AddSection("input", [] {
    StateDump::Json keys = StateDump::Json::array();
    for (int k : engine::Input::keysHeld()) keys.push_back(engine::Input::KeyName(k));
    const engine::PadState& pad = engine::Input::padState();
    StateDump::Json buttons = StateDump::Json::array();
    // The position in the array is the button's number, which PadButtonName turns into a name;
    // buttons not held are left out.
    for (size_t b = 0; b < pad.held.size(); ++b)
      if (pad.held[b]) buttons.push_back(engine::Input::PadButtonName(int(b)));
    StateDump::Json axes = StateDump::Json::object();
    // Only an axis at exactly 0 is left out, so a missing axis means 0, while a slight drift such
    // as 0.01 is still listed.
    for (size_t a = 0; a < pad.axes.size(); ++a)
      if (pad.axes[a] != 0.0f) axes[engine::Input::PadAxisName(int(a))] = pad.axes[a];
    // With nothing held or tilted, buttons and axes are empty but present, and "connected" is what
    // tells a resting pad from no pad.
    return StateDump::Json{{"keys", keys},
                           {"pad", {{"connected", pad.connected}, {"buttons", buttons}, {"axes", axes}}}};
  });
}
