#include "platform/Prefs.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Engine.h"
#include "platform/HostStorage.h"
#include "platform/Log.h"
#include "platform/SqliteFault.h"
#include "platform/StdCompat.h"
#include "platform/Threads.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = PrefsStore::Value;
using Store = PrefsStore;

// Lines are queued while the store's mutex is held and written after it is released,
// so a log sink that reads prefs cannot deadlock against us.
class Outbox {
 public:
  Outbox() = default;
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;
  ~Outbox() {
    for (auto& [level, text] : lines_) Log::Write(level, text);
  }
  void Info(std::string text) { lines_.emplace_back(LogLevel::Info, "[Prefs] " + std::move(text)); }
  void Warning(std::string text) { lines_.emplace_back(LogLevel::Warning, "[Prefs] " + std::move(text)); }
  void Error(std::string text) { lines_.emplace_back(LogLevel::Error, "[Prefs] " + std::move(text)); }

 private:
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

Store& store() { return Engine::Running().prefs(); }

const char* kindName(Prefs::Kind kind) {
  switch (kind) {
    case Prefs::Kind::Int:
      return "int";
    case Prefs::Kind::Float:
      return "float";
    case Prefs::Kind::String:
      return "string";
  }
  return "int";
}

bool sameValue(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Prefs::Kind::Int:
      return a.i == b.i;
    // Bitwise, so -0.0 over 0.0 is still written and NaN over NaN is not.
    case Prefs::Kind::Float:
      return compat::BitCast<std::uint64_t>(a.f) == compat::BitCast<std::uint64_t>(b.f);
    case Prefs::Kind::String:
      return a.s == b.s;
  }
  return false;
}

// How far an attempt to use a file got.
enum class Attach {
  Ok,
  Unusable,     // SQLite found the file corrupt: move it aside and start over
  Unavailable,  // the file may be fine but we can't use it now (locked, read-only, full, no memory)
};

Attach classify(int rc) {
  return ClassifySqliteFault(rc) == SqliteFault::BadFile ? Attach::Unusable : Attach::Unavailable;
}

enum class Mode {
  ReadWrite,
  ReadOnly,   // reads only, through the -shm when it can be had
  Immutable,  // reads only, the file as it stands: a read-only folder holds no -shm to share
};

