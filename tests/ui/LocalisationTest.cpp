// The localisation table: its line splitter, the language column, the lookups and the label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/CsvTable.h"
#include "config/Localization.h"
#include "diagnostics/GameLog.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "support/GameFixture.h"
#include "support/RunProgram.h"
#include "ui/LocalizedText.h"

using Localization = Localization;
using Cells = std::vector<std::string>;

// A comma ends a plain cell, and a quote opens a quoted one only at the start of a cell, so a"b
// stays whole. A quoted cell loses its outer quotes and ends at its closing quote even with no
// comma after it: in k,"a"b,c the b becomes a cell of its own, which gives k, a, b and c.
TEST(LocalisationSplitter, BehavesLikeTheTableCellPattern) {
  struct Case {
    std::string line;
    Cells cells;
  } cases[] = {
      {"KEY,Hello", {"KEY", "Hello"}},
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {"a,", {"a"}},  // a last empty cell after a final comma gives no cell
      {"a,,", {"a", ""}},
      {",", {""}},
      {"k, a ", {"k", " a "}},  // not trimmed
      {"k,\"x, y\",z", {"k", "x, y", "z"}},
      {"k,\"say \"\"hi\"\"\"", {"k", "say \"\"hi\"\""}},  // doubled quotes stay doubled
      {"k,\"\",z", {"k", "\"\"", "z"}},                   // nothing between the quotes: read as plain text
      {"k,\"open, never closed", {"k", "\"open", " never closed"}},
      {"k,\"a\"b,c", {"k", "a", "b", "c"}},
      {"k,\"a\"\"", {"k", "a", "\""}},  // the last doubled quote closes the cell
      {"k,\"\"\"\"", {"k", "\"\""}},
      {"k,\"\"\"", {"k", "\"\"\""}},
      {"a\"b,c", {"a\"b", "c"}},
      {"a\rb", {"a", "", "b"}},  // a stray CR is an empty cell and is dropped
      {"\"x\"", {"x"}},
      {"k,\"a,b\"c,d", {"k", "a,b", "c", "d"}},
  };
  for (auto& c : cases) EXPECT_EQ(Localization::SplitLine(c.line), c.cells) << c.line;
}

// Columns count from 0 for English, the first text after the key. Case and region do not matter
// for most codes, so DE and de-AT both give 1. Chinese needs a sign of the simplified script:
// zh-Hans and zh_CN give 6, while plain zh, zh-Hant and zh-TW fall back to 0, as do an unlisted
// language and an empty code.
TEST(LocalisationLanguage, SystemLanguagesPickTheirColumn) {
  struct Case {
    const char* code;
    int column;
  } cases[] = {{"en", 0}, {"de", 1},      {"de-AT", 1}, {"it", 2},         {"es", 3}, {"pt-BR", 4},
               {"ja", 5}, {"zh-Hans", 6}, {"zh_CN", 6}, {"zh-hans-sg", 6}, {"fr", 7}, {"ru", 8},
               {"zh", 0}, {"zh-Hant", 0}, {"zh-TW", 0}, {"ko", 0},         {"", 0},   {"DE", 1}};
  for (auto& c : cases) EXPECT_EQ(Localization::LanguageColumn(c.code), c.column) << c.code;
}

