#include "platform/Application.h"

#include <cstdlib>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::string g_language;
bool g_languageSet = false;

// "de_DE.UTF-8" -> "de"; Chinese splits by script: zh_TW/zh_HK -> "zh-Hant", other zh -> "zh-Hans".
std::string fromLocale(std::string loc) {
  if (loc.empty() || loc == "C" || loc == "POSIX") return "en";
  auto cut = loc.find_first_of(".@");
  if (cut != std::string::npos) loc = loc.substr(0, cut);
  std::string lang = loc.substr(0, loc.find('_'));
  std::string region = loc.find('_') != std::string::npos ? loc.substr(loc.find('_') + 1) : "";
  if (lang == "zh") return (region == "TW" || region == "HK" || region == "MO") ? "zh-Hant" : "zh-Hans";
  return lang.empty() ? "en" : lang;
}
}  // namespace

std::string Application::systemLanguage() {
  std::lock_guard lock(g_mutex);
  if (!g_languageSet) {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string loc;
    for (const char* v : vars)
      if (const char* s = std::getenv(v); s && *s) {
        loc = s;
        break;
      }
    g_language = fromLocale(loc);
    g_languageSet = true;
  }
  return g_language;
}

void Application::SetSystemLanguage(const std::string& code) {
  std::lock_guard lock(g_mutex);
  g_language = code;
  g_languageSet = true;
}

}  // namespace engine
