/*
 * Forwards the settings calls to the settings object held by the running engine, so Get, Set,
 * EnsureLoaded and Reset need an engine to be running. Parse works on its arguments alone: it
 * turns JSON text into a StoreSettingsData and leaves `out` untouched when the text does not
 * parse.
 */
#include "platform/services/StoreSettings.h"

#include "platform/services/JsonFields.h"
#include "platform/services/Services.h"

namespace engine::services::StoreSettings {
namespace {
using namespace json_fields;

SettingsFile<StoreSettingsData>& file() { return Engine::Running().services().storeSettings; }
}  // namespace

StoreSettingsData Get() { return file().Get(); }

void Set(const StoreSettingsData& s) { file().Set(s); }

bool Parse(const std::string& text, StoreSettingsData& out, std::string& error) {
  std::optional<json> root = ParseObject(text, error);
  if (!root) return false;
  const json& store = Section(*root, "store");
  ReadNumber(store, "init_delay_seconds", out.initDelaySeconds, 0.0, 600.0);
  ReadNumber(store, "purchase_delay_seconds", out.purchaseDelaySeconds, 0.0, 600.0);
  ReadString(store, "default_price", out.defaultPrice);
  for (auto& [id, p] : Section(store, "products").items()) {
    if (!p.is_object()) continue;
    StoreProductSettings ps;
    ReadString(p, "title", ps.title);
    ReadString(p, "price", ps.price);
    ReadBool(p, "available", ps.available);
    // Built from fresh defaults, the entry replaces whatever `out` held for this id: a product
    // that lists only a title ends with an empty price and available true.
    out.products[id] = std::move(ps);
  }
  return true;
}

bool EnsureLoaded() { return file().EnsureLoaded(); }

void Reset() { file().Reset(); }

}  // namespace engine::services::StoreSettings
