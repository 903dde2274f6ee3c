// The persistent key-value store: typed values kept in one SQLite file, read from memory.
//
// File layout (other tools read and seed it): prefs(key TEXT PRIMARY KEY, kind TEXT, value),
// kind is 'int', 'float' or 'string'. Every Set/Delete is committed before it returns; a Batch
// commits several changes as one. Meant for the main thread; one mutex makes a stray call from
// elsewhere safe.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
 public:
  enum class Kind { Int, Float, String };
  struct Entry {
    std::string key;
    Kind kind;
    long long i;
    double f;
    std::string s;
  };

  // Opens or creates the file. A corrupt or unusable file is moved aside and replaced by an
  // empty store. Returns false only if no file could be used; the store then lives in memory.
  // Exclusive keeps the file to this process until Close: half the cost of a write, and a
  // second process that tries the file gets none (it falls back to memory, as above).
  static bool Open(const std::string& path, bool exclusive = false);
  // Closes the file; the in-memory values are dropped.
  static void Close();
  // A fresh empty store with no file.
  static void OpenInMemory();
  // "" when in memory.
  static const std::string& Path();

  // A key holding another kind reads as the default. A stored float beyond the float range
  // reads as the largest float of its sign.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  // Replaces the key's value and kind. A failed write is logged; the value still holds in memory.
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every key, sorted by key (for state dumps).
  static std::vector<Entry> All();
  // One key's value as stored, of whichever kind; null when absent.
  static std::optional<Entry> Find(const std::string& key);

  // Changes that reach the file together or not at all, in one SQLite transaction: goods and
  // the record that they were granted. Nothing is applied before Commit; a batch dropped
  // uncommitted changes nothing.
  // While a group is open, every Set and Delete applies to memory at once but reaches the file
  // only when the outermost group commits, all in one transaction: a grant made of many
  // changes (goods, counts, the record of a purchase) is in the file whole or not at all.
  // An uncommitted group commits when it ends. Main thread only.
  class Group {
   public:
    Group();
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    // Ends the group; the outermost one writes the file and says whether it holds everything.
    bool Commit();

   private:
    bool open_ = true;
  };

  class Batch {
   public:
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    // Applies the changes in the order given, to memory at once and to the file as one
    // transaction, and empties the batch. True only when the file holds all of them; false when
    // it holds none (no file, or the write failed and was logged). The values then still hold
    // in memory, as a failed single write's do.
    bool Commit();
    bool empty() const { return changes_.empty(); }
    size_t size() const { return changes_.size(); }

   private:
    struct Change {
      std::string key;
      bool remove = false;
      Kind kind = Kind::Int;
      long long i = 0;
      double f = 0.0;
      std::string s;
    };
    std::vector<Change> changes_;
  };
};

// One engine's store: what is in memory and the file it is kept in (none: memory only). Prefs
// works on the running engine's.
struct PrefsStore {
  struct Value {
    Prefs::Kind kind = Prefs::Kind::Int;
    long long i = 0;
    double f = 0.0;
    std::string s;
  };
  PrefsStore() = default;
  ~PrefsStore() { Detach(); }
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  // Lets the file go (every write is committed already).
  void Detach();
  // A store in memory with nothing in it.
  void Reset();

  std::mutex mutex;
  std::map<std::string, Value, std::less<>> values;
  std::string path;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;
  bool writeFailing = false;  // only the first failure of a run is logged
  int grouping = 0;           // open groups: file writes wait in `grouped`
  Prefs::Batch grouped;
};

}  // namespace engine
