// Shared set-up of the fuzz targets: a quiet engine with an in-memory store, and a bounded log.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "diagnostics/GameLog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace fuzz {
inline void Quiet() {
  static bool done = [] {
    new engine::Engine;  // one for the whole run, as the program has; never destroyed
    engine::Log::SetEcho(false);
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Prefs::OpenInMemory();
    return true;
  }();
  (void)done;
  GameLog::screenLines.clear();  // the game's log keeps every line; one input's lines are enough
}
inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}
}  // namespace fuzz
