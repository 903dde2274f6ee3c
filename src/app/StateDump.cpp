/*
 * Gathers the engine's counters and clocks, the registered sections, the prefs, the shown objects
 * and the log lines into one ordered JSON object, and writes it to a file. Sections are called on
 * each build, so a dump holds the state of that moment.
 */
#include "app/StateDump.h"

#include <fstream>

#include "common/TimeFormats.h"
#include "diagnostics/GameLog.h"
#include "platform/Application.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/services/AdServices.h"

void StateDump::AddSection(const std::string& name, std::function<Json()> fill) {
  for (auto& s : sections_)
    if (s.first == name) {
      s.second = std::move(fill);
      return;
    }
  sections_.emplace_back(name, std::move(fill));
}

StateDump::Json StateDump::Build() const {
  Json j;
  j["frameCount"] = engine::Time::frameCount;
  j["sceneLoads"] = engine::SceneManager::loadCount();
  j["time"] = engine::Time::time;
  j["clock"] = TimeFormats::StoredDate(engine::WallClock::NowLocal());
  j["clockMillis"] = engine::WallClock::NowUtcMillis();
  const engine::services::CoveringAd ad = engine::services::AdServices::Covering();
  j["adCover"] = {{"showing", ad.showing},
                  {"source", ad.source},
                  {"progress", ad.progress},
                  {"gameOnHold", engine::Application::isCovered()}};
  // Sections share the top level with the fixed keys: one named "time" would replace the value set
  // above, and one named "prefs" would be overwritten below.
  for (const auto& [name, fill] : sections_) j[name] = fill();

  Json prefs = Json::object();
  for (const auto& e : engine::Prefs::All()) {
    switch (e.kind) {
      case engine::Prefs::Kind::Int:
        prefs[e.key] = e.i;
        break;
      case engine::Prefs::Kind::Float:
        prefs[e.key] = e.f;
        break;
      case engine::Prefs::Kind::String:
        prefs[e.key] = e.s;
        break;
    }
  }
  j["prefs"] = prefs;

  Json shown = Json::array();
  Json texts = Json::object();
  for (engine::GameObject* g : engine::World::Current().Objects()) {
    if (!g->activeInHierarchy()) continue;
    shown.push_back(g->name);
    // Names may repeat: the first shown object with an enabled text wins here, while `shown` lists
    // each one. Two shown objects called "count" give two names but one text.
    if (auto* t = g->GetComponent<engine::Text>(); t && t->enabled() && !texts.contains(g->name))
      texts[g->name] = t->text;
  }
  j["shownObjects"] = shown;
  j["texts"] = texts;
  Json log = Json::array();
  for (const auto& line : GameLog::screenLines) log.push_back(line);
  j["logList"] = log;
  return j;
}

bool StateDump::Write(const std::string& path) const {
  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  // Broken UTF-8 in a name or text becomes the replacement character; the default handler would
  // throw and lose the dump.
  out << Build().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  return bool(out);
}
