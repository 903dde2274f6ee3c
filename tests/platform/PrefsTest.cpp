#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Prefs;
using Rows = std::vector<std::vector<std::string>>;

// Direct access to the file, as the sqlite3 CLI and other tools see it.
class Db {
 public:
  explicit Db(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  void Exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  }
  Rows Query(const std::string& sql) {
    Rows rows;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row.emplace_back(text ? text : "NULL");
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class PrefsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string dir = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    // Nested, so every test also proves missing folders are created.
    path_ = (dir_ / "save" / "prefs.db").string();
    engine::Log::SetSink([this](LogLevel level, std::string_view text) {
      std::lock_guard lock(logMutex_);
      log_.emplace_back(level, std::string(text));
    });
  }
  void TearDown() override {
    EngineFixture::TearDown();  // the store lets its file go
    fs::remove_all(dir_);
  }

  std::vector<std::string> Logged(LogLevel level) {
    std::lock_guard lock(logMutex_);
    std::vector<std::string> lines;
    for (const auto& [l, text] : log_)
      if (l == level) lines.push_back(text);
    return lines;
  }
  void ClearLog() {
    std::lock_guard lock(logMutex_);
    log_.clear();
  }
  std::vector<fs::path> AsideFiles(const std::string& path) {
    std::vector<fs::path> found;
    const std::string prefix = fs::path(path).filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")) found.push_back(entry.path());
    }
    return found;
  }
  bool Reopen() {
    Prefs::Close();
    return Prefs::Open(path_);
  }

  fs::path dir_;
  std::string path_;
  std::mutex logMutex_;
  std::vector<std::pair<LogLevel, std::string>> log_;
};

TEST_F(PrefsTest, EveryKindRoundTripsThroughTheFile) {
  const std::string withNul("R\xC3\xA9\0x", 5);
  ASSERT_TRUE(Prefs::Open(path_));
  EXPECT_EQ(Prefs::Path(), path_);
  Prefs::SetInt("best", INT_MAX);
  Prefs::SetInt("low", INT_MIN);
  Prefs::SetFloat("volume", 0.1f);
  Prefs::SetFloat("tilt", -2.75f);
  Prefs::SetString("name", withNul);
  Prefs::SetString("empty", "");

  Prefs::Close();
  EXPECT_EQ(Prefs::Path(), "");
  EXPECT_FALSE(Prefs::HasKey("best")) << "Close drops the in-memory values";

  // Other tools read this file, so the stored kinds and column types are part of the contract.
  EXPECT_EQ(Db(path_).Query("SELECT key, kind, typeof(value) FROM prefs ORDER BY key"),
            (Rows{{"best", "int", "integer"},
                  {"empty", "string", "text"},
                  {"low", "int", "integer"},
                  {"name", "string", "text"},
                  {"tilt", "float", "real"},
                  {"volume", "float", "real"}}));

  ASSERT_TRUE(Prefs::Open(path_));
  EXPECT_EQ(Prefs::GetInt("best"), INT_MAX);
  EXPECT_EQ(Prefs::GetInt("low"), INT_MIN);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Prefs::GetFloat("tilt"), -2.75f);
  EXPECT_EQ(Prefs::GetString("name"), withNul);
  EXPECT_EQ(Prefs::GetString("empty", "default"), "");
  EXPECT_EQ(Prefs::GetInt("missing", 17), 17);

  std::vector<std::string> keys;
  for (const auto& e : Prefs::All()) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"best", "empty", "low", "name", "tilt", "volume"}));
}

TEST_F(PrefsTest, OtherKindReadsDefaultAndSetReplacesTheKind) {
  ASSERT_TRUE(Prefs::Open(path_));
  Prefs::SetFloat("k", 1.5f);
  EXPECT_EQ(Prefs::GetInt("k", 7), 7);
  EXPECT_EQ(Prefs::GetString("k", "d"), "d");

  Prefs::SetString("k", "text");
  Prefs::SetInt("n", 0);
  Prefs::SetFloat("n", 0.0f);  // same number, different kind: must still be written
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Prefs::GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetString("k"), "text");
  EXPECT_EQ(Prefs::GetInt("n", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("n", -1.0f), 0.0f);
  EXPECT_EQ(Db(path_).Query("SELECT key, kind FROM prefs ORDER BY key"), (Rows{{"k", "string"}, {"n", "float"}}));
}

