#include "platform/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SqliteFault.h"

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
      return std::bit_cast<std::uint64_t>(a.f) == std::bit_cast<std::uint64_t>(b.f);
    case Prefs::Kind::String:
      return a.s == b.s;
  }
  return false;
}

// How far an attempt to use a file got.
enum class Attach {
  Ok,
  Unusable,     // the file itself is bad: move it aside and start over
  Unavailable,  // the file may be fine but we can't use it now (locked, read-only, no memory)
};

// A file that cannot be opened is set aside as a bad one is.
Attach classify(int rc) {
  return ClassifySqliteFault(rc) == SqliteFault::Unavailable ? Attach::Unavailable : Attach::Unusable;
}

// Opens the file into s.db with its statements prepared and its rows loaded into s.values.
// On failure s is left detached and `why` says what went wrong.
Attach attach(Store& s, const std::string& path, bool exclusive, std::string& why, Outbox& out) {
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  s.db = db;
  auto fail = [&](int code, std::string what) {
    why = std::move(what);
    if (s.db) why += std::string(": ") + sqlite3_errmsg(s.db);
    s.Detach();
    s.values.clear();
    return classify(code);
  };
  if (rc != SQLITE_OK) return fail(rc, "cannot open");
  // Long enough to ride out another tool's short write, short enough not to stall a frame for long.
  sqlite3_busy_timeout(db, 250);
  // Held for the whole session: no lock calls on each write, and the wal-index lives in memory.
  // Set before the first read, which is when a WAL file is first opened.
  if (exclusive) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  // Closing must not fold a bad file's log into it before we move both aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // A file that isn't a database fails here with SQLITE_NOTADB.
  sqlite3_stmt* stmt = nullptr;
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
  if (!hasTable) {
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
  for (const Prepared& p : prepared) {
    rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "the prefs table can't be used");
  }

  rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "the prefs table can't be used");
  int unknown = 0;
  std::string firstUnknown;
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
    s.values.insert_or_assign(std::move(key), std::move(v));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail(rc, "cannot read the prefs table");
  if (unknown > 0) {
    out.Warning("skipped " + std::to_string(unknown) + " row(s) of unknown kind in " + path + " (" + firstUnknown +
                ")");
  }

  // Switched only once the file proved usable, so a bad file is set aside exactly as found.
  // WAL with synchronous=NORMAL: each write is one append, durable across a process crash.
  rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
  std::string mode;
  if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
    if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) mode = text;
  }
  sqlite3_finalize(stmt);
  if (mode != "wal") {
    out.Warning(path + " is not in WAL mode (" + (mode.empty() ? "unknown" : mode) + "); writes will be slower");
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

// `what` and `key` only build a message when the write failed.
void noteWrite(Store& s, int rc, const char* what, const std::string& key, Outbox& out) {
  if (rc == SQLITE_DONE) {
    if (s.writeFailing) out.Info("writes to " + s.path + " work again");
    s.writeFailing = false;
    return;
  }
  if (!s.writeFailing) {
    out.Error(std::string("cannot ") + what + (key.empty() ? "" : " '" + key + "'") + " in " + s.path + ": " +
              sqlite3_errmsg(s.db) +
              "; keeping the change in memory only (further failures are not logged until a write succeeds)");
  }
  s.writeFailing = true;
}

// Binds a value's kind and the field of that kind to the upsert's ?2 and ?3 (a stored value or
// a batch's change: both have the four fields).
template <class Typed>
void bindValue(sqlite3_stmt* upsert, const Typed& v) {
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

void writeValue(Store& s, const std::string& key, const Value& v, Outbox& out) {
  if (!s.upsert) return;
  sqlite3_stmt* stmt = s.upsert;
  sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
  bindValue(stmt, v);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  noteWrite(s, rc, "write", key, out);
}

// A change inside an open group waits for the group's commit.
void deferToGroup(Store& s, const std::string& key, const Value& v) {
  switch (v.kind) {
    case Prefs::Kind::Int:
      s.grouped.SetInt(key, int(v.i));
      break;
    case Prefs::Kind::Float:
      s.grouped.SetFloat(key, float(v.f));
      break;
    case Prefs::Kind::String:
      s.grouped.SetString(key, v.s);
      break;
  }
}

void set(const std::string& key, Value v) {
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it != s.values.end() && sameValue(it->second, v)) return;
  if (s.grouping > 0)
    deferToGroup(s, key, v);
  else
    writeValue(s, key, v, out);
  if (it != s.values.end()) {
    it->second = std::move(v);
  } else {
    s.values.emplace(key, std::move(v));
  }
}

}  // namespace

