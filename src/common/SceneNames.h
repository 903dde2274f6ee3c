// Tags and scene object names that more than one part of the game reads, written as the scene has
// always named them.
#pragma once

namespace Tag {
inline constexpr const char* kBall = "mc";
inline constexpr const char* kSafe = "Untagged";  // an ordinary segment
inline constexpr const char* kDeadly = "Fail";
inline constexpr const char* kFinish = "Finish";
inline constexpr const char* kThemeSegment = "chenshi";  // a segment only the space theme keeps
inline constexpr const char* kCityOnly = "Fail_0";       // a segment only the city theme keeps
inline constexpr const char* kSpider = "zhizhu";
inline constexpr const char* kCandy = "candy";
inline constexpr const char* kDragonFruit = "dragonfruit";
inline constexpr const char* kBoost = "Boost";
inline constexpr const char* kFlash = "Flash";
inline constexpr const char* kPumpkin = "pumpin";
}  // namespace Tag

namespace ObjectName {
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kColorScheme = "colorScheme";
inline constexpr const char* kGameStarter = "mainstart";
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kLogList = "LogUI";
inline constexpr const char* kHellStageList = "HellStage";
inline constexpr const char* kSkinModels = "SkinsList";
inline constexpr const char* kSkinsPageBackground = "backgroundSkin";
inline constexpr const char* kSkinsPage = "SkinSetting";
inline constexpr const char* kSevenDayPage = "7day";
inline constexpr const char* kShopPage = "bg-2";
inline constexpr const char* kFingerHint = "FingerHint";  // the first game's finger over the tower
}  // namespace ObjectName
