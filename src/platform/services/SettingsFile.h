// Settings a local service reads once from a JSON file in the data folder and that scripts and
// tests may change at run time. Reads are safe from any thread; loading and changes belong to
// the main thread.
#pragma once
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine::services {

template <class T>
class SettingsFile {
 public:
  // Applies a file's text over `out`; false, with a reason, when the text is not a JSON object.
  using Parser = bool (*)(const std::string& text, T& out, std::string& error);
  // `logTag` prefixes the warning about a bad file, e.g. "[SandboxStore]".
  SettingsFile(const char* fileName, const char* logTag, Parser parse)
      : fileName_(fileName), logTag_(logTag), parse_(parse) {}

  T Get() const {
    std::lock_guard lock(mutex_);
    return settings_;
  }
  // Explicit settings win over the file.
  void Set(const T& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
    loaded_ = true;
  }
  // Changes the settings in place, over the file's (read first, so that it cannot replace the
  // change later).
  template <class Change>
  void Edit(Change change) {
    EnsureLoaded();
    std::lock_guard lock(mutex_);
    change(settings_);
  }
  // Reads the file once (or once after Reset); false, with the defaults kept, when it is missing
  // or unreadable.
  bool EnsureLoaded() {
    {
      std::lock_guard lock(mutex_);
      if (loaded_) return true;
    }
    // Read outside the lock; only the main thread loads.
    T read{};
    bool ok = false;
    // A settings file is a few hundred bytes; one far larger is not read.
    if (std::optional<std::string> text = Resources::LoadText(fileName_, int64_t(256) << 10)) {
      std::string error;
      ok = parse_(*text, read, error);
      if (!ok) Log::Warning(std::string(logTag_) + " " + fileName_ + ": " + error + "; using the built-in settings");
    }
    std::lock_guard lock(mutex_);
    if (!loaded_) {
      settings_ = read;
      loaded_ = true;
    }
    return ok;
  }
  // Back to the defaults; the next EnsureLoaded reads the file again.
  void Reset() {
    std::lock_guard lock(mutex_);
    settings_ = {};
    loaded_ = false;
  }

 private:
  const char* fileName_;
  const char* logTag_;
  Parser parse_;
  mutable std::mutex mutex_;
  T settings_{};
  bool loaded_ = false;
};

// A script command's seconds (0 … 600); false for anything else.
inline bool ParseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return *end == 0 && out >= 0.0 && out <= 600.0;
}

}  // namespace engine::services
