#include "platform/SqliteFault.h"

#include <sqlite3.h>

namespace engine {

SqliteFault ClassifySqliteFault(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:  // the disk or the folder failed the call, not the file's contents
    case SQLITE_PERM:
      return SqliteFault::Unavailable;
    case SQLITE_CANTOPEN:
      return SqliteFault::CannotOpen;
    default:
      return SqliteFault::BadFile;
  }
}

}  // namespace engine
