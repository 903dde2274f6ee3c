// The table readers: bytes to text, text to rows, and the lookups the rest of the game relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/CsvTable.h"
#include "diagnostics/GameLog.h"
#include "platform/Resources.h"
#include "support/EngineFixture.h"
#include "support/RunProgram.h"

using Rows = std::vector<std::vector<std::string>>;

class ReaderTest : public EngineFixture {
 protected:
  // Points the data folder at an empty directory of the test's own, so a table exists only if the
  // test writes it. The screen lines are cleared after the base set-up, so messages from starting
  // the engine are not counted.
  void SetUp() override {
    EngineFixture::SetUp();
    GameLog::screenLines.clear();
    saved_ = engine::Resources::DataFolder();
    engine::Resources::SetDataFolder(dir_.path());
  }
  void TearDown() override {
    engine::Resources::SetDataFolder(saved_);
    EngineFixture::TearDown();
  }
  // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
  // failed load the caller still gets the table.
  static CsvTable Parse(const std::string& bytes) {
    CsvTable t;
    EXPECT_TRUE(t.loadData(bytes));
    return t;
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  size_t OnScreen(const std::string& needle) {
    size_t n = 0;
    for (auto& l : GameLog::screenLines) n += l.find(needle) != std::string::npos;
    return n;
  }
  testrun::TempDir dir_;
  std::string saved_;
};

TEST_F(ReaderTest, LinesEndAtLfCrOrCrLfAndCommasAlwaysSplit) {
  // A final line end does not open another row, so "h\n" is one row, yet a lone "\n" is one row
  // with one empty cell. An empty text has no rows at all.
  struct Case {
    std::string text;
    Rows rows;
  } cases[] = {
      {"a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"a\rb\nc", {{"a"}, {"b"}, {"c"}}},
      {"a\n\nb", {{"a"}, {""}, {"b"}}},
      {"h\n", {{"h"}}},
      {"\n", {{""}}},
      {"", {}},
      {"x,,y,", {{"x", "", "y", ""}}},
      {"\"a,b\",c", {{"\"a", "b\"", "c"}}},  // no quoting: the quotes stay, the comma splits
      {" a , b ", {{" a ", " b "}}},
  };
  for (auto& c : cases) {
    CsvTable t = Parse(c.text);
    EXPECT_EQ(t.rows, c.rows) << testing::PrintToString(c.text);
    // The length leaves out the header: 0 for a header alone and -1 for an empty text.
    EXPECT_EQ(t.length, int(c.rows.size()) - 1);
  }
}

TEST_F(ReaderTest, ByteOrderMarksAreHonouredAndBadTextKeepsTheOldRows) {
  const std::string plain = "id,name\n1,\xC3\xA9t\xC3\xA9\n";  // "été"
  CsvTable utf8 = Parse("\xEF\xBB\xBF" + plain);
  EXPECT_EQ(utf8.rows, Parse(plain).rows);

  // Writes the byte order mark and then each unit in the same order. The letter é, 0x00E9, becomes
  // 00 E9 in big-endian and E9 00 in little-endian form.
  auto utf16 = [](const std::u16string& s, bool big) {
    std::string b = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : s) {
      char hi = char(c >> 8), lo = char(c & 0xFF);
      b += big ? std::string{hi, lo} : std::string{lo, hi};
    }
    return b;
  };
  EXPECT_EQ(Parse(utf16(u"id,name\n1,\u00e9t\u00e9\n", true)).rows, Parse(plain).rows);
  EXPECT_EQ(Parse(utf16(u"id,name\n1,\u00e9t\u00e9\n", false)).rows, Parse(plain).rows);

  // Broken UTF-8 is read leniently, as a replacement character.
  EXPECT_EQ(Parse("a\xFF"
                  "b")
                .getString(0, 0),
            "a\xEF\xBF\xBD"
            "b");

  CsvTable t = Parse(plain);
  // The explicit lengths keep the zero bytes, at which a plain literal would end. The first text
  // has one byte left after its mark; the second holds the unit D800, the first half of a pair
  // that never comes.
  EXPECT_FALSE(t.loadData(std::string("\xFE\xFF\x00", 3)));      // odd UTF-16 length
  EXPECT_FALSE(t.loadData(std::string("\xFF\xFE\x00\xD8", 4)));  // a lone surrogate
  EXPECT_EQ(CountLog("[TextLoader] load data error : "), 2u);
  EXPECT_EQ(t.getString(1, "name"), "\xC3\xA9t\xC3\xA9");
}

TEST_F(ReaderTest, LookupsByNameSkipColumnZeroAndGiveEmptyOrZeroWhenAbsent) {
  CsvTable t = Parse("id,level,NAME,cash\n7,12,Ball,1.5\n8\n9,,x, -2 \n");
  EXPECT_EQ(t.getCount(), 4);
  EXPECT_EQ(t.getColumn("id"), -1);  // column 0 is never found by name
  EXPECT_EQ(t.getInt(1, "id"), 0);
  EXPECT_EQ(t.getColumn("level"), 1);
  EXPECT_EQ(t.getColumn("name"), -1);  // exact case
  EXPECT_EQ(t.getInt(1, "NULL"), 12);  // column 1 whatever the header says
  EXPECT_EQ(t.getString(1, "NAME"), "Ball");
  EXPECT_FLOAT_EQ(t.getFloat(1, "cash"), 1.5f);
  EXPECT_FLOAT_EQ(t.getFloat(3, "cash"), -2.0f);
  // The cell holds 12, but the "NULL" name reaches column 1 only through getInt and getString
  // takes no part here; getFloat looks for a header of that name and finds none.
  EXPECT_EQ(t.getFloat(1, "NULL"), 0.0f);  // no shortcut for decimals

  // The ways a cell can be absent: row 2 is too short, row 3 has an empty cell, row 4 lies past
  // the end, -1 before the start, and the last names an unknown column.
  struct Absent {
    int row;
    const char* col;
  } absent[] = {{2, "level"}, {2, "cash"}, {3, "level"}, {4, "level"}, {-1, "level"}, {1, "missing"}};
  for (auto& a : absent) {
    EXPECT_EQ(t.getString(a.row, a.col), "") << a.row << " " << a.col;
    EXPECT_EQ(t.getInt(a.row, a.col), 0) << a.row << " " << a.col;
    EXPECT_EQ(t.getFloat(a.row, a.col), 0.0f) << a.row << " " << a.col;
  }
  EXPECT_EQ(t.getString(1, 9), "");
  EXPECT_TRUE(GameLog::screenLines.empty()) << "absent cells are not worth a message";
}

TEST_F(ReaderTest, NumberForms) {
  // Whole numbers must fit 32 bits, so 2147483648 is readable only as a decimal. Decimals also
  // accept a group comma and a sign at the end, so "1.5-" is -1.5, but no exponent and never two
  // signs. The smallest int is written as a subtraction because 2147483648 itself does not fit an
  // int.
  struct Case {
    const char* text;
    std::optional<int> whole;
    std::optional<double> decimal;
  } cases[] = {
      {"42", 42, 42},
      {" -7 ", -7, -7},
      {"+3", 3, 3},
      {"2147483647", 2147483647, 2147483647.0},
      {"-2147483648", -2147483647 - 1, -2147483648.0},
      {"2147483648", {}, 2147483648.0},
      {"1.5", {}, 1.5},
      {"1.5-", {}, -1.5},
      {".5", {}, 0.5},
      {"1,000.25", {}, 1000.25},
      {"1e3", {}, {}},
      {"abc", {}, {}},
      {"-", {}, {}},
      {"+-1", {}, {}},
      {"1 2", {}, {}},
      {"-1-", {}, {}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(CsvTable::ParseInt(c.text), c.whole) << c.text;
    EXPECT_EQ(CsvTable::ParseDecimal(c.text), c.decimal) << c.text;
  }
}

TEST_F(ReaderTest, ACellThatIsNotANumberReadsZeroAndIsReportedOnce) {
  testrun::WriteFile(dir_ / "skin.csv", "row,skinid,cash\n1,x3,abc\n2,99999999999,2.5\n");
  CsvTable t;
  ASSERT_TRUE(t.loadFileFromResources("skin.csv"));
  // Reads each bad cell three times: the value stays 0, while the message must appear for the
  // first read only.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.getInt(1, "skinid"), 0);
    EXPECT_EQ(t.getFloat(1, "cash"), 0.0f);
    EXPECT_EQ(t.getInt(2, "skinid"), 0);  // past 32 bits
  }
  EXPECT_EQ(OnScreen("assets/Resources/skin.csv row 1, column 1 (skinid): \"x3\""), 1u);
  EXPECT_EQ(OnScreen("row 1, column 2 (cash): \"abc\""), 1u);
  EXPECT_EQ(OnScreen("row 2, column 1 (skinid): \"99999999999\""), 1u);
  EXPECT_FLOAT_EQ(t.getFloat(2, "cash"), 2.5f);
}

TEST_F(ReaderTest, ResourcesAreFoundByNameAndAMissingOneIsReported) {
  testrun::WriteFile(dir_ / "pumpin.csv", "row,rate\n1,30\n");
  CsvTable found;
  EXPECT_TRUE(found.loadFileFromResources("pumpin.csv"));
  EXPECT_EQ(found._filename, "assets/Resources/pumpin.csv");
  // Nine bytes for "row,rate" with its line end and five for "1,30" with its own.
  EXPECT_EQ(found._filelength, 14);
  EXPECT_EQ(found.getInt(1, "rate"), 30);

  CsvTable missing;
  EXPECT_FALSE(missing.loadFileFromResources("variable.csv"));
  EXPECT_EQ(missing.getCount(), 0);
  EXPECT_EQ(missing.getInt(1, "NULL"), 0);
  // A name without an extension is looked up too, and its report shows the path with ".asset"
  // added.
  EXPECT_FALSE(missing.loadFileFromResources("gifts"));
  ASSERT_EQ(GameLog::screenLines.size(), 2u);
  EXPECT_EQ(GameLog::screenLines[0], "[Warning] [BaseLoader] load asset error: assets/Resources/variable.csv");
  EXPECT_EQ(GameLog::screenLines[1], "[Warning] [BaseLoader] load asset error: assets/Resources/gifts.asset");

  CsvTable header;
  testrun::WriteFile(dir_ / "GradeSet.csv", "id,type\r\n");
  ASSERT_TRUE(header.loadFileFromResources("GradeSet.csv"));
  EXPECT_EQ(header.getCount(), 1);
  EXPECT_EQ(header.length, 0);
}

TEST_F(ReaderTest, FilesOfTheDataFolderAndTheirErrors) {
  testrun::WriteFile(dir_ / "local.csv", "a,b\n1,2\n");
  CsvTable t;
  EXPECT_TRUE(t.loadFile("local.csv"));
  EXPECT_EQ(t._filename, dir_ / "local.csv");
  EXPECT_EQ(t.getInt(1, "b"), 2);
  EXPECT_FALSE(t.loadFile("none.csv"));
  ASSERT_EQ(GameLog::screenLines.size(), 1u);
  // Searching backwards from position 0 tests for a prefix. The rest of the line is the system's
  // own error text, which differs between platforms.
  EXPECT_EQ(GameLog::screenLines[0].rfind("[Error] [BaseLoader] load file (" + dir_ / "none.csv" + ") error : ", 0), 0u)
      << GameLog::screenLines[0];
  EXPECT_EQ(t.getInt(1, "b"), 2) << "a failed read keeps the table";
}

TEST_F(ReaderTest, TextsAreReadWholeByteForByte) {
  // The zero byte ends the first 4096 bytes and the carriage return is the very last byte, so
  // reading in blocks, stopping at a zero or translating line ends would each change the result.
  std::string big(10000, 'x');
  big[4095] = '\0';
  big[9999] = '\r';
  const std::string cases[] = {"", std::string("a,b\r\n\0c", 7), big};
  for (const std::string& bytes : cases) {
    testrun::WriteFile(dir_ / "t.txt", bytes);
    auto text = engine::Resources::LoadText("t");  // found by its extension
    ASSERT_TRUE(text.has_value()) << bytes.size();
    EXPECT_EQ(*text, bytes);
  }
  // A directory can bear a name that looks like a text, and it must not be taken for one.
  std::filesystem::create_directory(dir_ / "folder.json");
  EXPECT_FALSE(engine::Resources::LoadText("folder.json").has_value());
  EXPECT_FALSE(engine::Resources::LoadText("absent").has_value());
}

TEST_F(ReaderTest, AStampChangesWithTheFileAndIsNullWhereNoTextIs) {
  testrun::WriteFile(dir_ / "t.json", "{}");
  auto first = engine::Resources::StampOf("t");  // found by its extension, as LoadText finds it
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size, 2);
  EXPECT_EQ(engine::Resources::StampOf("t.json"), first) << "an untouched file keeps its stamp";
  // The new content is 8 bytes long instead of 2, so the stamp differs even if both writes get the
  // same file time.
  testrun::WriteFile(dir_ / "t.json", "{\"a\": 1}");
  EXPECT_NE(engine::Resources::StampOf("t"), first);
  std::filesystem::create_directory(dir_ / "folder.json");
  // A directory, a missing file, a path that leads out of the data folder and an empty name give
  // no stamp.
  for (const char* none : {"folder.json", "absent", "../t.json", ""}) {
    SCOPED_TRACE(none);
    EXPECT_FALSE(engine::Resources::StampOf(none).has_value());
  }
}
