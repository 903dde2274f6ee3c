// Settings of the local sandbox store: read from store.json in the data folder (answer delays,
// what the store knows of each product), changeable at run time so scripts and tests can steer
// it. Reads are safe from any thread; loading and overrides belong to the main thread.
#pragma once
#include <map>
#include <string>

namespace engine::services {

struct StoreProductSettings {
  std::string title;      // "" shows the product id
  std::string price;      // "" shows the default price
  bool available = true;  // false: in the catalogue but not for sale
};

struct StoreSettingsData {
  double initDelaySeconds = 0.5;      // until initialisation answers
  double purchaseDelaySeconds = 1.0;  // from "Buy" to the purchase's answer
  std::string defaultPrice = "0.99";
  std::map<std::string, StoreProductSettings> products;  // by product id
};

// The running engine's settings (Services::storeSettings).
namespace StoreSettings {
StoreSettingsData Get();
void Set(const StoreSettingsData& s);
// Reads store.json once per engine (or after Reset); false, with defaults kept, when it is
// missing or unreadable. Fields that are absent or of the wrong type keep their value.
bool EnsureLoaded();
// Applies the "store" section of a store.json text over `out`; false with a reason on bad JSON.
bool Parse(const std::string& text, StoreSettingsData& out, std::string& error);
// Back to the defaults; the next EnsureLoaded reads the file again.
void Reset();
}  // namespace StoreSettings

}  // namespace engine::services
