// What the themes keep across scene loads, owned by the game: the decoration templates (made once
// for the engine's template world; a fresh engine leaves the references empty, and they are made
// again) and the themes' text as last read, with its reading.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "common/Bound.h"
#include "platform/GameObject.h"

struct ThemeCache {
  static constexpr const char* kBoundName = "ThemeCache";
  static ThemeCache& Current() { return Bound<ThemeCache>::Get(); }

  std::map<std::string, engine::ObjectRef> decorations;
  std::string parsedText;
  std::shared_ptr<void> parsed;  // Theme.cpp's reading of parsedText
};
