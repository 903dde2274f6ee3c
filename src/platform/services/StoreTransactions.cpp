/*
 * Keeps purchase records in a vector in memory and passes each change on to a SQLite file. Open
 * clears the old state and has attach check and load the file; a damaged one is moved aside and
 * attach runs once more on an empty one. If no file can be used, db_ stays null and Add and
 * SetState go on in memory, since write then returns at once. Transaction ids are made of the file
 * id and a sequence number, so loading restores both.
 */
#include "platform/services/StoreTransactions.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

#include "platform/HostStorage.h"
#include "platform/Log.h"
#include "platform/SqliteFault.h"

namespace engine::services {
namespace {
namespace fs = std::filesystem;

const char* kTag = "[SandboxStore] ";

// Compares against StateName, so the words read and the words written come from one place. A state
// missing from this list would have its rows skipped on load.
bool parseState(const std::string& s, TransactionState& out) {
  for (TransactionState st : {TransactionState::Pending, TransactionState::Completed, TransactionState::Acknowledged,
                              TransactionState::Failed}) {
    if (s == StateName(st)) {
      out = st;
      return true;
    }
  }
  return false;
}

// A file that is not a database or has the wrong tables is replaced; a busy, read-only or full
// one may be fine and is left alone, as is one that cannot be opened.
bool isUnusable(int rc) { return ClassifySqliteFault(rc) == SqliteFault::BadFile; }

// Ids made after a lost file must not repeat the lost file's, which the game may have granted.
std::string newFileId() {
  std::random_device rd;
  const uint64_t v = (uint64_t(rd()) << 32) ^ rd() ^ uint64_t(std::time(nullptr));
  // Sixteen hex digits and the closing zero.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// A NULL column gives an empty string. The bytes are copied because SQLite's pointer lasts only
// until the next step or finalize.
std::string text(sqlite3_stmt* stmt, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return t ? std::string(t, size_t(sqlite3_column_bytes(stmt, col))) : std::string();
}

// Moves the file and its journals to <path>.corrupt-<seconds>[-n]; "" on failure.
std::string setAside(const std::string& path) {
  std::error_code ec;
  const std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
  std::string aside = base;
  // Two files set aside in the same second get different names: the first ends in
  // .corrupt-<seconds>, the next in .corrupt-<seconds>-1.
  for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) return "";
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path + suffix, ec)) {
      fs::rename(path + suffix, aside + suffix, ec);
      // A log that cannot be moved is deleted: left under the old name, SQLite could take it for
      // the log of the new database.
      if (ec) fs::remove(path + suffix, ec);
    }
  }
  return aside;
}
}  // namespace

const char* StateName(TransactionState state) {
  switch (state) {
    case TransactionState::Pending:
      return "pending";
    case TransactionState::Completed:
      return "completed";
    case TransactionState::Acknowledged:
      return "acknowledged";
    case TransactionState::Failed:
      return "failed";
  }
  // Reached only by a value outside the enum, which then reads as failed.
  return "failed";
}

void StoreTransactions::detach() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Puts every field back to its starting value. Open relies on this to keep the rows and ids of an
// earlier file out of the next one.
void StoreTransactions::Close() {
  detach();
  path_.clear();
  fileId_.clear();
  nextSeq_ = 1;
  rows_.clear();
  writeFailing_ = false;
}

// Opens, checks and loads the file in one go. On failure the handle is closed, the rows are
// dropped, `why` holds the reason, and `unusable` tells Open whether replacing the file is called
// for.
bool StoreTransactions::attach(const std::string& path, std::string& why, bool& unusable) {
  int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](int code, const std::string& what) {
    // The message belongs to the handle, so it is read before detach closes it.
    why = what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : "");
    unusable = isUnusable(code);
    detach();
    rows_.clear();
    return false;
  };
  if (rc != SQLITE_OK) return fail(rc, "cannot open");
  sqlite3_busy_timeout(db_, 250);
  // Closing must not fold a bad file's log into it before both are moved aside.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
  // Opening does not yet read the file's content, so a file that is no database is first noticed
  // here. The check answers with a single row "ok" or with rows that describe the damage, of which
  // the first is kept.
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const std::string verdict = rc == SQLITE_ROW ? text(stmt, 0) : "";
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return fail(rc, "integrity check failed");
  if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check failed (" + verdict.substr(0, 200) + ")");

  // An existing table with other columns passes this step; it shows up when the selects below are
  // prepared.
  rc = sqlite3_exec(db_,
                    "CREATE TABLE IF NOT EXISTS transactions(id TEXT PRIMARY KEY, seq INTEGER NOT NULL, "
                    "product TEXT NOT NULL, state TEXT NOT NULL);"
                    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot create the tables");

  rc = sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE key = 'file_id'", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "the meta table can't be used");
  if ((rc = sqlite3_step(stmt)) == SQLITE_ROW) fileId_ = text(stmt, 0);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, "cannot read the meta table");
  // A newly made file has no id yet. It gets one here, stored in the file so later runs continue
  // the same series of ids.
  if (fileId_.empty()) {
    fileId_ = newFileId();
    rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO meta(key, value) VALUES('file_id', ?1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, fileId_.c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc, "cannot write the meta table");
  }

  rc = sqlite3_prepare_v2(db_, "SELECT id, product, state, seq FROM transactions ORDER BY seq", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "the transactions table can't be used");
  int unknown = 0;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    StoreTransaction t{text(stmt, 0), text(stmt, 1)};
    t.seq = sqlite3_column_int64(stmt, 3);
    // Counted before the state is checked, so a skipped row still reserves its number. With rows
    // 1, 2 and 5 the next is 6, even if row 5 is of unknown state; reusing 5 would make write
    // overwrite that row.
    nextSeq_ = std::max<int64_t>(nextSeq_, t.seq + 1);
    if (!parseState(text(stmt, 2), t.state)) {
      ++unknown;
      continue;
    }
    rows_.push_back(std::move(t));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail(rc, "cannot read the transactions table");
  if (unknown)
    Log::Warning(std::string(kTag) + "skipped " + std::to_string(unknown) + " transaction(s) of unknown state in " +
                 path);

  // One append per change, durable across a process kill.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  // With the write-ahead log, NORMAL does not sync at each commit: a killed process loses nothing,
  // but a power cut may take the latest commits.
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  // The file has proved good, so an ordinary close may fold the log into it again.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return true;
}

