// Every text the player reads, by key, in the language of the device. The table is the text
// resource "Localization": one line per key, then one cell per language (English first).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagnostics/Singletons.h"
#include "platform/Component.h"

class Localization : public engine::ComponentT<Localization>, public PersistentGlobalObject<Localization> {
 public:
  static constexpr std::string_view kTypeName = "LanguageLocalizationManager";
  static constexpr const char* kNotFound = "String not found!";

  // Absent until the first lookup.
  std::optional<std::unordered_map<std::string, std::string>> table;
  int language = 0;  // 0 English, 1 German, 2 Italian, 3 Spanish, 4 Portuguese,
                     // 5 Japanese, 6 Simplified Chinese, 7 French, 8 Russian

  // With "<<" and ">>" turned into white colour tags.
  std::string GetString(const std::string& key);
  // With every "XXX" (and then every "YYY") replaced; no colour tags.
  std::string GetString(const std::string& key, const std::string& xxx);
  std::string GetString(const std::string& key, const std::string& xxx, const std::string& yyy);
  // The current language's text of a key (its "XXX" filled when given), or the key itself
  // when there is no manager or no such line: a label never shows "String not found!".
  static std::string TextOr(const std::string& key, const std::string& xxx = "");
  int Language() const { return language; }
  // Rebuilds the map for the system language and stores the choice as "currentLanguage".
  void Load();

  // A key's text in the system language, read from the table without a manager: for what is
  // said before the game starts. The key itself when the table or the line is missing.
  static std::string SystemText(const std::string& key);
  // The language column for a system language code ("de", "pt-BR", "zh-Hans" …).
  static int LanguageColumn(const std::string& code);
  // The cells of one table line: unquoted text up to a comma, or text in double quotes that
  // may hold commas (a doubled quote stays doubled), or empty between two commas.
  static std::vector<std::string> SplitLine(std::string_view line);
  static void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
  // The template the accessor spawns from.
  static void RegisterTemplate();

 private:
  const std::string* find(const std::string& key);
};
