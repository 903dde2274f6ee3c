/*
 * Builds the version line, without brackets when the commit is empty.
 */
#include "app/Version.h"

std::string VersionLine() {
  std::string line = std::string("ringfall ") + SemanticVersion();
  if (*BuildCommit()) line += std::string(" (") + BuildCommit() + ")";
  return line;
}
