// What a failed SQLite call says of the file it was working on, for the stores that keep their
// data in one (the prefs, the sandbox store's transactions).
#pragma once

namespace engine {

enum class SqliteFault {
  BadFile,      // the file itself is bad (not a database, damaged, the wrong tables)
  Unavailable,  // it may be fine but can't be used now: busy, locked, read-only, full, I/O failed, no memory
  CannotOpen,   // it could not be opened at all
};

// From a result code, extended or not.
SqliteFault ClassifySqliteFault(int rc);

}  // namespace engine
