/*
 * Works out the user's language from the locale environment variables on the first request and
 * caches it under a mutex; a code set explicitly replaces it, or prevents the lookup if set first.
 */
#include "platform/Application.h"

#include <cstdlib>

namespace engine {
namespace {
// "de_DE.UTF-8" -> "de"; Chinese splits by script: zh_TW/zh_HK -> "zh-Hant", other zh -> "zh-Hans".
std::string fromLocale(std::string loc) {
  if (loc.empty() || loc == "C" || loc == "POSIX") return "en";
  // Dropping the encoding or modifier first leaves a bare region: "zh_TW.UTF-8" gives "TW", which
  // would otherwise miss the comparison below and yield "zh-Hans".
  auto cut = loc.find_first_of(".@");
  if (cut != std::string::npos) loc = loc.substr(0, cut);
  std::string lang = loc.substr(0, loc.find('_'));
  std::string region = loc.find('_') != std::string::npos ? loc.substr(loc.find('_') + 1) : "";
  if (lang == "zh") return (region == "TW" || region == "HK" || region == "MO") ? "zh-Hant" : "zh-Hans";
  return lang.empty() ? "en" : lang;
}
}  // namespace

std::string Application::systemLanguage() {
  ApplicationState& s = state();
  std::lock_guard lock(s.languageMutex);
  if (!s.languageSet) {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string loc;
    // The first variable that is set and not empty wins; with none, loc stays empty and maps to
    // "en".
    for (const char* v : vars)
      if (const char* s = std::getenv(v); s && *s) {
        loc = s;
        break;
      }
    s.language = fromLocale(loc);
    s.languageSet = true;
  }
  return s.language;
}

void Application::SetSystemLanguage(const std::string& code) {
  ApplicationState& s = state();
  std::lock_guard lock(s.languageMutex);
  s.language = code;
  s.languageSet = true;
}

}  // namespace engine
