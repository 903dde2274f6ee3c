/*
 * Keeps one process-wide settings record behind a mutex and hands out copies, so a reader holds no
 * reference into shared state. Parse works on the caller's struct and takes no lock. EnsureLoaded
 * parses into a local and publishes the result in one step, unless Set has already marked the
 * record as loaded. Reset clears that mark.
 */
#include "platform/services/StoreSettings.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine::services::StoreSettings {
namespace {
std::mutex g_mutex;
StoreSettingsData g_settings;
bool g_loaded = false;

using nlohmann::json;

void readSeconds(const json& o, const char* key, double& out) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return;
  const double v = it->get<double>();
  // Out-of-range delays are clamped rather than refused: 900 becomes 600 and -2 becomes 0.
  if (std::isfinite(v)) out = std::clamp(v, 0.0, 600.0);
}
void readString(const json& o, const char* key, std::string& out) {
  auto it = o.find(key);
  if (it != o.end() && it->is_string()) out = it->get<std::string>();
}
}  // namespace

StoreSettingsData Get() {
  std::lock_guard lock(g_mutex);
  return g_settings;
}

void Set(const StoreSettingsData& s) {
  std::lock_guard lock(g_mutex);
  g_settings = s;
  g_loaded = true;  // explicit settings win over the file
}

bool Parse(const std::string& text, StoreSettingsData& out, std::string& error) {
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  auto section = root.find("store");
  if (section == root.end() || !section->is_object()) return true;
  const json& store = *section;
  readSeconds(store, "init_delay_seconds", out.initDelaySeconds);
  readSeconds(store, "purchase_delay_seconds", out.purchaseDelaySeconds);
  readString(store, "default_price", out.defaultPrice);
  if (auto products = store.find("products"); products != store.end() && products->is_object()) {
    for (auto& [id, p] : products->items()) {
      if (!p.is_object()) continue;
      // Each listed product starts from the defaults and replaces any entry with the same id
      // whole, so a price the text omits goes back to its default.
      StoreProductSettings ps;
      readString(p, "title", ps.title);
      readString(p, "price", ps.price);
      if (auto a = p.find("available"); a != p.end() && a->is_boolean()) ps.available = a->get<bool>();
      out.products[id] = std::move(ps);
    }
  }
  return true;
}

bool EnsureLoaded() {
  {
    std::lock_guard lock(g_mutex);
    if (g_loaded) return true;
  }
  // Read outside the lock; only the main thread loads.
  StoreSettingsData s;
  bool ok = false;
  if (auto text = Resources::LoadText("store.json")) {
    std::string error;
    ok = Parse(*text, s, error);
    if (!ok) Log::Warning("[SandboxStore] store.json: " + error + "; using the built-in settings");
  }
  std::lock_guard lock(g_mutex);
  // Set may have run while the file was being read, so the flag is tested again. It is also set
  // after a failed read, which stops further attempts until Reset.
  if (!g_loaded) {
    g_settings = s;
    g_loaded = true;
  }
  return ok;
}

void Reset() {
  std::lock_guard lock(g_mutex);
  g_settings = {};
  g_loaded = false;
}

}  // namespace engine::services::StoreSettings