class LocalisationTest : public GameFixture {
 protected:
  // The data folder is pointed at the test's own directory, so a test has a table only if it puts
  // one there. The screen log is emptied because OnScreen is compared with exact counts.
  void SetUp() override {
    GameFixture::SetUp();
    GameLog::screenLines.clear();
    saved_ = engine::Resources::DataFolder();
    engine::Resources::SetDataFolder(dir_.path());
    Localization::RegisterTemplate();
    language_ = engine::Application::systemLanguage();
  }
  // The language and the data folder outlive the test, so both are put back or later tests would
  // read them. The folder is restored while dir_ still exists, as dir_ goes only with the test
  // object.
  void TearDown() override {
    engine::Application::SetSystemLanguage(language_);
    engine::Resources::SetDataFolder(saved_);
    GameFixture::TearDown();
  }
  // A full line: English, German, then English again for the other seven languages.
  static std::string Line(const std::string& key, const std::string& en, const std::string& de) {
    // With the two texts given, the loop over 2 to 8 brings the line to nine texts after the key.
    // Nothing is quoted here, so a text that holds a comma must come with its own quotes, as
    // GREETING does.
    std::string l = key + "," + en + "," + de;
    for (int i = 2; i < 9; ++i) l += "," + en;
    return l;
  }
  void WriteTable() {
    // The table mixes both kinds of line end, a blank line, a repeated key, a line with one text
    // and a line with none. TIP's German text has no comma and so needs no quotes.
    testrun::WriteFile(dir_ / "Localization.csv",
                       Line("GREETING", "\"Hello, <<friend>>!\"", "\"Hallo, <<Freund>>!\"") + "\r\n" +
                           Line("COUNT", "XXX of YYY (XXX)", "XXX von YYY (XXX)") + "\n\n" +
                           Line("DUP", "first", "erste") + "\n" + Line("DUP", "second", "zweite") + "\n" +
                           "SHORT,Only English\n" + "BARE\n" +
                           Line("TIP", "\"only XXX left, <<hurry>>\"", "nur noch XXX") + "\n");
  }
  // Clearing the world also removes the manager of an earlier call, so a pointer got from that
  // call must not be used any more.
  Localization* Texts(const std::string& language) {
    engine::Application::SetSystemLanguage(language);
    engine::World::Current().Clear();  // the next lookup makes a fresh manager
    return Localization::GetInstance();
  }
  // This counts the log lines that hold the text, not how often it occurs within a line.
  size_t OnScreen(const std::string& needle) {
    size_t n = 0;
    for (auto& l : GameLog::screenLines) n += l.find(needle) != std::string::npos;
    return n;
  }
  testrun::TempDir dir_;
  std::string saved_, language_;
};

TEST_F(LocalisationTest, GermanReadsItsColumnAndKoreanFallsBackToEnglish) {
  WriteTable();
  Localization* de = Texts("de");
  ASSERT_NE(de, nullptr);
  // Making the manager does not read the table yet; the GetString below does, and only then are
  // Language and the saved column checked.
  EXPECT_FALSE(de->table.has_value()) << "built on the first lookup";
  EXPECT_EQ(de->GetString("GREETING"), "Hallo, <color=#ffffffff>Freund</color>!");
  EXPECT_EQ(de->Language(), 1);
  // The default of -1 tells a column that was never saved from column 0, which is English.
  EXPECT_EQ(engine::Prefs::GetInt("currentLanguage", -1), 1);
  EXPECT_EQ(de->gameObject()->parent()->name, "GameManagers");

  Localization* ko = Texts("ko");
  EXPECT_EQ(ko->GetString("GREETING"), "Hello, <color=#ffffffff>friend</color>!");
  // The German lookup saved 1, so a 0 here shows that the fallback is written too and not just
  // used.
  EXPECT_EQ(engine::Prefs::GetInt("currentLanguage", -1), 0);
}

TEST_F(LocalisationTest, LookupsFillPlaceholdersAndMissingKeysSaySo) {
  WriteTable();
  Localization* t = Texts("en");
  // One value fills every XXX and leaves YYY standing; the form with two values fills both.
  EXPECT_EQ(t->GetString("COUNT", "5"), "5 of YYY (5)");
  EXPECT_EQ(t->GetString("COUNT", "5", "9"), "5 of 9 (5)");
  EXPECT_EQ(t->GetString("TIP", "3"), "only 3 left, <<hurry>>") << "no colour tags in the filling forms";
  EXPECT_EQ(t->GetString("NOPE"), "String not found!");
  EXPECT_EQ(t->GetString("NOPE", "5"), "String not found!");
  EXPECT_EQ(t->GetString("NOPE", "5", "6"), "String not found!");
}