// "file:" URI of a path, for the immutable open.
std::string fileUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Opens the file into s.db and, when `load`, its rows into s.values; read-write, its statements
// are prepared too. On failure s is left detached (its values untouched) and `why` says what went
// wrong.
Attach attach(Store& s, const std::string& path, Mode mode, bool exclusive, bool load, std::string& why, Outbox& out) {
  sqlite3* db = nullptr;
  const bool writable = mode == Mode::ReadWrite;
  const int flags = SQLITE_OPEN_NOMUTEX |
                    (writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
                    (mode == Mode::Immutable ? SQLITE_OPEN_URI : 0);
  const std::string name = mode == Mode::Immutable ? fileUri(path) : path;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  s.db = db;
  auto fail = [&](int code, std::string what) {
    why = std::move(what);
    if (s.db) why += std::string(": ") + sqlite3_errmsg(s.db);
    s.Detach();
    return classify(code);
  };
  if (rc != SQLITE_OK) return fail(rc, "cannot open");
  // A file the process may not write opens read-only even when asked for more.
  if (writable && sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "cannot write");
  // Long enough to ride out another tool's short write, short enough not to stall a frame for long.
  sqlite3_busy_timeout(db, 250);
  // Held for the whole session: no lock calls on each write, and the wal-index lives in memory.
  // Set before the first read, which is when a WAL file is first opened.
  if (exclusive && writable) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  // Closing must not fold a bad file's log into it before we move both aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  sqlite3_stmt* stmt = nullptr;
  if (load) {
    // A file that isn't a database fails here with SQLITE_NOTADB.
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) {
      sqlite3_finalize(stmt);
      return fail(rc, "integrity check failed");
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string result = verdict ? verdict : "";
    // The report can run to many lines; the first few say enough for the log.
    std::replace(result.begin(), result.end(), '\n', ' ');
    if (result.size() > 200) result = result.substr(0, 200) + "...";
    sqlite3_finalize(stmt);
    if (result != "ok") {
      s.Detach();
      why = "integrity check failed: " + result;
      return Attach::Unusable;
    }
  }

  // Only create the table when missing, so a read-only file that has it still loads.
  bool hasTable = false;
  rc =
      sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    hasTable = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW) rc = SQLITE_DONE;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail(rc, "cannot read the schema");
  if (!hasTable && writable) {
    rc = sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot create the prefs table");
  }

  // Preparing these also proves the table has the columns and key constraint we rely on.
  struct Prepared {
    sqlite3_stmt** stmt;
    const char* sql;
  } prepared[] = {
      {&s.upsert,
       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
      {&s.clear, "DELETE FROM prefs"},
  };
  if (hasTable || writable) {
    for (const Prepared& p : prepared) {
      rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
      if (rc != SQLITE_OK) return fail(rc, "the prefs table can't be used");
    }
  }

  if (load && (hasTable || writable)) {
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "the prefs table can't be used");
    int unknown = 0;
    std::string firstUnknown;
    std::map<std::string, Value, std::less<>> values;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(stmt, 0)));
      const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      std::string kind = kindText ? kindText : "";
      Value v;
      // Typed reads convert for us: an int seeded as the text '5' reads as 5.
      if (kind == "int") {
        v.kind = Prefs::Kind::Int;
        v.i = std::clamp<long long>(sqlite3_column_int64(stmt, 2), INT_MIN, INT_MAX);
      } else if (kind == "float") {
        v.kind = Prefs::Kind::Float;
        v.f = sqlite3_column_double(stmt, 2);
      } else if (kind == "string") {
        v.kind = Prefs::Kind::String;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        if (text) v.s.assign(text, size_t(sqlite3_column_bytes(stmt, 2)));
      } else {
        if (unknown++ == 0) firstUnknown = "'" + key + "' has kind '" + kind + "'";
        continue;
      }
      values.insert_or_assign(std::move(key), std::move(v));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc, "cannot read the prefs table");
    if (unknown > 0) {
      out.Warning("skipped " + std::to_string(unknown) + " row(s) of unknown kind in " + path + " (" + firstUnknown +
                  ")");
    }
    s.values = std::move(values);
  }
  if (!writable) return Attach::Ok;

  // Switched only once the file proved usable, so a bad file is set aside exactly as found.
  // WAL with synchronous=NORMAL: each write is one append, durable across a process crash.
  rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
  std::string journal;
  if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) journal = text;
  }
  sqlite3_finalize(stmt);
  if (journal != "wal") {
    out.Warning(path + " is not in WAL mode (" + (journal.empty() ? "unknown" : journal) + "); writes will be slower");
  }
  sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Attach::Ok;
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &tm);
  return buffer;
}

// Renames the file (and any journal beside it, which would otherwise be replayed into the
// fresh store) to <path>.corrupt-<stamp>[-n]. Returns the new name, or "" on failure.
std::string setAside(const std::string& path, Outbox& out) {
  std::error_code ec;
  const std::string base = path + ".corrupt-" + utcStamp();
  std::string aside = base;
  for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    out.Error("cannot move " + path + " aside to " + aside + ": " + ec.message());
    return "";
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string side = path + suffix;
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, aside + suffix, ec);
    if (ec && !fs::remove(side, ec)) {
      out.Error("cannot move " + side + " out of the way: " + ec.message());
      return "";
    }
  }
  return aside;
}

// Binds a value's kind and the field of that kind to the upsert's ?2 and ?3.
void bindValue(sqlite3_stmt* upsert, const Value& v) {
  sqlite3_bind_text(upsert, 2, kindName(v.kind), -1, SQLITE_STATIC);
  switch (v.kind) {
    case Prefs::Kind::Int:
      sqlite3_bind_int64(upsert, 3, v.i);
      break;
    case Prefs::Kind::Float:
      sqlite3_bind_double(upsert, 3, v.f);
      break;
    case Prefs::Kind::String:
      sqlite3_bind_text(upsert, 3, v.s.data(), int(v.s.size()), SQLITE_STATIC);
      break;
  }
}

