// Runs the ringfall program in a temporary folder and reads what it leaves behind.
#pragma once
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testrun {

struct Result {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/ringfall-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs the program with exactly these arguments: without --seed it draws its own. Its home is a
// fresh folder of the run's (the XDG folders unset), so that its default log, and a save it is not
// given, never land in the real home; `env` may set them otherwise.
inline Result RunRingfallAsGiven(const std::vector<std::string>& args, const std::string& env = "") {
  TempDir home;
  std::string cmd = "HOME=" + Quote(home.path()) + " XDG_STATE_HOME= XDG_DATA_HOME= " + env + " " + Quote(RINGFALL_BIN);
  for (auto& a : args) cmd += " " + Quote(a);
  cmd += " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Tests repeat: a run given no --seed gets seed 0.
inline Result RunRingfall(std::vector<std::string> args, const std::string& env = "") {
  if (std::find(args.begin(), args.end(), "--seed") == args.end()) args.insert(args.begin(), {"--seed", "0"});
  return RunRingfallAsGiven(args, env);
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
}

inline nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

// One stored value as text, or none when the key is absent.
inline std::optional<std::string> StoredValue(const std::string& db, const std::string& key) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    return std::nullopt;
  }
  std::optional<std::string> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return out;
}

// A wall clock for runs, and the store row that says the daily login of its day is counted
// already, for runs about something else than the daily grant.
inline const char* kClock = "2026-03-07T10:00:00";
inline std::vector<std::string> CountedToday() { return {"lastrewards", "string", "2026#3#7#0#0"}; }

// Seeds values into a store file before a run: {key, kind, value}.
inline bool Seed(const std::string& db, const std::vector<std::vector<std::string>>& rows) {
  sqlite3* h = nullptr;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) return false;
  sqlite3_exec(h, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)", nullptr, nullptr,
               nullptr);
  bool ok = true;
  for (auto& r : rows) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, r[0].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, r[1].c_str(), -1, SQLITE_TRANSIENT);
    if (r[1] == "int")
      sqlite3_bind_int64(st, 3, std::atoll(r[2].c_str()));
    else if (r[1] == "float")
      sqlite3_bind_double(st, 3, std::atof(r[2].c_str()));
    else
      sqlite3_bind_text(st, 3, r[2].c_str(), -1, SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return ok;
}

}  // namespace testrun
