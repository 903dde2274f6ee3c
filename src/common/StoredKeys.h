// The store's keys, as the save file names them, for every key that more than one place reads or
// writes. (A key used in one place only stays where it is used.)
#pragma once

namespace StoredKey {
// The profile.
inline constexpr const char* kCurrentLevel = "currentLevel";
inline constexpr const char* kCurrentDepth = "currentDepth";
inline constexpr const char* kStamina = "currentSpirit";
inline constexpr const char* kCoins = "currentCoin";
inline constexpr const char* kDiamonds = "currentDiamond";
inline constexpr const char* kCrowns = "currentCrown";
inline constexpr const char* kReviveMoney = "revivemoney";
inline constexpr const char* kHellTickets = "currentTickets";
inline constexpr const char* kVip = "vip";
inline constexpr const char* kNoAds = "NoAds";
inline constexpr const char* kInfiniteRevives = "inifiteRevive";
inline constexpr const char* kInfiniteStamina = "inifiteSpirite";
inline constexpr const char* kCurrentSkin = "currentSkin";
inline constexpr const char* kOwnedSkins = "strSkin";
inline constexpr const char* kSkinMaterials = "strMaterial";
inline constexpr const char* kShopCounts = "strShopData";
inline constexpr const char* kHellRates = "strHellData";
inline constexpr const char* kSkinTrialState = "testedSkinStat";
inline constexpr const char* kSkinTrialLevel = "testSkinLevel";
inline constexpr const char* kReopenHellBox = "crazyStat";
inline constexpr const char* kStartStamp = "startTime";
inline constexpr const char* kFirstStamp = "firstTime";
inline constexpr const char* kLastStamp = "lastTime";
inline constexpr const char* kLoginDays = "loginDays";
inline constexpr const char* kLoginRewardTaken = "rewardsGot";
inline constexpr const char* kLoginRewardCount = "rewardsTimes";
inline constexpr const char* kLastLoginReward = "lastrewards";
inline constexpr const char* kBestScore = "bestScore";
inline constexpr const char* kSessionsCount = "sessionsCount";
inline constexpr const char* kObjectLevel = "currentObjectLevel";
inline constexpr const char* kAdBoxCount = "noadboxCount";

// Settings.
inline constexpr const char* kVibrateOn = "vibrateOn";
inline constexpr const char* kSoundsOn = "soundsOn";
inline constexpr const char* kMusicOn = "musicOn";              // absent, it follows the sound switch
inline constexpr const char* kReducedMotion = "reducedMotion";  // 1: no shakes or flashes
inline constexpr const char* kLanguage = "currentLanguage";
inline constexpr const char* kFirstPlay = "isFirstPlay";  // present until the drag hint is seen

// Counts of the level in play, cleared when a game starts.
inline constexpr const char* kFailCount = "FailCount";
inline constexpr const char* kReviveCount = "ReviveCount";
inline constexpr const char* kReviveUseCount = "ReviveUseCount";
inline constexpr const char* kAdReviveUseCount = "ADReviveUseCount";
inline constexpr const char* kBoostCount = "BoostCount";
inline constexpr const char* kFlashCount = "FlashCount";
inline constexpr const char* kGotPumpkinCount = "GotPumpinCount";
inline constexpr const char* kLastDeathDate = "LastDieTime";

// Offers and pages.
inline constexpr const char* kLimitedOfferUnlocked = "2018.11.8GiftUIHasShow";
inline constexpr const char* kLimitedOfferShown = "2018.11.7GiftShowFlag";
inline constexpr const char* kLimitedOfferOver = "2018.11.7GiftTimeOut";
inline constexpr const char* kLimitedOfferFirstStage = "2018.11.7GiftTimeOut_300";
inline constexpr const char* kLimitedOfferSecondStage = "2018.11.7GiftTimeOut_600";
inline constexpr const char* kLimitedOfferTimePass = "2018.11.7GiftTimePass";  // seconds the offer has shown
inline constexpr const char* kLoginOfferTime = "LoginSeeAdGetReward_Time";
inline constexpr const char* kRepeatRewardDate = "SignLoopDate";
}  // namespace StoredKey
