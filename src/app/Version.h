// The program's version: the semantic version from the VERSION file, and the commit it was built
// from when built from a checkout.
#pragma once
#include <string>

// "0.9.0".
const char* SemanticVersion();
// The short commit id, or "" when built without git (from a tarball).
const char* BuildCommit();
// "ringfall 0.9.0 (abc1234)", or "ringfall 0.9.0" without a commit: --version and the log's first line.
std::string VersionLine();
