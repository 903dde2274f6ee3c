// The sandbox store's record of purchases, kept in its own SQLite file beside the save file so
// a paid purchase survives a kill until the game acknowledges it. Layout:
//   transactions(id TEXT PRIMARY KEY, seq INTEGER, product TEXT, state TEXT)
//   state: 'pending' (payment not settled), 'completed' (paid, not yet acknowledged by the game),
//          'acknowledged', 'failed'
//   meta(key TEXT PRIMARY KEY, value TEXT)  'file_id': part of every transaction id
// Read from memory; every change is committed before it returns. Not locked: its owner
// serialises the calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::services {

enum class TransactionState { Pending, Completed, Acknowledged, Failed };
const char* StateName(TransactionState state);

struct StoreTransaction {
  std::string id;
  std::string productId;
  TransactionState state = TransactionState::Pending;
  int64_t seq = 0;  // order made, across runs
};

class StoreTransactions {
 public:
  StoreTransactions() = default;
  ~StoreTransactions() { Close(); }
  StoreTransactions(const StoreTransactions&) = delete;
  StoreTransactions& operator=(const StoreTransactions&) = delete;

  // Opens or creates the file and loads it. A corrupt or unusable file is moved aside and
  // replaced by an empty one. False when no file could be used: the record then lives in memory.
  bool Open(const std::string& path);
  // Drops the file and the records (a store with no file and nothing in it).
  void Close();
  const std::string& path() const { return path_; }

  // In the order they were made.
  const std::vector<StoreTransaction>& all() const { return rows_; }
  const StoreTransaction* Find(const std::string& id) const;
  // A new transaction with an id never used before, also across files that replaced a lost one.
  StoreTransaction Add(const std::string& productId, TransactionState state);
  // False when there is no such transaction. A failed write is logged; the state still holds in memory.
  bool SetState(const std::string& id, TransactionState state);

 private:
  bool attach(const std::string& path, std::string& why, bool& unusable);
  void detach();
  // Writes the row whole, so a row whose first write failed still reaches the file later.
  void write(const StoreTransaction& t, const std::string& what);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string fileId_;
  int64_t nextSeq_ = 1;
  std::vector<StoreTransaction> rows_;
  bool writeFailing_ = false;  // only the first failure in a row is logged
};

}  // namespace engine::services