// Writes a key as memory holds it: its value, or its absence.
int writeKey(Store& s, const std::string& key) {
  auto it = s.values.find(key);
  sqlite3_stmt* stmt = it == s.values.end() ? s.remove : s.upsert;
  sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
  if (it != s.values.end()) bindValue(stmt, it->second);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

// Everything a write needs; read-only and memory stores have none of it.
bool canWrite(const Store& s) { return s.db && s.upsert && s.remove; }

// A second has passed since `last`; a clock that went back (a new engine's) counts as one.
bool due(const Store& s, double last) { return s.now - last >= Prefs::kSoonSeconds || s.now < last; }

// Writes the keys (and any the file refused before) as memory holds them, all in one
// transaction when there are several. True when the file holds them all; otherwise they wait
// in `unsaved` for the next try. `what` names the change in the one line a failing stretch logs.
// `what` is a callable, so that a write that succeeds builds no message.
template <class What>
bool persist(Store& s, std::vector<std::string> keys, const What& what, Outbox& out) {
  for (const std::string& key : keys) s.soon.erase(key);
  if (s.access == Prefs::Access::Memory || s.access == Prefs::Access::InUse) return false;
  if (!s.unsaved.empty()) {
    keys.insert(keys.end(), s.unsaved.begin(), s.unsaved.end());
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  }
  if (!canWrite(s)) {
    s.unsaved.insert(keys.begin(), keys.end());
    return false;
  }
  int rc = SQLITE_DONE;
  const std::string* failed = nullptr;
  if (keys.size() == 1) {
    rc = writeKey(s, keys[0]);
    if (rc != SQLITE_DONE) failed = &keys[0];
  } else {
    // IMMEDIATE takes the write lock up front, so a busy file fails here rather than half-way.
    rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      rc = SQLITE_DONE;
      for (const std::string& key : keys) {
        rc = writeKey(s, key);
        if (rc != SQLITE_DONE) {
          failed = &key;
          break;
        }
      }
      if (rc == SQLITE_DONE) {
        rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = SQLITE_DONE;
      }
    }
  }
  if (rc == SQLITE_DONE) {
    HostStorage::Committed();
    if (s.writeFailing) out.Info("writes to " + s.path + " work again; the changes kept in memory are saved");
    s.writeFailing = false;
    s.unsaved.clear();
    return true;
  }
  // Logged before the rollback, which would replace the error message.
  if (!s.writeFailing) {
    out.Error("cannot " + what() + (failed && keys.size() > 1 ? " (at '" + *failed + "')" : "") + " in " + s.path +
              ": " + sqlite3_errmsg(s.db) +
              "; keeping the change in memory and trying again (further failures are not logged until a write "
              "succeeds)");
  }
  s.writeFailing = true;
  if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
  s.unsaved.insert(keys.begin(), keys.end());
  return false;
}

void set(const std::string& key, Value v, bool soon = false) {
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it != s.values.end() && sameValue(it->second, v)) return;
  if (it != s.values.end()) {
    it->second = std::move(v);
  } else {
    s.values.emplace(key, std::move(v));
  }
  if (s.grouping > 0) {
    s.grouped.insert(key);
  } else if (soon && !due(s, s.lastSoonWrite)) {
    s.soon.insert(key);
  } else {
    if (soon) s.lastSoonWrite = s.now;
    persist(
        s, {key}, [&key] { return "write '" + key + "'"; }, out);
  }
}

}  // namespace

// Runs the WAL's checkpoints (which copy the log into the file and wait for the disk twice) on
// a thread of its own, through its own connection, when the main connection's commits tell it
// the log has grown; the main thread's writes only append to the log.
struct PrefsCheckpointer {
  static constexpr int kPages = 1000;  // SQLite's own threshold for its checkpoints