TEST_F(LocalisationTest, ShortLinesAndRepeatedKeysAreReportedNotFatal) {
  WriteTable();
  // German is asked for so that SHORT, which has no German text, shows the fallback to English.
  Localization* t = Texts("de");
  // The first line with a key wins: "zweite" from the repeated line is dropped.
  EXPECT_EQ(t->GetString("DUP"), "erste");
  EXPECT_EQ(t->GetString("SHORT"), "Only English");
  EXPECT_EQ(t->GetString("BARE"), "String not found!");
  EXPECT_EQ(OnScreen("line 5 (DUP) repeats a key"), 1u);
  EXPECT_EQ(OnScreen("line 6 (SHORT) has no German text; the English text is used"), 1u);
  EXPECT_EQ(OnScreen("line 7 (BARE) has no text"), 1u);
}

TEST_F(LocalisationTest, AMissingTableGivesNotFoundEverywhere) {
  // No table has been written for this test, so the data folder has none to load.
  Localization* t = Texts("fr");
  EXPECT_EQ(t->GetString("GREETING"), "String not found!");
  EXPECT_EQ(OnScreen("[Localization] the table \"Localization\" is missing"), 1u);
  EXPECT_EQ(t->GetString("COUNT"), "String not found!");
  EXPECT_EQ(OnScreen("is missing"), 1u) << "not reloaded on every lookup";
}

TEST_F(LocalisationTest, LabelsAreLocalisedWhenEnabled) {
  WriteTable();
  engine::Application::SetSystemLanguage("en");
  engine::World& w = engine::World::Current();
  // The batch holds the label back until its fields are filled in. Without it the label could be
  // enabled, and take its text, before it had a key.
  w.BeginBatch();
  engine::GameObject* g = w.Create("tip");
  auto* label = g->AddComponent<engine::Text>();
  auto* lt = g->AddComponent<LocalizedText>();
  lt->key = "TIP";
  lt->placeholder = "5";
  lt->capitalized = true;
  lt->randomColor = true;
  // Both ends of the range are the same red, so whatever point the random pick falls on, the
  // colour is known.
  lt->colorRange.keys = {{0.0f, {1, 0, 0, 1}}, {1.0f, {1, 0, 0, 1}}};
  w.EndBatch();
  // GetString leaves << and >> alone when it fills a placeholder, yet the label shows colour tags,
  // and the upper case has spared the letters inside them.
  EXPECT_EQ(label->text, "ONLY 5 LEFT, <color=#ffffffff>HURRY</color>") << "tags stay readable";
  EXPECT_EQ(label->color, engine::Color(1, 0, 0, 1));

  // New fields alone change nothing on screen; switching the object off and on below makes the
  // label read them. The placeholder is still 5, but GREETING has no XXX to fill.
  lt->key = "GREETING";
  lt->capitalized = false;
  EXPECT_EQ(label->text, "ONLY 5 LEFT, <color=#ffffffff>HURRY</color>") << "a shown label keeps its text";
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(label->text, "Hello, <color=#ffffffff>friend</color>!");
}

// Letters of more than one byte in UTF-8 have to change as well, while ß and the Japanese and
// Chinese characters stay as they are. Tags are skipped, but a < followed by a space opens no tag,
// so the b in "a < b > c" becomes B.
TEST_F(LocalisationTest, UpperCaseCoversTheGamesScripts) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"level 5", "LEVEL 5"},           {"élan œuvre ñandú ç", "ÉLAN ŒUVRE ÑANDÚ Ç"}, {"straße über", "STRAßE ÜBER"},
      {"привет, ёжик", "ПРИВЕТ, ЁЖИК"}, {"スタート 开始", "スタート 开始"},           {"a < b > c", "A < B > C"},
      {"<b>bold</b>", "<b>BOLD</b>"},
  };
  for (auto& c : cases) EXPECT_EQ(LocalizedText::ToUpper(c.in), c.out) << c.in;
}

