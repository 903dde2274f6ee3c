// Whether the data folder holds a game that can be played, asked once before the first scene:
// a file that cannot be read, or that would leave the game unplayable (a tower without layers,
// tuning values that are not numbers, a level table too short to cycle, no texts), stops the
// start. Smaller faults are the readers' own warnings, as the game meets them.
#pragma once
#include <optional>
#include <string>

namespace DataCheck {

struct Fault {
  std::string file;   // as named in the data folder, "skin.csv"
  std::string where;  // "row 3 (skinid)", "line 1", "" for the whole file
  std::string what;
  // "data/skin.csv row 3 (skinid): ..." with the data folder's path.
  std::string Line() const;
};

// The first fault that stops the start, checked file by file in a fixed order; none when the game
// can be played. Reads the tables into the running game's Config and the layer templates into
// its cache, as the first scene would.
std::optional<Fault> Run();

}  // namespace DataCheck
