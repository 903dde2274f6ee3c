/*
 * Tests the Prefs store against real SQLite files in a temporary folder, comparing what it answers
 * from memory with what a separate connection reads on disk. The store is static state shared by
 * the whole process, so tests close and reopen it to prove that a value came from the file. Tests
 * that need a crash, a second process or private mounts fork a child while the store is closed and
 * judge it by its exit status. The last part puts a recording layer under SQLite to learn which
 * threads wait for the disk.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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
  // Creates the database if it is missing, which the seeding tests rely on, but not its folder. A
  // failed open is not reported here; it shows at the first Exec or Query.
  explicit Db(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  // Runs several statements separated by semicolons, up to the first that fails. ASSERT_EQ needs a
  // void function and returns only from this one, so the calling test carries on after a failure.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  }
  // Returns every column as text, so an integer 5 comes back as "5" and a NULL as the word NULL.
  // If the statement does not compile, stmt stays null, the first step returns an error instead of
  // a row, and the result is empty besides the recorded failure.
  Rows Query(const std::string& sql) {
    Rows rows;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        // SQLite owns this text only until the next step or finalize, so it is copied into the row
        // at once. The copy stops at the first NUL byte.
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

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content; the folder must already exist. The temporary stream closes at the
// end of the statement, so the bytes are written before the caller goes on.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test its own folder, a save path inside it and a record of what was logged. It does
// not open the store: each test does, because many must prepare the file first.
class PrefsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string dir = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, so it needs the string's own
    // writable data, and dir_ may take the name only afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    // Nested, so every test also proves missing folders are created.
    path_ = (dir_ / "save" / "prefs.db").string();
    // The sink may be called from any thread that logs, so the record is kept under a mutex. The
    // text is a view, so it is copied to outlive the call.
    engine::Log::SetSink([this](LogLevel level, std::string_view text) {
      std::lock_guard lock(logMutex_);
      log_.emplace_back(level, std::string(text));
    });
  }
  void TearDown() override {
    EngineFixture::TearDown();  // the store lets its file go
    fs::remove_all(dir_);
  }

  // Returns a copy made under the lock, so a caller can loop over it while another thread logs.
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
  // Finds the databases moved aside from this path: for "prefs.db", names starting with
  // "prefs.db.corrupt-". A log or index moved along is skipped, so the size counts moved saves
  // rather than files. The folder must exist, or the iterator throws.
  std::vector<fs::path> AsideFiles(const std::string& path) {
    std::vector<fs::path> found;
    const std::string prefix = fs::path(path).filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")) found.push_back(entry.path());
    }
    return found;
  }
  // Closing drops the values in memory, so whatever is read after this was loaded from the file.
  bool Reopen() {
    Prefs::Close();
    return Prefs::Open(path_);
  }

  fs::path dir_;
  std::string path_;
  std::mutex logMutex_;
  // Every line logged since SetUp or the last ClearLog, in order; touched only under logMutex_.
  std::vector<std::pair<LogLevel, std::string>> log_;
};

TEST_F(PrefsTest, EveryKindRoundTripsThroughTheFile) {
  // The length 5 counts R, the two bytes of the accented letter, the NUL and the x. Without it the
  // string would end at the NUL and the test would not cover embedded zeros.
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
  // Exact equality is right here: a float widened to SQLite's 8-byte real and narrowed again is
  // the same float, even for 0.1f, which has no exact binary form.
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Prefs::GetFloat("tilt"), -2.75f);
  EXPECT_EQ(Prefs::GetString("name"), withNul);
  // The default differs from the stored value on purpose, so an empty string treated as a missing
  // key would be caught.
  EXPECT_EQ(Prefs::GetString("empty", "default"), "");
  EXPECT_EQ(Prefs::GetInt("missing", 17), 17);

  std::vector<std::string> keys;
  for (const auto& e : Prefs::All()) keys.push_back(e.key);
  // The keys were set in another order; All is expected to list them sorted.
  EXPECT_EQ(keys, (std::vector<std::string>{"best", "empty", "low", "name", "tilt", "volume"}));
}

TEST_F(PrefsTest, OtherKindReadsDefaultAndSetReplacesTheKind) {
  ASSERT_TRUE(Prefs::Open(path_));
  Prefs::SetFloat("k", 1.5f);
  // A getter of another kind neither converts nor fails: 1.5 read as an int is the default 7, not
  // 1.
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
  // One row per key, so the new kind replaced the old one rather than joining it.
  EXPECT_EQ(Db(path_).Query("SELECT key, kind FROM prefs ORDER BY key"), (Rows{{"k", "string"}, {"n", "float"}}));
}

// Each deletion is checked twice, in memory at once and again after reopening, so one that never
// reached the file would come back and fail.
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
  // Query also fails if the table is gone, so this shows that DeleteAll empties the table and
  // keeps it.
  EXPECT_TRUE(Db(path_).Query("SELECT * FROM prefs").empty());
}

TEST_F(PrefsTest, ReadsAFileSeededByAnotherTool) {
  fs::create_directories(fs::path(path_).parent_path());
  {
    // The block closes this connection before the store opens the file. The value column has no
    // declared type, so SQLite keeps each value as inserted: 5 as an integer, '7' as text.
    Db db(path_);
    db.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
        "INSERT INTO prefs VALUES('as_integer', 'int', 5), ('as_text', 'int', '7'),"
        " ('ratio', 'float', 2.5), ('title', 'string', 'hi'),"
        " ('flag', 'bool', 1), ('blob', 'binary', x'00');");
  }
  ASSERT_TRUE(Prefs::Open(path_));
  EXPECT_EQ(Prefs::GetInt("as_integer"), 5);
  // The kind column decides how a value is read, so text '7' stored under the kind int loads as
  // the number 7.
  EXPECT_EQ(Prefs::GetInt("as_text"), 7);
  EXPECT_EQ(Prefs::GetFloat("ratio"), 2.5f);
  EXPECT_EQ(Prefs::GetString("title"), "hi");
  EXPECT_FALSE(Prefs::HasKey("flag"));
  // Six rows were inserted; "flag" and "blob" have kinds the store does not know and are left out,
  // which leaves four.
  EXPECT_EQ(Prefs::All().size(), 4u);

  int mentions = 0;
  // Each comparison adds 0 or 1, so this counts matching lines. Two rows have unknown kinds, yet
  // one line is expected.
  for (const auto& line : Logged(LogLevel::Warning)) mentions += line.find("unknown kind") != std::string::npos;
  EXPECT_EQ(mentions, 1) << "unknown kinds are reported once per open, not per row";
}

// One way to spoil a save. make is called with a path whose folder exists and must leave a file
// there that the store cannot use.
struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
};

// For each kind of damage, opening must still succeed with an empty store, keep the old bytes
// under a new name and log where they went. Reopening then proves that the replacement is itself a
// good save.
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
           // 200 rows of 100 characters are over 20,000 bytes, so the table fills several
           // 4096-byte pages.
           for (int i = 0; i < 200; ++i)
             db.Exec("INSERT INTO prefs VALUES('k" + std::to_string(i) + "', 'string', '" + std::string(100, 'v') +
                     "')");
         }
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         // Byte 4104 lies in the second page. The first page, with the file header and the schema,
         // stays whole, so the damage shows only when the table's own pages are read.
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
           // Copied while the connection is open, because closing the last connection folds the
           // log into the database and deletes it.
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
    // Taken before Open, which moves the file; the moved copy is compared with these bytes.
    const std::string original = readFile(path_);
    const bool hadLog = fs::exists(path_ + "-wal");
    // Without this, an error logged for an earlier case could be counted for this one.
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
    // Still one after the reopen: the fresh file was accepted and not moved aside in its turn.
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
  // Folder order is unspecified, so the contents are sorted before they are compared.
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
      // The two rounds share one file, so the last score differs, 42 and then 43. A second round
      // that wrote nothing would leave 42 and fail.
      Prefs::SetInt("score", exclusive ? 43 : 42);
      Prefs::SetString("name", "kept");
      // SIGKILL cannot be caught: no destructor, Close or flush runs. What the parent finds is
      // what each setter had already handed to the system by the time it returned.
      kill(getpid(), SIGKILL);
      // Reached only if the kill failed; the parent then sees an ordinary exit and reports the
      // status.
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

// One game per save: a second process is refused whole (nothing loaded, nothing written), in
// either locking mode, and the first plays on.
TEST_F(PrefsTest, ASecondProcessOnTheSaveIsRefusedAndTheFirstPlaysOn) {
  for (bool exclusive : {false, true}) {
    SCOPED_TRACE(exclusive ? "held for the session" : "shared");
    Prefs::Close();
    // The pipe orders the two processes: the child waits for one byte, which the parent sends only
    // once it holds the save.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();  // before the parent opens: it inherits no connection
    ASSERT_NE(child, -1);
    if (child == 0) {
      // With its own write end closed, the child's read ends and it exits with 3 if the parent
      // goes away without sending the byte. Left open, it would wait forever.
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) != 1) _exit(3);
      const bool opened = Prefs::Open(path_);
      // A write after the refusal must go nowhere; the parent later expects its own 8 and not this
      // 99.
      Prefs::SetInt("score", 99);
      _exit(!opened && Prefs::State() == Prefs::Access::InUse ? 0 : 1);
    }
    close(go[0]);
    ASSERT_TRUE(Prefs::Open(path_, exclusive));
    Prefs::SetInt("score", 7);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second opener was refused";
    // Written after the second process has come and gone, to show that the first still holds a
    // working save.
    Prefs::SetInt("score", 8);
    ASSERT_TRUE(Reopen()) << "the lock goes with Close";
    EXPECT_EQ(Prefs::State(), Prefs::Access::File);
    EXPECT_EQ(Prefs::GetInt("score"), 8);
  }
}

TEST_F(PrefsTest, SavesAreKeptPrivate) {
  const fs::path nested = dir_ / "new" / "deeper" / "prefs.db";
  ASSERT_TRUE(Prefs::Open(nested.string()));
  Prefs::SetInt("score", 1);
  // Masks the status down to the permission bits, so the comparisons below see nothing else.
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  using fs::perms;
  EXPECT_EQ(mode(dir_ / "new"), perms::owner_all);
  EXPECT_EQ(mode(dir_ / "new" / "deeper"), perms::owner_all);
  // Checked while the store is open, since SQLite normally removes the -wal and -shm files when
  // the last connection closes.
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) {
    SCOPED_TRACE(suffix);
    EXPECT_EQ(mode(nested.string() + suffix), perms::owner_read | perms::owner_write);
  }
  EXPECT_EQ(mode(dir_), perms::owner_all) << "a folder that was there is left as it was";

  // An existing save loses what others may do with it; one its owner made read-only stays so.
  Prefs::Close();
  fs::permissions(nested, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
  ASSERT_TRUE(Prefs::Open(nested.string()));
  EXPECT_EQ(mode(nested), perms::owner_read | perms::owner_write);
  Prefs::Close();
  fs::permissions(nested, perms::owner_read | perms::group_read | perms::others_read);
  // The result is not checked, because only the file's mode matters here: 0444 must become 0400,
  // with no write bit given back to the owner.
  Prefs::Open(nested.string());
  EXPECT_EQ(mode(nested), perms::owner_read);
}

// Runs `body` in a child with mounts of its own, after `mountIt` made the one it needs; its exit
// code comes back, or 77 when this machine gives no mount namespace.
int withOwnMounts(const std::function<bool()>& mountIt, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // Read before unshare: inside a new user namespace without a map, these calls no longer return
    // the real ids.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    // A privileged process can take a mount namespace directly. Others must create a user
    // namespace with it, in which they hold the rights to mount.
    if (unshare(CLONE_NEWNS) != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
      // The kernel lets an unprivileged process write gid_map only after setgroups is denied, so
      // this comes first. Each map line reads inside id, outside id, count: user 1000 writes "0
      // 1000 1" and becomes root inside.
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Mounts may be shared between namespaces by default. Making the whole tree private first
    // keeps what mountIt does from showing up outside the child.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mountIt()) _exit(77);
    // _exit skips the test runner's and the statics' cleanup, which belongs to the parent. A
    // failed EXPECT in the child would not reach the parent either, so body reports by number.
    _exit(body());
  }
  int status = 0;
  // A failed fork or wait, or a child ended by a signal, gives -1, which is neither the skip code
  // 77 nor a code from body.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// `dir` seen read-only, as on a read-only medium.
bool mountReadOnly(const fs::path& dir) {
  struct statvfs vfs {};
  statvfs(dir.c_str(), &vfs);
  unsigned long keep = 0;  // flags a user namespace may not drop
  if (vfs.f_flag & ST_NOSUID) keep |= MS_NOSUID;
  if (vfs.f_flag & ST_NODEV) keep |= MS_NODEV;
  if (vfs.f_flag & ST_NOEXEC) keep |= MS_NOEXEC;
  // Two calls are needed, because a bind mount ignores the read-only flag when it is made. The
  // folder is first bound onto itself, then that mount is remounted read-only.
  return mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | keep, nullptr) == 0;
}

// A save that can be read but not written is the player's all the same: it plays with its
// values, is never moved aside, and is written as soon as it can be.
TEST_F(PrefsTest, AReadOnlySaveIsReadKeptAndWrittenOnceItCanBe) {
  struct Case {
    const char* name;
    bool leftOpen;  // its log and index still beside it, as a killed game leaves them
  } cases[] = {{"closed", false}, {"left by a killed game", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / (c.leftOpen ? "killed" : "closed");
    path_ = (folder / "prefs.db").string();
    ASSERT_TRUE(Prefs::Open(path_));
    Prefs::SetInt("score", 7);
    Prefs::Close();
    if (c.leftOpen) {
      Db other(path_);  // a reader keeps the log in place while the files are copied
      // This row is only in the log while the connection stays open, so the copied database lacks
      // it and the copied log holds it. Reading 3 later proves that the log was read too.
      other.Exec("PRAGMA journal_mode=WAL; INSERT INTO prefs VALUES('logged', 'int', 3)");
      for (const char* suffix : {"", "-wal", "-shm"}) fs::copy_file(path_ + suffix, path_ + ".copy" + suffix);
    }
    // By now `other` has closed and tidied up its log. Putting the copies back restores the three
    // files as they were in mid-session.
    if (c.leftOpen) {
      for (const char* suffix : {"", "-wal", "-shm"}) fs::rename(path_ + ".copy" + suffix, path_ + suffix);
      ASSERT_TRUE(fs::exists(path_ + "-wal"));
    }
    const std::string before = readFile(path_);

    // The child's checks return 1 to 7, one code for each, so a failure in the parent names the
    // step that went wrong.
    const int code = withOwnMounts([&] { return mountReadOnly(folder); },
                                   [&] {
                                     if (!Prefs::Open(path_)) return 1;
                                     if (Prefs::State() != Prefs::Access::ReadOnly) return 2;
                                     if (Prefs::GetInt("score") != 7) return 3;
                                     if (c.leftOpen && Prefs::GetInt("logged") != 3) return 4;
                                     Prefs::SetInt("score", 9);  // kept in memory, retried each second
                                     // These tries meet a folder that is still read-only; they
                                     // must fail without losing the 9 or falling back to the
                                     // stored 7.
                                     Prefs::Tick(1.0);
                                     Prefs::Tick(2.0);
                                     if (Prefs::GetInt("score") != 9) return 5;
                                     // The folder can be written again: the next try saves what memory holds.
                                     if (umount2(folder.c_str(), MNT_DETACH) != 0) return 6;
                                     // A full second after the last try, so the store tries again
                                     // and this time can write.
                                     Prefs::Tick(3.0);
                                     if (Prefs::State() != Prefs::Access::File) return 7;
                                     return 0;
                                   });
    if (code == 77) GTEST_SKIP() << "no read-only mount to be had here";
    ASSERT_EQ(code, 0) << "the child's check that failed";
    EXPECT_TRUE(AsideFiles(path_).empty()) << "never moved aside";
    ASSERT_TRUE(Prefs::Open(path_));
    EXPECT_EQ(Prefs::GetInt("score"), 9) << "written once the folder could be written";
    if (c.leftOpen) {
      EXPECT_EQ(Prefs::GetInt("logged"), 3);
    }
    Prefs::Close();
    // Compared after Close, so the new score has to be in the file itself and not only in a log
    // beside it.
    EXPECT_NE(readFile(path_), before);
  }
}

// Another tool holding the file's lock at start: it is read, never moved, and saved to later.
TEST_F(PrefsTest, ASaveBusyAtStartIsReadAndNeverMovedAside) {
  fs::create_directories(fs::path(path_).parent_path());
  Db other(path_);
  other.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value); INSERT INTO prefs VALUES('score', 'int', 7)");
  // The file is not in write-ahead mode, so an exclusive transaction shuts out readers as well as
  // writers.
  other.Exec("BEGIN EXCLUSIVE");
  other.Exec("INSERT INTO prefs VALUES('half', 'int', 1)");  // not committed: never seen
  // Open reports success although the file cannot be written yet; State is what tells the two
  // apart.
  EXPECT_TRUE(Prefs::Open(path_));
  EXPECT_EQ(Prefs::State(), Prefs::Access::ReadOnly);
  EXPECT_EQ(Prefs::GetInt("score"), 7);
  EXPECT_TRUE(AsideFiles(path_).empty());
  Prefs::SetInt("score", 8);
  other.Exec("ROLLBACK");
  Prefs::Tick(5.0);
  EXPECT_EQ(Prefs::State(), Prefs::Access::File);
  ASSERT_TRUE(Reopen());
  EXPECT_EQ(Prefs::GetInt("score"), 8);
  EXPECT_FALSE(Prefs::HasKey("half"));
}

// A full disk: the changes wait in memory and are saved once there is room; the save stays.
TEST_F(PrefsTest, OnAFullDiskChangesWaitAndAreSavedOnceThereIsRoom) {
  const fs::path small = dir_ / "small";
  fs::create_directories(small);
  path_ = (small / "prefs.db").string();
  const std::string filler = (small / "filler").string();
  // All the checks run in the child, because the small disk exists only in its mounts and is gone
  // when it exits.
  const int code = withOwnMounts(
      [&] { return mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") == 0; },
      [&] {
        if (!Prefs::Open(path_)) return 1;
        Prefs::SetString("small", "x");
        {
          std::ofstream fill(filler, std::ios::binary);
          const std::string block(4096, 'f');
          // Flushing after every 4096-byte block makes the stream report the first one that does
          // not fit, which ends the loop with the disk full.
          while (fill.write(block.data(), block.size()) && fill.flush()) {
          }
        }
        // 64 KiB cannot fit beside the filler, but fits easily in 256 KiB once the filler is gone.
        const std::string big(64 * 1024, 'b');
        Prefs::SetString("big", big);
        Prefs::SetInt("score", 5);
        if (Prefs::GetString("big") != big || Prefs::GetInt("score") != 5) return 2;
        // Two writes failed, "big" and "score", yet one error line is expected: a lasting failure
        // is not logged again for every change.
        if (Logged(LogLevel::Error).size() != 1) return 6;  // the disk was full, said once
        fs::remove(filler);
        Prefs::Tick(1.0);
        Prefs::Tick(2.0);
        Prefs::Close();
        if (!AsideFiles(path_).empty()) return 3;
        if (!Prefs::Open(path_)) return 4;
        if (Prefs::GetString("big") != big || Prefs::GetInt("score") != 5 || Prefs::GetString("small") != "x") return 5;
        return 0;
      });
  if (code == 77) GTEST_SKIP() << "no small disk to be had here";
  EXPECT_EQ(code, 0) << "the child's check that failed";
}

TEST_F(PrefsTest, FailedWriteIsLoggedHeldInMemoryAndSavedByTheNextOne) {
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
  EXPECT_EQ(Prefs::GetInt("blocked"), 5) << "a busy file's change waits and goes with the next write";
  EXPECT_EQ(Prefs::GetInt("after"), 2);
}

// Each thread writes two keys of its own, so the last value is 100 however the threads interleave.
// The reads are there to run against the other threads' writes.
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
    // Destroyed without Commit, so the 999 must appear neither in memory nor in the file.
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

// Unlike a Batch, a Group collects ordinary Prefs calls: memory changes at once and only the file
// waits. Groups nest, and an inner Commit returns true while its changes still wait for the outer
// one.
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
  // The rows are "after", "coins" and "granted".
  EXPECT_EQ(fileRows(path_).size(), 3u);
}

// A batch the file refuses leaves none of it there, however far it got; memory keeps it, and
// the next write that the file takes brings it in whole.
TEST_F(PrefsTest, BatchTheFileRefusesLeavesNoneOfItThereUntilTheNextWrite) {
  // block makes the file refuse the batch and unblock lifts that. Both get the same connection, as
  // a ROLLBACK must come from the one that began the transaction.
  struct Case {
    const char* name;
    std::function<void(Db&)> block, unblock;
  } cases[] = {
      {"another connection holds the write lock", [](Db& d) { d.Exec("BEGIN IMMEDIATE"); },
       [](Db& d) { d.Exec("ROLLBACK"); }},
      {"the third change is refused after two were written",
       [](Db& d) {
         // The trigger is stored in the file, so it also acts on the store's connection. ABORT
         // undoes only the failing insert and leaves the transaction open, so "a" and "b" vanish
         // only if the store rolls back itself.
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
    // Committing "d" alone also brings in the three changes held since the refusal.
    EXPECT_EQ(fileRows(path_), (Rows{{"a", "2"}, {"b", "2"}, {"c", "2"}, {"d", "4"}}));
    Prefs::Close();
  }
  // With no file nothing is durable, and Commit says so.
  Prefs::OpenInMemory();
  // Commit returns false here although the change applies: its result speaks for the file, not for
  // memory.
  Prefs::Batch b;
  b.SetInt("a", 1);
  EXPECT_FALSE(b.Commit());
  EXPECT_EQ(Prefs::GetInt("a"), 1);
}

// Killed at random moments while it commits batches: the file holds whole batches only.
TEST_F(PrefsTest, BatchSurvivesAKillAsAllOrNothing) {
  constexpr int kKeys = 300;
  // The fixed seed gives the same delays on every run; where in a batch a kill falls still depends
  // on timing.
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
      // Carries on from the last round in the file, so the numbers keep rising across kills and
      // the parent can spot a lost batch.
      int n = Prefs::GetInt("round");
      // Sent once the store is open, so the random delay is spent on writing batches and not on
      // starting up.
      if (write(ready[1], "r", 1) != 1) _exit(1);
      for (;;) {
        ++n;
        Prefs::Batch b;
        // Every key gets the same text, made from the round number, so two different values in the
        // file would mean a batch was split.
        for (int k = 0; k < kKeys; ++k) b.SetString("k" + std::to_string(k), std::to_string(n) + std::string(64, '.'));
        b.SetInt("round", n);
        b.Commit();
      }
    }
    // With this end closed, a child that dies before it is ready makes the read return 0 instead
    // of hanging.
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
    // A round lower than one already seen would mean that a committed batch was lost.
    EXPECT_GE(n, last);
    midway += n > last;
    last = n;
    EXPECT_EQ(count, (Rows{{std::to_string(kKeys)}}));
    EXPECT_EQ(values, (Rows{{std::to_string(n) + std::string(64, '.')}})) << "every key from the same batch";
  }
  EXPECT_GT(midway, 0) << "the kills never fell while batches were being written";
}

}  // namespace

namespace {

// A layer over the default VFS that notes which threads wait for the disk (xSync).
class SyncWatch {
 public:
  // Copies the default VFS, replaces only its open, and registers the copy as the new default.
  // Connections opened from now on pass through it, so it must be made before the store opens and
  // outlive every connection made through it.
  SyncWatch() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "sync-watch";
    // SQLite allocates this many bytes per open file: first our File, then the room the real VFS
    // needs for its own.
    vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &SyncWatch::open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncWatch() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  SyncWatch(const SyncWatch&) = delete;
  SyncWatch& operator=(const SyncWatch&) = delete;

  int SyncsOn(std::thread::id id) {
    std::lock_guard lock(mutex_);
    return int(std::count(syncs_.begin(), syncs_.end(), id));
  }
  int Syncs() {
    std::lock_guard lock(mutex_);
    return int(syncs_.size());
  }
  void Forget() {
    std::lock_guard lock(mutex_);
    syncs_.clear();
  }

 private:
  // What SQLite sees as the file. base must stay the first member, since F casts between the two,
  // and the real file's data follows directly after this struct.
  struct File {
    sqlite3_file base;
    SyncWatch* watch;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

  // Opens the real file in the space behind ours, then points ours at the wrapping methods. The
  // real VFS is passed rather than vfs, whose pAppData and file size are this layer's own.
  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<SyncWatch*>(vfs->pAppData);
    File* f = F(file);
    f->watch = self;
    int rc = self->real_->xOpen(self->real_, name, f->real(), flags, outFlags);
    const sqlite3_io_methods* m = f->real()->pMethods;
    // SQLite calls xClose on a file whose pMethods is set, even when the open failed. The null is
    // therefore passed on, and a set pointer is wrapped whatever rc says.
    if (!m) {
      file->pMethods = nullptr;
      return rc;
    }
    // Filled once: the checkpoint worker opens its connection while the main thread writes
    // through these, and a refill would hand it the real methods for a moment.
    std::call_once(self->methodsOnce_, [self, m] { self->fillMethods(*m); });
    file->pMethods = &self->methods_;
    return rc;
  }

  // Starts from a copy to keep the version number, which tells SQLite which methods exist. Each
  // method must then be replaced: one left as it was would be handed our File and take it for its
  // own. The lambdas capture nothing, so they convert to plain function pointers.
  void fillMethods(const sqlite3_io_methods& m) {
    methods_ = m;
    methods_.xClose = [](sqlite3_file* f) { return F(f)->real()->pMethods->xClose(F(f)->real()); };
    methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return F(f)->real()->pMethods->xRead(F(f)->real(), b, n, o);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      return F(f)->real()->pMethods->xWrite(F(f)->real(), b, n, o);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
      return F(f)->real()->pMethods->xTruncate(F(f)->real(), s);
    };
    methods_.xSync = [](sqlite3_file* f, int flags) {
      {
        // The lock is dropped before the real sync, so a slow disk does not hold up another thread
        // that syncs or asks for the counts.
        std::lock_guard lock(F(f)->watch->mutex_);
        F(f)->watch->syncs_.push_back(std::this_thread::get_id());
      }
      return F(f)->real()->pMethods->xSync(F(f)->real(), flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
      return F(f)->real()->pMethods->xFileSize(F(f)->real(), s);
    };
    methods_.xLock = [](sqlite3_file* f, int l) { return F(f)->real()->pMethods->xLock(F(f)->real(), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) { return F(f)->real()->pMethods->xUnlock(F(f)->real(), l); };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
      return F(f)->real()->pMethods->xCheckReservedLock(F(f)->real(), r);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
      return F(f)->real()->pMethods->xFileControl(F(f)->real(), op, a);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return F(f)->real()->pMethods->xSectorSize(F(f)->real()); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return F(f)->real()->pMethods->xDeviceCharacteristics(F(f)->real());
    };
    methods_.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) {
      return F(f)->real()->pMethods->xShmMap(F(f)->real(), i, s, e, p);
    };
    methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
      return F(f)->real()->pMethods->xShmLock(F(f)->real(), o, n, fl);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { F(f)->real()->pMethods->xShmBarrier(F(f)->real()); };
    methods_.xShmUnmap = [](sqlite3_file* f, int d) { return F(f)->real()->pMethods->xShmUnmap(F(f)->real(), d); };
    methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
      return F(f)->real()->pMethods->xFetch(F(f)->real(), o, n, p);
    };
    methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return F(f)->real()->pMethods->xUnfetch(F(f)->real(), o, p);
    };
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  std::once_flag methodsOnce_;
  std::mutex mutex_;
  // One entry for each xSync call, naming the thread that made it; guarded by mutex_.
  std::vector<std::thread::id> syncs_;
};

// The WAL's checkpoints wait for the disk; the main thread's writes never do.
TEST_F(PrefsTest, NoWriteOfTheMainThreadWaitsForTheDisk) {
  SyncWatch watch;
  // Locals are destroyed in reverse order, so this closes the store before the watch goes, even
  // when an ASSERT leaves the test early.
  struct CloseFirst {  // the store's files go before the layer they were opened through
    ~CloseFirst() { Prefs::Close(); }
  } closeFirst;
  ASSERT_TRUE(Prefs::Open(path_));
  Prefs::SetInt("first", 1);  // the file's first write makes its log
  watch.Forget();
  const std::string value(300, 'v');
  // 3000 values of about 300 characters go to only 50 keys, so the log grows far faster than the
  // data and a checkpoint becomes due. Every hundredth write adds a batch, which must not sync on
  // this thread either.
  for (int i = 0; i < 3000; ++i) {
    Prefs::SetString("k" + std::to_string(i % 50), value + std::to_string(i));
    if (i % 100 == 0) {
      Prefs::Batch b;
      b.SetInt("a", i);
      b.SetInt("b", i);
      b.Commit();
    }
  }
  EXPECT_EQ(watch.SyncsOn(std::this_thread::get_id()), 0);
  // The checkpoint runs on another thread and may not have started yet, so this waits for it, up
  // to 200 times 10 ms, or two seconds.
  for (int i = 0; i < 200 && watch.Syncs() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(watch.Syncs(), 0) << "the log was checkpointed elsewhere";
  // 16 shifted left by 20 bits is 16 MiB.
  EXPECT_LT(fs::file_size(path_ + "-wal"), size_t(16) << 20) << "and did not grow without end";
  ASSERT_TRUE(Reopen());
  // The last write is i = 2999, and 2999 % 50 is 49.
  EXPECT_EQ(Prefs::GetString("k49"), value + "2999");
}

// A value that changes every frame reaches the file at most once a second and at every Flush;
// a kill loses no more than that second.
TEST_F(PrefsTest, AValueSetSoonReachesTheFileWithinASecond) {
  ASSERT_TRUE(Prefs::Open(path_));
  // Reads through a fresh connection each time, so it sees only what was committed to the file; -1
  // means there is no such row.
  auto inFile = [this] {
    Rows r = Db(path_).Query("SELECT value FROM prefs WHERE key = 't'");
    return r.empty() ? -1.0 : std::stod(r[0][0]);
  };
  Prefs::Tick(10.0);
  Prefs::SetFloatSoon("t", 1.0f);
  EXPECT_EQ(inFile(), 1.0) << "the first goes at once";
  Prefs::SetFloatSoon("t", 2.0f);
  // Half a second after the write at 10.0, so the 2 still waits; the tick at 11.0 completes the
  // second and lets it through.
  Prefs::Tick(10.5);
  EXPECT_EQ(Prefs::GetFloat("t"), 2.0f) << "memory has it at once";
  EXPECT_EQ(inFile(), 1.0);
  Prefs::Tick(11.0);
  EXPECT_EQ(inFile(), 2.0);
  Prefs::SetFloatSoon("t", 3.0f);
  Prefs::Flush();
  EXPECT_EQ(inFile(), 3.0);
  Prefs::SetFloatSoon("t", 4.0f);
  // This must also replace the waiting 4, or a later timed write could put the older value back
  // over the 5.
  Prefs::SetFloat("t", 5.0f);  // a plain write of the key goes at once, as ever
  EXPECT_EQ(inFile(), 5.0);
  Prefs::SetFloatSoon("t", 6.0f);
  ASSERT_TRUE(Reopen()) << "Close writes what waits";
  EXPECT_EQ(Prefs::GetFloat("t"), 6.0f);

  Prefs::Close();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (!Prefs::Open(path_)) _exit(1);
    // A countdown of frames, killed at 5.5 seconds.
    for (int frame = 0; frame <= 330; ++frame) {
      const double now = frame / 60.0;
      Prefs::SetFloatSoon("t", float(now));
      Prefs::Tick(now);
    }
    // Close gets no chance to write the waiting value, so only the timed writes made on the way
    // count.
    kill(getpid(), SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(Prefs::Open(path_));
  EXPECT_GE(Prefs::GetFloat("t"), 4.5f);
}

}  // namespace
