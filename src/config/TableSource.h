// Where table bytes come from: packaged resources (the one source the game uses), the
// writable data folder, or the packaged assets by address.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TableSource {
 public:
  explicit TableSource(std::string basename = "") : _basename(std::move(basename)) {}
  virtual ~TableSource() = default;

  std::string _basename;                  // sub-folder below the writable folder; empty for every table here
  int64_t _filelength = 0;                // bytes of the last successful read
  std::string _filename;                  // path of the last attempt, for messages only
  int64_t _maxBytes = int64_t(16) << 20;  // a larger file is not read

  // "variable.csv" is looked up as the resource "variable", reported as "assets/Resources/variable.csv".
  bool loadFileFromResources(const std::string& filename);
  // Below the writable folder (the engine's data folder stands in for it on this platform).
  bool loadFile(const std::string& filename);
  // The packaged assets by address; here they are the data folder.
  bool loadFileFromStreaming(const std::string& filename);

  virtual bool loadFileImpl(const std::string& path);
  // A missing asset is reported and gives false.
  virtual bool loadAssetImpl(const std::optional<std::string>& asset);
  virtual bool loadData(std::string_view data) { return true; }
};
