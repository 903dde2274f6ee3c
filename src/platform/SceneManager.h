// Scenes are built in code: each has a builder that creates its objects. Loading a scene
// destroys every object not marked to survive and runs the builder again.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The scenes one engine knows and how far its loading is; SceneManager works on the running
// engine's.
struct SceneRegistry {
  struct Entry {
    std::string name;
    std::function<void()> builder;
  };
  std::vector<Entry> scenes;  // by index, in the order registered
  int active = -1;
  int pending = -1;
  int loads = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  // Registers a scene; its index is the order of registration.
  static void Register(const std::string& name, Builder builder);
  // Requests a load at the end of the current frame; false for an unknown scene.
  static bool LoadScene(int index);
  static bool LoadScene(const std::string& name);
  // Loads at once (start-up, tests); the same unload-and-build steps.
  static bool LoadNow(int index);
  // Runs a requested load; the frame loop calls this at the end of the frame. True when it loaded.
  static bool ProcessPending();
  static bool HasPending();
  static int activeSceneIndex();
  static const std::string& activeSceneName();
  // How many scene loads have happened since start-up.
  static int loadCount();
};

}  // namespace engine
