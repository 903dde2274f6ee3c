// The persistent key-value store: typed values kept in one SQLite file, read from memory.
//
// File layout (other tools read and seed it): prefs(key TEXT PRIMARY KEY, kind TEXT, value),
// kind is 'int', 'float' or 'string'. Every Set/Delete is committed before it returns; a Batch
// commits several changes as one. Meant for the main thread; one mutex makes a stray call from
// elsewhere safe. A lock file beside the save (<file>.lock) keeps it to one process; the WAL's
// checkpoints (the one write that waits for the disk) run on a worker with its own connection.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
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

  // Where the values are kept since the last Open.
  enum class Access {
    Memory,    // no file: nothing is saved
    File,      // the file: every change is written to it
    ReadOnly,  // the file's values, but it can't be written: changes wait in memory and are
               // written once it can be (tried at most once a second)
    InUse,     // another process holds the file: nothing was loaded, nothing is written
  };

  // Opens or creates the file, private to its owner (0600, a new folder 0700). Only a file that
  // SQLite finds corrupt is moved aside and replaced by an empty store; one that can be read
  // but not written (read-only, full, busy) is read and kept (Access::ReadOnly). Returns true
  // when the values came from the file; false leaves the store in memory (State() says why).
  // Exclusive also holds SQLite's lock for the session: cheaper writes, but checkpoints then
  // run inside writes, as no second connection can reach the file.
  static bool Open(const std::string& path, bool exclusive = false);
  // Writes what waits, then closes the file; the in-memory values are dropped.
  static void Close();
  // A fresh empty store with no file.
  static void OpenInMemory();
  // "" when in memory.
  static const std::string& Path();
  static Access State();

  // A key holding another kind reads as the default. A stored float beyond the float range
  // reads as the largest float of its sign.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  // Replaces the key's value and kind. A failed write is logged; the value still holds in memory.
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  // For a value that changes every frame (a countdown): memory at once, the file at most once a
  // second (kSoonSeconds of the times Tick was given) and at every Flush.
  static void SetFloatSoon(const std::string& key, float value);
  static constexpr double kSoonSeconds = 1.0;
  // Writes what waits now: values set Soon, and changes the file refused before.
  static void Flush();
  // Once a frame, with the frame clock's seconds: writes values set Soon once they wait a
  // second, and tries a file that refused writes again, at most once a second.
  static void Tick(double now);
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

struct PrefsCheckpointer;

// One engine's store: what is in memory and the file it is kept in (none: memory only). Prefs
// works on the running engine's.
struct PrefsStore {
  struct Value {
    Prefs::Kind kind = Prefs::Kind::Int;
    long long i = 0;
    double f = 0.0;
    std::string s;
  };
  PrefsStore();
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  // Lets the file and its lock go (every write is committed already).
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
  std::set<std::string, std::less<>> grouped;
  Prefs::Access access = Prefs::Access::Memory;
  int lockFd = -1;
  // Keys changed in memory that the file does not hold yet: it refused them, or it is read-only.
  std::set<std::string, std::less<>> unsaved;
  std::set<std::string, std::less<>> soon;  // set Soon, not written yet
  double now = 0.0;                         // the last Tick's time
  double lastSoonWrite = -1e9, lastRetry = -1e9;
  std::unique_ptr<PrefsCheckpointer> checkpointer;
};

}  // namespace engine
