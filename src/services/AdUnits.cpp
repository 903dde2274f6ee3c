/*
 * Lays the identifiers found in JSON text over the built-in defaults, so missing text, malformed
 * JSON or an absent "units" object leaves those defaults in place.
 */
#include "services/AdUnits.h"

#include <nlohmann/json.hpp>

#include "config/DataFiles.h"
#include "diagnostics/GameLog.h"
#include "platform/Resources.h"

AdUnits AdUnits::Parse(const std::string& text) {
  AdUnits u;
  // The false argument turns exceptions off, so malformed text yields a discarded value for the
  // next test.
  auto root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    GameLog::Warning("[ZVXAdmob] ads.json is not a JSON object; using the built-in ad units", GameLog::OffScreen);
    return u;
  }
  auto units = root.find("units");
  if (units == root.end() || !units->is_object()) return u;
  // An empty string still counts as text and replaces the default.
  auto read = [&](const char* key, std::string& out) {
    auto it = units->find(key);
    if (it != units->end() && it->is_string()) out = it->get<std::string>();
  };
  read("app_id", u.appId);
  read("banner", u.bannerUnit);
  read("rewarded_video", u.rewardedVideoUnit);
  read("interstitial", u.interstitialUnit);
  return u;
}

AdUnits AdUnits::Load() {
  auto text = engine::Resources::LoadText("ads.json", DataFiles::Of("ads.json").bytes);
  return text ? Parse(*text) : AdUnits{};
}
