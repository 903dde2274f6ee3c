// Packaged resources: text assets read from the data folder, template objects registered by name.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/GameObject.h"

namespace engine {

// One engine's resources: where its data folder is, and its templates by name. Resources works
// on the running engine's.
struct ResourceStore {
  std::string dataFolder = "data";
  std::map<std::string, ObjectRef> templates;
};

class Resources {
 public:
  static void SetDataFolder(const std::string& dir);
  static const std::string& DataFolder();
  // A text no reader needs: a file larger than a reader's limit is left unread.
  static constexpr int64_t kMostBytes = int64_t(16) << 20;
  // The text of a data file by its path below the data folder ("Localization", "tables/skin.csv").
  // A name without an extension also matches ".csv", ".txt" and ".json". Null when absent, or
  // larger than `maxBytes` (its size is checked before any byte is read).
  static std::optional<std::string> LoadText(const std::string& name, int64_t maxBytes = kMostBytes);
  // The size and modification time of the file LoadText would read, without reading it: a
  // reader that keeps what it made of a text asks this before reading again. Null when absent.
  struct Stamp {
    int64_t size = 0, modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  static std::optional<Stamp> StampOf(const std::string& name);
  // Registers a template object (made in World::Templates()) under a name; replaces an older one.
  static void RegisterTemplate(const std::string& name, GameObject* templateObject);
  static GameObject* LoadTemplate(const std::string& name);
  static void ClearTemplates();
};

}  // namespace engine