  explicit PrefsCheckpointer(std::string path) : path_(std::move(path)), owner_(getpid()) {
    thread_ = std::make_unique<std::thread>([this] { run(); });
  }
  ~PrefsCheckpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_->join();
  }
  PrefsCheckpointer(const PrefsCheckpointer&) = delete;
  PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

  // A child made by fork has no such thread: the object is left as it is, never run nor joined.
  bool OwnedHere() const { return owner_ == getpid(); }

  // The main connection's commit hook: the log holds `pages` frames.
  static int Committed(void* self, sqlite3*, const char*, int pages) {
    if (pages >= kPages) static_cast<PrefsCheckpointer*>(self)->request();
    return SQLITE_OK;
  }

 private:
  void request() {
    if (asked_.exchange(true)) return;
    std::lock_guard lock(mutex_);
    wake_.notify_one();
  }
  void run() {
#ifdef __linux__
    // Runs only when the cores have nothing else to do: on a busy machine it must never take the
    // main thread's core for a time slice.
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      db = nullptr;
    }
    // The main connection folds the log in when it closes; this one never does.
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || asked_.load(); });
      if (stop_) break;
      asked_.store(false);  // a commit during the checkpoint asks again
      lock.unlock();
      // Passive: never waits for the main connection, which goes on appending meanwhile.
      // A read first: a connection learns the file is in WAL mode only when it reads it.
      if (db && sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
  }

  std::string path_;
  pid_t owner_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> asked_{false};
  std::unique_ptr<std::thread> thread_;
};

namespace {

// A read-write connection in shared mode hands its checkpoints to a worker. Without threads
// SQLite's own checkpoints stay, run by the commit that fills the log.
void startCheckpoints(Store& s, bool exclusive) {
  if (exclusive || !s.db || !kHasThreads) return;
  s.checkpointer = std::make_unique<PrefsCheckpointer>(s.path);
  sqlite3_wal_hook(s.db, &PrefsCheckpointer::Committed, s.checkpointer.get());
}

// A read-only save is tried for writing again: when it opens read-write, the changes memory
// holds are written. At most once a second, and only when something waits.
void retry(Store& s, bool force, Outbox& out) {
  if (s.unsaved.empty() || (!force && !due(s, s.lastRetry))) return;
  s.lastRetry = s.now;
  if (s.access == Prefs::Access::ReadOnly) {
    std::string why;
    if (attach(s, s.path, Mode::ReadWrite, false, false, why, out) != Attach::Ok) return;
    s.access = Prefs::Access::File;
    startCheckpoints(s, false);
    out.Info(s.path + " can be written again");
  }
  persist(
      s, {}, [] { return std::string("save the changes kept in memory"); }, out);
}

void flushSoon(Store& s, Outbox& out) {
  if (s.soon.empty()) return;
  std::vector<std::string> keys(s.soon.begin(), s.soon.end());
  s.lastSoonWrite = s.now;
  persist(
      s, std::move(keys), [] { return std::string("write"); }, out);
}

// Makes a file (and the logs beside it) private to its owner; a read-only one stays read-only.
void makePrivate(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) {
    struct stat st {};
    const std::string file = path + suffix;
    if (stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0) chmod(file.c_str(), st.st_mode & 0700);
  }
}

// Creates the folders missing on the way to the file, private to their owner.
void makeFolders(const fs::path& file, Outbox& out) {
  if (!file.has_parent_path()) return;
  std::error_code ec;
  std::vector<fs::path> missing;
  for (fs::path dir = file.parent_path(); !dir.empty() && !fs::exists(dir, ec); dir = dir.parent_path()) {
    missing.push_back(dir);
    if (dir == dir.parent_path()) break;
  }
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    out.Warning("cannot create the folder for " + file.string() + ": " + ec.message());
    return;
  }
  for (const fs::path& dir : missing) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
}

// Takes the lock file beside the save, made when missing. False only when another process holds
// it; a folder where it can be neither made nor opened (read-only, and none there) goes unlocked,
// as nothing can be written there anyway.
bool takeLock(Store& s, const std::string& path) {
  const std::string lockPath = path + ".lock";
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    if (held) return false;
    return true;  // a file system without locks: as before them
  }
  s.lockFd = fd;
  return true;
}

}  // namespace

PrefsStore::PrefsStore() = default;
PrefsStore::~PrefsStore() { Detach(); }

