#include "platform/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace engine {
namespace {
std::string& folder() { return Engine::Running().resources().dataFolder; }
std::map<std::string, ObjectRef>& templates() { return Engine::Running().resources().templates; }
// Read straight into one string sized from the file: a scene load reads several texts, and a
// stream with its locale and its copy through a string stream cost more than the reading.
std::optional<std::string> readFile(const std::string& path, int64_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || int64_t(st.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.resize(st.st_size > 0 ? size_t(st.st_size) : 0);
  size_t got = 0;
  for (;;) {
    if (got == out.size()) out.resize(out.size() + 4096);  // grown since, or a size-less file
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += size_t(n);
    if (int64_t(got) > maxBytes) {  // grown past the limit while read
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  out.resize(got);
  return out;
}
std::optional<Resources::Stamp> stampFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return Resources::Stamp{int64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool safeName(const std::string& name) {
  return !name.empty() && name.find("..") == std::string::npos && name.front() != '/';
}

// `look` on the data file a name means: the name itself, or without an extension the first of
// ".csv", ".txt" and ".json" there is; null for a name that would leave the data folder.
template <class Look>
auto inData(const std::string& name, Look look) -> decltype(look(name)) {
  if (!safeName(name)) return std::nullopt;
  std::string base = folder() + "/" + name;
  if (auto found = look(base)) return found;
  if (name.find('.') == std::string::npos)
    for (const char* ext : {".csv", ".txt", ".json"})
      if (auto found = look(base + ext)) return found;
  return std::nullopt;
}
}  // namespace

void Resources::SetDataFolder(const std::string& dir) { folder() = dir; }
const std::string& Resources::DataFolder() { return folder(); }

std::optional<std::string> Resources::LoadText(const std::string& name, int64_t maxBytes) {
  return inData(name, [maxBytes](const std::string& path) { return readFile(path, maxBytes); });
}

std::optional<Resources::Stamp> Resources::StampOf(const std::string& name) { return inData(name, stampFile); }

void Resources::RegisterTemplate(const std::string& name, GameObject* templateObject) {
  templates()[name] = templateObject;
}

GameObject* Resources::LoadTemplate(const std::string& name) {
  auto it = templates().find(name);
  return it == templates().end() ? nullptr : it->second.get();
}

void Resources::ClearTemplates() {
  for (auto& [name, ref] : templates())
    if (GameObject* g = ref.get()) World::Templates().DestroyImmediate(g);
  templates().clear();
  World::Templates().FlushDestroyed();
}

}  // namespace engine
