/*
 * Prints the missing kind to stderr, then aborts, so Bound::Get never dereferences null.
 */
#include "common/Bound.h"

#include <cstdio>
#include <cstdlib>

namespace bound_detail {
void Missing(const char* what) {
  std::fprintf(stderr, "no %s is bound: a Game (or a test's fixture) must own one first\n", what);
  std::abort();
}
}  // namespace bound_detail