void PrefsStore::Detach() {
  if (checkpointer) {
    // Stopped before its file's main connection closes, which then folds the log in.
    if (checkpointer->OwnedHere())
      checkpointer.reset();
    else
      (void)checkpointer.release();
  }
  for (sqlite3_stmt** stmt : {&upsert, &remove, &clear}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db) sqlite3_close(db);
  db = nullptr;
}

void PrefsStore::Reset() {
  Detach();
  if (lockFd >= 0) close(lockFd);
  lockFd = -1;
  values.clear();
  path.clear();
  writeFailing = false;
  access = Prefs::Access::Memory;
  unsaved.clear();
  soon.clear();
  grouped.clear();
  lastSoonWrite = lastRetry = -1e9;
}

bool Prefs::Open(const std::string& path, bool exclusive) {
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  s.Reset();
  if (path.empty()) {
    out.Error("no store path given; keeping prefs in memory");
    return false;
  }

  std::error_code ec;
  const fs::path file(path);
  makeFolders(file, out);
  if (!takeLock(s, path)) {
    s.access = Access::InUse;
    out.Error(path + " is in use by another process; nothing was loaded from it and nothing will be saved to it");
    return false;
  }
  const bool existed = fs::exists(file, ec);
  // Made here so that SQLite's file (and the logs it makes with the file's mode) start private.
  auto create = [&path] {
    if (int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) close(fd);
  };
  if (existed)
    makePrivate(path);
  else
    create();

  std::string why;
  Attach result = attach(s, path, Mode::ReadWrite, exclusive, true, why, out);
  if (result == Attach::Unavailable && existed) {
    // Kept as found: read what can be read, and say nothing will be saved for now.
    std::string writeWhy = why;
    result = attach(s, path, Mode::ReadOnly, false, true, why, out);
    if (result == Attach::Unavailable) {
      // Read past every lock, it may catch another tool mid-write: what it finds proves nothing.
      result = attach(s, path, Mode::Immutable, false, true, why, out);
      if (result == Attach::Unusable) result = Attach::Unavailable;
    }
    if (result == Attach::Ok) {
      s.Detach();  // nothing to do with it until it can be written
      s.path = path;
      s.access = Access::ReadOnly;
      out.Warning(path + " can be read but not written (" + writeWhy + "); playing with its " +
                  std::to_string(s.values.size()) + " keys, progress cannot be saved until it can be written");
      return true;
    }
  }
  if (result == Attach::Unusable && existed && fs::is_regular_file(file, ec)) {
    const std::string aside = setAside(path, out);
    if (!aside.empty()) {
      out.Error(path + " is unusable (" + why + "); moved it to " + aside + " and started an empty store");
      create();
      result = attach(s, path, Mode::ReadWrite, exclusive, true, why, out);
    }
  }
  if (result != Attach::Ok) {
    s.values.clear();
    out.Error("cannot use " + path + " (" + why + "); keeping prefs in memory, nothing will be saved");
    return false;
  }
  s.path = path;
  s.access = Access::File;
  startCheckpoints(s, exclusive);
  out.Info("opened " + path + " (" + std::to_string(s.values.size()) + " keys)");
  return true;
}

void Prefs::Close() {
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  flushSoon(s, out);
  retry(s, true, out);
  s.Reset();
}

void Prefs::OpenInMemory() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  s.Reset();
}

const std::string& Prefs::Path() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  return s.path;
}

Prefs::Access Prefs::State() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  return s.access;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  return it != s.values.end() && it->second.kind == Kind::Int ? int(it->second.i) : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end() || it->second.kind != Kind::Float) return defaultValue;
  // Narrowing a double beyond the float range is undefined; the file may hold any double.
  constexpr double kMost = std::numeric_limits<float>::max();
  const double f = it->second.f;
  return std::isnan(f) ? float(f) : float(std::clamp(f, -kMost, kMost));
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  return it != s.values.end() && it->second.kind == Kind::String ? it->second.s : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  Value v;
  v.kind = Kind::Int;
  v.i = value;
  set(key, std::move(v));
}

void Prefs::SetFloat(const std::string& key, float value) {
  Value v;
  v.kind = Kind::Float;
  v.f = value;
  set(key, std::move(v));
}

