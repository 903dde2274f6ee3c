/*
 * Each way of reading a table ends in the virtual loadData, so a subclass sees plain bytes
 * whichever source they came from. An entry point first builds _filename, which the failure
 * messages quote, then reads. The result is that of loadData, or false when nothing could be read.
 */
#include "config/TableSource.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "diagnostics/GameLog.h"
#include "platform/Resources.h"

bool TableSource::loadFileFromResources(const std::string& filename) {
  std::string resource = filename;
  // The last dot counts: "a.b.csv" is looked up as "a.b".
  if (auto dot = filename.rfind('.'); dot != std::string::npos) {
    resource = filename.substr(0, dot);
    _filename = "assets/Resources/" + filename;
  } else {
    _filename = "assets/Resources/" + filename + ".asset";
  }
  // Resources are named without their extension; a dotted stem needs the full name.
  std::optional<std::string> asset = engine::Resources::LoadText(resource, _maxBytes);
  // The name test spares a second, identical lookup when the name had no dot.
  if (!asset && resource != filename) asset = engine::Resources::LoadText(filename, _maxBytes);
  return loadAssetImpl(asset);
}

bool TableSource::loadAssetImpl(const std::optional<std::string>& asset) {
  if (!asset) {
    GameLog::Warning("[BaseLoader] load asset error: " + _filename);
    return false;
  }
  _filelength = int64_t(asset->size());
  return loadData(*asset);
}

bool TableSource::loadFile(const std::string& filename) {
  const std::string& folder = engine::Resources::DataFolder();
  _filename = _basename.empty() ? folder + "/" + filename : folder + "/" + _basename + "/" + filename;
  return loadFileImpl(_filename);
}

bool TableSource::loadFileImpl(const std::string& path) {
  // loadData runs inside the try as well, so a standard exception from an override is logged here
  // and becomes false.
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw std::runtime_error("read failed");
    // The view points into a temporary string that dies after this statement, so an override must
    // copy what it keeps.
    return loadData(bytes.str());
  } catch (const std::exception& e) {
    GameLog::Error("[BaseLoader] load file (" + _filename + ") error : " + e.what());
    return false;
  }
}

bool TableSource::loadFileFromStreaming(const std::string& filename) {
  std::string name = filename.find('.') == std::string::npos ? filename + ".asset" : filename;
  _filename = "jar:file://" + engine::Resources::DataFolder() + "!/assets/" + name;
  std::optional<std::string> bytes = engine::Resources::LoadText(name, _maxBytes);
  // A missing file gives false without a log line, unlike loadAssetImpl.
  if (!bytes) return false;
  _filelength = int64_t(bytes->size());
  return loadData(*bytes);
}