TEST_F(PrefsTest, DeletionsPersist) {
  ASSERT_TRUE(Prefs::Open(path_));
  for (const char* key : {"a", "b", "c"}) Prefs::SetInt(key, 1);
  Prefs::DeleteKey("b");
  EXPECT_FALSE(Prefs::HasKey("b"));

  ASSERT_TRUE(Reopen());
  EXPECT_TRUE(Prefs::HasKey("a"));
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_TRUE(Prefs::HasKey("c"));

  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("a"));
  ASSERT_TRUE(Reopen());
  EXPECT_TRUE(Prefs::All().empty());
  EXPECT_TRUE(Db(path_).Query("SELECT * FROM prefs").empty());
}

TEST_F(PrefsTest, ReadsAFileSeededByAnotherTool) {
  fs::create_directories(fs::path(path_).parent_path());
  {
    Db db(path_);
    db.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
        "INSERT INTO prefs VALUES('as_integer', 'int', 5), ('as_text', 'int', '7'),"
        " ('ratio', 'float', 2.5), ('title', 'string', 'hi'),"
        " ('flag', 'bool', 1), ('blob', 'binary', x'00');");
  }
  ASSERT_TRUE(Prefs::Open(path_));
  EXPECT_EQ(Prefs::GetInt("as_integer"), 5);
  EXPECT_EQ(Prefs::GetInt("as_text"), 7);
  EXPECT_EQ(Prefs::GetFloat("ratio"), 2.5f);
  EXPECT_EQ(Prefs::GetString("title"), "hi");
  EXPECT_FALSE(Prefs::HasKey("flag"));
  EXPECT_EQ(Prefs::All().size(), 4u);

  int mentions = 0;
  for (const auto& line : Logged(LogLevel::Warning)) mentions += line.find("unknown kind") != std::string::npos;
  EXPECT_EQ(mentions, 1) << "unknown kinds are reported once per open, not per row";
}

struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
};

TEST_F(PrefsTest, UnusableFileIsMovedAsideAndReplaced) {
  const BadFile cases[] = {
      {"garbage bytes", [](const std::string& p) { writeFile(p, std::string(5000, '\x5a') + "not a database"); }},
      {"prefs table without the expected columns",
       [](const std::string& p) { Db(p).Exec("CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);"); }},
      {"key is not unique",
       [](const std::string& p) { Db(p).Exec("CREATE TABLE prefs(key TEXT, kind TEXT, value);"); }},
      {"damaged page",
       [](const std::string& p) {
         {
           Db db(p);
           db.Exec("PRAGMA page_size=4096; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);");
           for (int i = 0; i < 200; ++i)
             db.Exec("INSERT INTO prefs VALUES('k" + std::to_string(i) + "', 'string', '" + std::string(100, 'v') +
                     "')");
         }
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096 + 8);
         f << std::string(64, '\xff');
       }},
      // Its log goes aside with it; left behind, it would be replayed into the fresh file.
      {"bad table kept in a write-ahead log",
       [](const std::string& p) {
         const std::string other = p + ".other";
         {
           Db db(other);
           db.Exec("PRAGMA journal_mode=WAL; CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);");
           fs::copy_file(other + "-wal", p + "-wal");
         }
         fs::remove(other);
         writeFile(p, "garbage");
       }},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    path_ = (dir_ / c.name / "prefs.db").string();
    fs::create_directories(fs::path(path_).parent_path());
    c.make(path_);
    const std::string original = readFile(path_);
    const bool hadLog = fs::exists(path_ + "-wal");
    ClearLog();

    ASSERT_TRUE(Prefs::Open(path_));
    const auto aside = AsideFiles(path_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), original);
    EXPECT_EQ(fs::exists(aside[0].string() + "-wal"), hadLog);
    bool named = false;
    for (const auto& line : Logged(LogLevel::Error))
      named |= line.find(path_) != std::string::npos && line.find(aside[0].string()) != std::string::npos;
    EXPECT_TRUE(named) << "the error names both the file and where it went";

    EXPECT_TRUE(Prefs::All().empty());
    Prefs::SetInt("fresh", 1);
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(Prefs::All().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    EXPECT_EQ(AsideFiles(path_).size(), 1u);
    Prefs::Close();
  }

  // Two bad files within the same second keep distinct names.
  path_ = (dir_ / "twice" / "prefs.db").string();
  fs::create_directories(fs::path(path_).parent_path());
  writeFile(path_, "first");
  ASSERT_TRUE(Prefs::Open(path_));
  Prefs::Close();
  writeFile(path_, "second");
  ASSERT_TRUE(Prefs::Open(path_));
  std::vector<std::string> contents;
  for (const auto& p : AsideFiles(path_)) contents.push_back(readFile(p));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefsTest, WriteSurvivesAProcessKilledRightAfterIt) {
  for (bool exclusive : {false, true}) {
    SCOPED_TRACE(exclusive ? "held for the session" : "shared");
    Prefs::Close();  // the child must not inherit an open connection
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      if (!Prefs::Open(path_, exclusive)) _exit(1);
      Prefs::SetInt("score", 41);
      Prefs::SetInt("score", exclusive ? 43 : 42);
      Prefs::SetString("name", "kept");
      kill(getpid(), SIGKILL);
      _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    ASSERT_TRUE(Prefs::Open(path_));
    EXPECT_EQ(Prefs::GetInt("score"), exclusive ? 43 : 42);
    EXPECT_EQ(Prefs::GetString("name"), "kept");
  }
}