void Prefs::SetFloatSoon(const std::string& key, float value) {
  Value v;
  v.kind = Kind::Float;
  v.f = value;
  set(key, std::move(v), true);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Value v;
  v.kind = Kind::String;
  v.s = value;
  set(key, std::move(v));
}

void Prefs::Flush() {
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  flushSoon(s, out);
  retry(s, false, out);
}

void Prefs::Tick(double now) {
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  s.now = now;
  if (s.grouping > 0) return;
  if (due(s, s.lastSoonWrite)) flushSoon(s, out);
  retry(s, false, out);
}

bool Prefs::HasKey(const std::string& key) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  return s.values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  // Deleted from the file even when not loaded, so a row of unknown kind can be cleared too.
  s.values.erase(key);
  if (s.grouping > 0) {
    s.grouped.insert(key);
    return;
  }
  persist(
      s, {key}, [&key] { return "delete '" + key + "'"; }, out);
}

void Prefs::DeleteAll() {
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  std::vector<std::string> keys;
  for (const auto& [key, v] : s.values) keys.push_back(key);
  s.values.clear();
  if (!canWrite(s) || !s.unsaved.empty()) {
    // Each key goes when the file can be written again.
    persist(
        s, std::move(keys), [] { return std::string("delete all keys"); }, out);
    return;
  }
  s.soon.clear();
  int rc = sqlite3_step(s.clear);
  sqlite3_reset(s.clear);
  if (rc == SQLITE_DONE) HostStorage::Committed();
  if (rc != SQLITE_DONE)
    persist(
        s, std::move(keys), [] { return std::string("delete all keys"); }, out);
}

// --- Group

Prefs::Group::Group() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  ++s.grouping;
}

Prefs::Group::~Group() { Commit(); }

bool Prefs::Group::Commit() {
  if (!open_) return true;
  open_ = false;
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  if (--s.grouping > 0) return true;  // the outermost group writes
  std::vector<std::string> keys(s.grouped.begin(), s.grouped.end());
  s.grouped.clear();
  if (keys.empty()) return true;
  const size_t count = keys.size();
  return persist(
      s, std::move(keys), [count] { return "commit a group of " + std::to_string(count) + " change(s)"; }, out);
}

// --- Batch

void Prefs::Batch::SetInt(const std::string& key, int value) {
  Change c;
  c.key = key;
  c.kind = Kind::Int;
  c.i = value;
  changes_.push_back(std::move(c));
}

void Prefs::Batch::SetFloat(const std::string& key, float value) {
  Change c;
  c.key = key;
  c.kind = Kind::Float;
  c.f = value;
  changes_.push_back(std::move(c));
}

void Prefs::Batch::SetString(const std::string& key, const std::string& value) {
  Change c;
  c.key = key;
  c.kind = Kind::String;
  c.s = value;
  changes_.push_back(std::move(c));
}

void Prefs::Batch::DeleteKey(const std::string& key) {
  Change c;
  c.key = key;
  c.remove = true;
  changes_.push_back(std::move(c));
}

bool Prefs::Batch::Commit() {
  std::vector<Change> changes = std::move(changes_);
  changes_.clear();
  if (changes.empty()) return true;
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  std::vector<std::string> keys;
  keys.reserve(changes.size());
  for (Change& c : changes) {
    keys.push_back(c.key);
    if (c.remove) {
      s.values.erase(c.key);
      continue;
    }
    Value v;
    v.kind = c.kind;
    v.i = c.i;
    v.f = c.f;
    v.s = std::move(c.s);
    s.values.insert_or_assign(std::move(c.key), std::move(v));
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  const size_t count = changes.size();
  return persist(
      s, std::move(keys), [count] { return "commit a batch of " + std::to_string(count) + " change(s)"; }, out);
}

std::vector<Prefs::Entry> Prefs::All() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  std::vector<Entry> entries;
  entries.reserve(s.values.size());
  for (const auto& [key, v] : s.values) entries.push_back({key, v.kind, v.i, v.f, v.s});
  return entries;
}

std::optional<Prefs::Entry> Prefs::Find(const std::string& key) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  return Entry{key, it->second.kind, it->second.i, it->second.f, it->second.s};
}

}  // namespace engine