// The shipped table: every key the game looks up, in every language, with its placeholders.
TEST_F(LocalisationTest, TheShippedTableHasEveryKeyInEveryLanguage) {
  // The fixture reads from its own directory, so the shipped table is copied there before the
  // first lookup.
  std::filesystem::copy_file(std::string(RINGFALL_DATA) + "/Localization.csv", dir_ / "Localization.csv");
  std::vector<std::string> keys = {"Yes",        "No",           "SHOP",        "ADNOTREADY",     "HELLSTAGELIMIT",
                                   "NOTICKET",   "NOSPIRIT",     "GETSKIN",     "NOTOPEN",        "FORFREE",
                                   "GETBYLEVEL", "GETBYLEVELS",  "GETBYDEEPTH", "GETBYDEEPTHS",   "GETBYDAYS",
                                   "GETBYDAYSS", "GETBYCASH",    "GETBYCASHS",  "GETBYMATERIAL",  "GETBYMATERIALS",
                                   "7_DAY",      "X_DAY",        "NEW_RECORD",  "BEST_SCORE",     "USETIME",
                                   "GETMETIP",   "LEFTBYCASH",   "LEFTBYLEVEL", "LEFTBYMATERIAL", "CHALLENGE",
                                   "REWARDS",    "TAP_TO_START", "SETTINGS",    "SKINS",          "HELL_MODE",
                                   "LEVEL",      "SCORE",        "CONTINUE",    "REVIVE",         "RESTART",
                                   "SKIN_TRIAL", "SKIN_TRY"};
  CsvTable skins;
  std::ifstream in(std::string(RINGFALL_DATA) + "/skin.csv");
  ASSERT_TRUE(skins.loadData(std::string(std::istreambuf_iterator<char>(in), {})));
  // Rows count from 1 here. The name and desc cells of a skin hold keys of the localisation table,
  // not the texts themselves, so they are checked like the keys above.
  for (int r = 1; r <= skins.length; ++r)
    for (const char* col : {"name", "desc"}) keys.push_back(skins.getString(r, col));

  // English must stay first in the list below: its pass fills this vector, one text for each key,
  // and every language is then compared with it at the same index.
  std::vector<std::string> english;
  for (const char* lang : {"en", "de", "it", "es", "pt", "ja", "zh-Hans", "fr", "ru"}) {
    // Emptied for each language, so that a report left by one is not blamed on the next.
    GameLog::screenLines.clear();
    Localization* t = Texts(lang);
    for (size_t i = 0; i < keys.size(); ++i) {
      // Each placeholder is filled with its own name, so the marks are still in the text
      // afterwards and can be counted.
      std::string text = t->GetString(keys[i], "XXX", "YYY");
      EXPECT_NE(text, "String not found!") << lang << " " << keys[i];
      if (english.size() <= i) english.push_back(text);
      for (const char* mark : {"XXX", "YYY"}) {
        auto count = [&](const std::string& s) {
          size_t n = 0;
          for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + 1)) ++n;
          return n;
        };
        // A translation must hold each mark as often as the English text does: if English has XXX
        // twice and a translation once, a number would be missing on screen.
        EXPECT_EQ(count(text), count(english[i])) << lang << " " << keys[i] << " " << mark;
      }
    }
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(GameLog::screenLines.empty()) << lang << ": " << GameLog::screenLines.front();
  }
}

// A count shown in a sentence reads right for 1 and for 21 only when no noun has to agree with
// it: in the languages whose nouns have plurals, counts close their text after a colon.
TEST_F(LocalisationTest, CountsNeverStandBeforeANounThatWouldNeedItsPlural) {
  std::filesystem::copy_file(std::string(RINGFALL_DATA) + "/Localization.csv", dir_ / "Localization.csv");
  const char* counted[] = {"GETBYDEEPTH",    "GETBYDAYS",   "GETBYMATERIAL", "GETBYDAYSS",
                           "GETBYMATERIALS", "LEFTBYLEVEL", "LEFTBYMATERIAL"};
  // Japanese and Chinese are left out, since their nouns do not change with the number.
  for (const char* lang : {"en", "de", "it", "es", "pt", "fr", "ru"}) {
    Localization* t = Texts(lang);
    for (const char* key : counted) {
      const std::string text = t->GetString(key, "1");
      // The length is tested first because size() - 3 would wrap round for a shorter text and
      // compare would throw. A text such as "Days left: 1" passes, while "1 day left" fails.
      EXPECT_TRUE(text.size() > 3 && text.compare(text.size() - 3, 3, ": 1") == 0)
          << lang << " " << key << ": " << text;
    }
  }
}