void PrefsStore::Detach() {
  for (sqlite3_stmt** stmt : {&upsert, &remove, &clear}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db) sqlite3_close(db);
  db = nullptr;
}

void PrefsStore::Reset() {
  Detach();
  values.clear();
  path.clear();
  writeFailing = false;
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
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) out.Warning("cannot create the folder for " + path + ": " + ec.message());
  const bool existed = fs::exists(file, ec);

  std::string why;
  Attach result = attach(s, path, exclusive, why, out);
  if (result == Attach::Unusable && existed && fs::is_regular_file(file, ec)) {
    const std::string aside = setAside(path, out);
    if (!aside.empty()) {
      out.Error(path + " is unusable (" + why + "); moved it to " + aside + " and started an empty store");
      result = attach(s, path, exclusive, why, out);
    }
  }
  if (result != Attach::Ok) {
    out.Error("cannot use " + path + " (" + why + "); keeping prefs in memory, nothing will be saved");
    return false;
  }
  s.path = path;
  out.Info("opened " + path + " (" + std::to_string(s.values.size()) + " keys)");
  return true;
}

void Prefs::Close() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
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

void Prefs::SetString(const std::string& key, const std::string& value) {
  Value v;
  v.kind = Kind::String;
  v.s = value;
  set(key, std::move(v));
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
    s.grouped.DeleteKey(key);
    return;
  }
  if (!s.remove) return;
  sqlite3_bind_text(s.remove, 1, key.data(), int(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(s.remove);
  sqlite3_reset(s.remove);
  sqlite3_clear_bindings(s.remove);
  noteWrite(s, rc, "delete", key, out);
}

void Prefs::DeleteAll() {
  Store& s = store();
  Outbox out;
  std::lock_guard lock(s.mutex);
  s.values.clear();
  if (!s.clear) return;
  int rc = sqlite3_step(s.clear);
  sqlite3_reset(s.clear);
  noteWrite(s, rc, "delete all keys", {}, out);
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
  Batch pending;
  {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (--s.grouping > 0) return true;  // the outermost group writes
    std::swap(pending, s.grouped);
  }
  return pending.Commit();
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
  bool durable = false;
  if (s.db && s.upsert && s.remove) {
    // IMMEDIATE takes the write lock up front, so a busy file fails here rather than half-way.
    int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const Change* failed = nullptr;
    if (rc == SQLITE_OK) {
      rc = SQLITE_DONE;
      for (const Change& c : changes) {
        sqlite3_stmt* stmt = c.remove ? s.remove : s.upsert;
        sqlite3_bind_text(stmt, 1, c.key.data(), int(c.key.size()), SQLITE_STATIC);
        if (!c.remove) bindValue(stmt, c);
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
          failed = &c;
          break;
        }
      }
      if (rc == SQLITE_DONE) {
        rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = SQLITE_DONE;
      }
    }
    // Logged before the rollback, which would replace the error message.
    const std::string what = "commit a batch of " + std::to_string(changes.size()) + " change(s)" +
                             (failed ? " (at '" + failed->key + "')" : "");
    noteWrite(s, rc, what.c_str(), {}, out);
    durable = rc == SQLITE_DONE;
    if (!durable && !sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  for (Change& c : changes) {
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
  return durable;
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
