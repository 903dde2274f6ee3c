// How much of each data file the game can use: its size on disk (a larger file is not read at
// all) and the rows or entries a reader keeps (more are left out with one warning). Sized far
// above what the shipped files hold, and low enough that no data folder can exhaust memory.
#pragma once
#include <cstdint>
#include <string_view>

namespace DataFiles {

struct Limit {
  const char* file;
  int64_t bytes;
  int rows;  // data rows or entries a reader keeps
};

inline constexpr int64_t kKiB = 1024;

// Twenty skins (the save holds twenty) and the placeholder row; a few pages of gift packs; seven
// login days and the repeating one; a level table cycles every 300 rows; twenty
// hell stages; the pumpkin rewards' seven weights; a few music tracks, a few megabytes once rendered.
inline constexpr Limit kLimits[] = {
    {"variable.csv", 16 * kKiB, 64},    {"skin.csv", 64 * kKiB, 21},         {"GradeSet.csv", 512 * kKiB, 300},
    {"RewardSet.csv", 512 * kKiB, 300}, {"GradeSetHell.csv", 64 * kKiB, 20}, {"pumpin.csv", 16 * kKiB, 7},
    {"activity7day.csv", 16 * kKiB, 8}, {"giftshop.csv", 64 * kKiB, 64},     {"Localization.csv", 1024 * kKiB, 4096},
    {"layers.json", 256 * kKiB, 64},  // templates in each grade list
    {"themes.json", 256 * kKiB, 64},  // palettes, themes
    {"ads.json", 64 * kKiB, 0},         {"store.json", 64 * kKiB, 0},        {"music.txt", 64 * kKiB, 8},  // tracks
};

// The limit of a file by name ("skin.csv", or "Localization" without its extension); a file not
// listed has the default.
inline constexpr Limit Of(std::string_view file) {
  for (const Limit& l : kLimits) {
    std::string_view name = l.file;
    if (name == file || name.substr(0, name.rfind('.')) == file) return l;
  }
  return {"", 1024 * kKiB, 4096};
}

}  // namespace DataFiles
