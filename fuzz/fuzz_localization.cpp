// The localisation table: one line's cells, and the whole table read from the data folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "config/Localization.h"
#include "platform/Resources.h"

namespace {
// A scratch data folder of this process, removed at exit (kept alive until then on purpose).
const std::string& folder() {
  static const std::string* dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("ringfall-fuzz-" + std::to_string(getpid()))).string());
    std::filesystem::create_directories(*d);
    engine::Resources::SetDataFolder(*d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder(), ec);
    });
    return d;
  }();
  return *dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string text = fuzz::Text(data, size);
  Localization::SplitLine(text);
  if (FILE* f = std::fopen((folder() + "/Localization.csv").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  Localization manager;
  manager.Load();
  manager.GetString("PLAY");
  manager.GetString("LEFTBYLEVEL", "7");
  manager.GetString("GETMETIP", "3", "4");
  return 0;
}
