// The ad identifiers the game uses: settings read from "units" in ads.json. The built-in
// values are the same as the shipped file's, so a missing file changes nothing.
#pragma once
#include <string>

struct AdUnits {
  std::string appId = "ca-app-pub-3940256099942544~3347511713";
  std::string bannerUnit = "ca-app-pub-3940256099942544/6300978111";
  std::string rewardedVideoUnit = "ca-app-pub-3940256099942544/5224354917";
  std::string interstitialUnit;  // none configured

  // Reads ads.json from the data folder; a field that is absent or not text keeps its value.
  static AdUnits Load();
  static AdUnits Parse(const std::string& text);
};