TEST_F(PrefsTest, AFileHeldForASessionRefusesASecondProcess) {
  ASSERT_TRUE(Prefs::Open(path_, true));
  Prefs::SetInt("score", 7);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // A second game on the same save keeps its progress in memory rather than share the file.
    Prefs::OpenInMemory();
    _exit(Prefs::Open(path_, true) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second opener was refused";
  Prefs::SetInt("score", 8);
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Prefs::GetInt("score"), 8);
}

TEST_F(PrefsTest, FailedWriteIsLoggedAndStillHeldInMemory) {
  ASSERT_TRUE(Prefs::Open(path_));
  Prefs::SetInt("before", 1);
  {
    // Another connection holding the write lock makes our writes fail.
    Db other(path_);
    other.Exec("BEGIN IMMEDIATE");
    Prefs::SetInt("blocked", 5);
    EXPECT_EQ(Prefs::GetInt("blocked"), 5);
    EXPECT_FALSE(Logged(LogLevel::Error).empty());
    other.Exec("ROLLBACK");
  }
  Prefs::SetInt("after", 2);
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Prefs::GetInt("before"), 1);
  EXPECT_FALSE(Prefs::HasKey("blocked"));
  EXPECT_EQ(Prefs::GetInt("after"), 2);
}

TEST_F(PrefsTest, CallsFromSeveralThreadsAllLand) {
  ASSERT_TRUE(Prefs::Open(path_));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      const std::string key = "thread" + std::to_string(t);
      for (int i = 1; i <= 100; ++i) {
        Prefs::SetInt(key, i);
        Prefs::SetString(key + "-name", std::to_string(i));
        (void)Prefs::GetInt(key);
        (void)Prefs::All();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(Reopen());
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(Prefs::GetInt("thread" + std::to_string(t)), 100);
    EXPECT_EQ(Prefs::GetString("thread" + std::to_string(t) + "-name"), "100");
  }
}

}  // namespace

namespace {

// Whole rows of the file for the given keys, as another tool sees them.
Rows fileRows(const std::string& path) { return Db(path).Query("SELECT key, value FROM prefs ORDER BY key"); }

TEST_F(PrefsTest, BatchReachesTheFileWholeOnCommitAndNotBefore) {
  ASSERT_TRUE(Prefs::Open(path_));
  Prefs::SetInt("coins", 10);
  Prefs::SetString("old", "x");
  {
    Prefs::Batch dropped;
    dropped.SetInt("coins", 999);
  }
  Prefs::Batch b;
  b.SetInt("coins", 110);
  b.SetFloat("ratio", 0.5f);
  b.SetString("granted", "t1");
  b.DeleteKey("old");
  b.SetInt("coins", 120);  // the later change of a key wins
  EXPECT_EQ(Prefs::GetInt("coins"), 10) << "nothing applies before Commit";
  EXPECT_EQ(fileRows(path_), (Rows{{"coins", "10"}, {"old", "x"}}));

  EXPECT_TRUE(b.Commit());
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(Prefs::GetInt("coins"), 120);
  EXPECT_EQ(Prefs::GetFloat("ratio"), 0.5f);
  EXPECT_EQ(Prefs::GetString("granted"), "t1");
  EXPECT_FALSE(Prefs::HasKey("old"));
  EXPECT_EQ(fileRows(path_), (Rows{{"coins", "120"}, {"granted", "t1"}, {"ratio", "0.5"}}));
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Prefs::GetInt("coins"), 120);
  EXPECT_FALSE(Prefs::HasKey("old"));
}