bool StoreTransactions::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (path.empty()) {
    Log::Warning(std::string(kTag) + "no transactions file given; purchases are kept in memory only");
  } else {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
    // Noted before the file is created below, since only a file that was there beforehand is worth
    // setting aside.
    const bool existed = fs::is_regular_file(path, ec);
    // Private to its owner, as the save is: made so, or the others' bits taken from it and its logs.
    if (!existed) {
      // O_EXCL leaves alone a file that appears in the meantime. SQLite accepts the empty file as
      // a new database, and if creation fails, attach still tries to make one.
      if (int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) close(fd);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
      struct stat st {};
      const std::string file = path + suffix;
      // Only the owner's bits are kept: mode 0644 has 044 set for others and becomes 0600.
      if (stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0) chmod(file.c_str(), st.st_mode & 0700);
    }
    std::string why;
    bool unusable = false;
    bool ok = attach(path, why, unusable);
    if (!ok && unusable && existed) {
      const std::string aside = setAside(path);
      if (!aside.empty()) {
        Log::Error(std::string(kTag) + path + " is unusable (" + why + "); moved it to " + aside +
                   " and started an empty one");
        ok = attach(path, why, unusable);
      }
    }
    if (ok) {
      path_ = path;
      Log::Info(std::string(kTag) + "opened " + path + " (" + std::to_string(rows_.size()) + " transactions)");
      return true;
    }
    Log::Error(std::string(kTag) + "cannot use " + path + " (" + why + "); purchases are kept in memory only");
  }
  // Replaces any id a failed attach may have read, so transactions kept in memory do not continue
  // the series of the file that could not be used.
  fileId_ = newFileId();
  return false;
}

// The pointer goes into rows_, so a later Add, Open or Close can leave it dangling; use it at once
// or copy the record.
const StoreTransaction* StoreTransactions::Find(const std::string& id) const {
  for (const StoreTransaction& t : rows_)
    if (t.id == id) return &t;
  return nullptr;
}

void StoreTransactions::write(const StoreTransaction& t, const std::string& what) {
  if (!db_) return;
  sqlite3_stmt* stmt = nullptr;
  // A known id has only its state updated; product and seq are written when the row is first
  // inserted.
  int rc = sqlite3_prepare_v2(db_,
                              "INSERT INTO transactions(id, seq, product, state) VALUES(?1, ?2, ?3, ?4) "
                              "ON CONFLICT(id) DO UPDATE SET state = excluded.state",
                              -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    // SQLITE_STATIC spares the copies: the strings outlive the statement, which is finalized
    // before this function returns.
    sqlite3_bind_text(stmt, 1, t.id.data(), int(t.id.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 2, t.seq);
    sqlite3_bind_text(stmt, 3, t.productId.data(), int(t.productId.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 4, StateName(t.state), -1, SQLITE_STATIC);
    rc = sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) {
    HostStorage::Committed();
    if (writeFailing_) Log::Info(std::string(kTag) + "writes to " + path_ + " work again");
    writeFailing_ = false;
    return;
  }
  if (!writeFailing_)
    Log::Error(std::string(kTag) + "cannot " + what + " in " + path_ + ": " + sqlite3_errmsg(db_) +
               "; keeping it in memory only (further failures are not logged until a write succeeds)");
  writeFailing_ = true;
}

StoreTransaction StoreTransactions::Add(const std::string& productId, TransactionState state) {
  // Empty when Open has not been called, or after Close; the record then works in memory with an
  // id of its own.
  if (fileId_.empty()) fileId_ = newFileId();
  const int64_t seq = nextSeq_++;
  // File id 00000000000000ab and seq 7 give "sandbox-00000000000000ab-7". The number alone would
  // repeat in a replacement file, which counts from 1 again.
  StoreTransaction t{"sandbox-" + fileId_ + "-" + std::to_string(seq), productId, state, seq};
  write(t, "record transaction " + t.id);
  rows_.push_back(t);
  return t;
}

bool StoreTransactions::SetState(const std::string& id, TransactionState state) {
  for (StoreTransaction& t : rows_) {
    if (t.id != id) continue;
    // Setting the state a transaction already has succeeds without a write. No order of states is
    // enforced here, so that is up to the caller.
    if (t.state != state) {
      t.state = state;
      write(t, std::string("mark transaction ") + id + " " + StateName(state));
    }
    return true;
  }
  return false;
}

}  // namespace engine::services
