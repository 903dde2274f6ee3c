// The range of every value the game reads from the store, and the check that brings a value back
// into its range when the profile loads: a save edited by hand, damaged or written by an older
// build must not give negative wallets, counters that overflow or skins never earned.
#pragma once
#include <string>
#include <vector>

namespace StoredValues {

// Counters stop at the int's most; the code that adds to one holds it there.
inline constexpr long long kMostCount = 2'147'483'647;

enum class Shape {
  Int,       // a whole number from lo to hi; outside it the nearest end
  Choice,    // a whole number from lo to hi; outside it `outside`
  Seconds,   // a finite float from lo to hi; outside it the nearest end, not a number `fallback`
  Counts,    // a comma list of Profile::kIdCount whole numbers from lo to hi
  SkinList,  // Profile::kIdCount characters of '0' and '1'
  Runs,      // the best runs as RunRanking reads them
};

struct Range {
  const char* key;
  Shape shape;
  long long lo, hi;
  long long fallback;     // a key stored as another kind: what its reader made of it
  long long outside = 0;  // a choice outside its range: what its reader made of it
};

// Every stored value the game reads, with its range.
const std::vector<Range>& Table();

// Checks each stored value of the table and repairs one outside its range: one warning each,
// the repair stored. Keys that are absent stay absent. Returns the keys repaired.
std::vector<std::string> Repair();

}  // namespace StoredValues