TEST_F(PrefsTest, AGroupAppliesAtOnceButReachesTheFileOnlyWhenTheOutermostCommits) {
  ASSERT_TRUE(Prefs::Open(path_));
  Prefs::SetInt("coins", 10);
  {
    Prefs::Group grant;
    Prefs::SetInt("coins", 110);
    {
      Prefs::Group inner;
      Prefs::SetString("granted", "t1");
      EXPECT_TRUE(inner.Commit());
    }
    Prefs::DeleteKey("old");
    EXPECT_EQ(Prefs::GetInt("coins"), 110) << "reads see the group's changes at once";
    EXPECT_EQ(fileRows(path_), (Rows{{"coins", "10"}})) << "the file sees none of them yet";
    EXPECT_TRUE(grant.Commit());
  }
  EXPECT_EQ(fileRows(path_), (Rows{{"coins", "110"}, {"granted", "t1"}}));
  Prefs::SetInt("after", 1);  // single writes go straight to the file again
  EXPECT_EQ(fileRows(path_).size(), 3u);
}

// A batch the file refuses leaves none of it there, however far it got; memory keeps it.
TEST_F(PrefsTest, BatchTheFileRefusesLeavesNoneOfItThere) {
  struct Case {
    const char* name;
    std::function<void(Db&)> block, unblock;
  } cases[] = {
      {"another connection holds the write lock", [](Db& d) { d.Exec("BEGIN IMMEDIATE"); },
       [](Db& d) { d.Exec("ROLLBACK"); }},
      {"the third change is refused after two were written",
       [](Db& d) {
         d.Exec(
             "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'c' BEGIN SELECT RAISE(ABORT, 'refused'); "
             "END");
       },
       [](Db& d) { d.Exec("DROP TRIGGER refuse"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    path_ = (dir_ / c.name / "prefs.db").string();
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("a", 1);
    ClearLog();
    {
      Db other(path_);
      c.block(other);
      Prefs::Batch b;
      b.SetInt("a", 2);
      b.SetInt("b", 2);
      b.SetInt("c", 2);
      EXPECT_FALSE(b.Commit());
      EXPECT_EQ(Prefs::GetInt("c"), 2) << "held in memory, as a failed single write is";
      EXPECT_EQ(Logged(LogLevel::Error).size(), 1u);
      c.unblock(other);
    }
    EXPECT_EQ(fileRows(path_), (Rows{{"a", "1"}}));
    Prefs::Batch again;
    again.SetInt("d", 4);
    EXPECT_TRUE(again.Commit()) << "the store goes on after a refused batch";
    EXPECT_EQ(fileRows(path_), (Rows{{"a", "1"}, {"d", "4"}}));
    Prefs::Close();
  }
  // With no file nothing is durable, and Commit says so.
  Prefs::OpenInMemory();
  Prefs::Batch b;
  b.SetInt("a", 1);
  EXPECT_FALSE(b.Commit());
  EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// Killed at random moments while it commits batches: the file holds whole batches only.
TEST_F(PrefsTest, BatchSurvivesAKillAsAllOrNothing) {
  constexpr int kKeys = 300;
  std::mt19937 rng(15);
  int last = 0;
  int midway = 0;  // kills that fell after the first commit
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Prefs::Close();  // the child must not inherit an open connection
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(ready[0]);
      if (!Prefs::Open(path_)) _exit(1);
      int n = Prefs::GetInt("round");
      if (write(ready[1], "r", 1) != 1) _exit(1);
      for (;;) {
        ++n;
        Prefs::Batch b;
        for (int k = 0; k < kKeys; ++k) b.SetString("k" + std::to_string(k), std::to_string(n) + std::string(64, '.'));
        b.SetInt("round", n);
        b.Commit();
      }
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    usleep(std::uniform_int_distribution<int>(0, 40000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;

    Rows values = Db(path_).Query("SELECT DISTINCT value FROM prefs WHERE key LIKE 'k%'");
    Rows count = Db(path_).Query("SELECT count(*) FROM prefs WHERE key LIKE 'k%'");
    Rows rounds = Db(path_).Query("SELECT value FROM prefs WHERE key = 'round'");
    if (rounds.empty()) {
      EXPECT_EQ(count, (Rows{{"0"}})) << "no batch landed, so none of one";
      continue;
    }
    const int n = std::stoi(rounds[0][0]);
    EXPECT_GE(n, last);
    midway += n > last;
    last = n;
    EXPECT_EQ(count, (Rows{{std::to_string(kKeys)}}));
    EXPECT_EQ(values, (Rows{{std::to_string(n) + std::string(64, '.')}})) << "every key from the same batch";
  }
  EXPECT_GT(midway, 0) << "the kills never fell while batches were being written";
}

}  // namespace
