// The set of live scene objects and the per-frame passes over their components.
// An engine owns one live world (the loaded scene plus its survivors) and one of templates.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace engine {

class World {
 public:
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The running engine's live scene.
  static World& Current() { return Engine::Running().world(); }
  // Its template objects (never updated, never found by the live lookups).
  static World& Templates() { return Engine::Running().templates(); }

  GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);
  // Spawns a copy of an object (often a template) with its components and children.
  // The copy keeps the original's local transform under the new parent and its shown flag.
  GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent = nullptr);

  // Destroys at the end of the frame (after the given game-time delay, if any).
  void Destroy(GameObject* obj, float delaySeconds = 0.0f);
  void Destroy(Component* c);
  // Destroys at once: hooks run now and the object is gone on return.
  void DestroyImmediate(GameObject* obj);
  void DontDestroyOnLoad(GameObject* obj);

  // Lookups over shown objects unless told otherwise; creation order decides among equals.
  // An object destroyed this frame is still found until the frame ends.
  GameObject* Find(const std::string& name, bool includeInactive = false) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (o && (includeInactive || o->activeInHierarchy_))
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (o && !o->pendingDestroy_ && (includeInactive || o->activeInHierarchy_))
        for (auto& c : o->components_)
          if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  // Every live object in creation order (nulls skipped).
  std::vector<GameObject*> Objects() const;
  size_t ObjectCount() const;

  // While a batch is open, Awake/OnEnable wait until EndBatch, so builders can wire
  // references first, as when a whole scene loads at once.
  void BeginBatch();
  void EndBatch();

  // --- frame passes, called by the frame loop
  void RunStarts();
  void RunUpdates();
  void RunCoroutines();
  void RunLateUpdates();
  // Given when the frame began, a frame that has already run long leaves its share of frees
  // to the next frames (a few at most), which have time to spare.
  void FlushDestroyed(std::chrono::steady_clock::time_point frameStart = {});
  // Whether destroyed objects still wait to be freed.
  bool HasUnfreed() const { return !graveyard_.empty() || !graveyardComponents_.empty(); }
  void BroadcastPause(bool paused);
  void BroadcastQuit();
  // Destroys every object not marked to survive (a scene unload).
  void UnloadScene();
  // Destroys everything, survivors too (shutdown, tests).
  void Clear();

  // What watched objects reported since the last call, each object once with every kind of
  // change it reported; true in `lost` when a watched object was destroyed meanwhile (such
  // an object is no longer listed).
  struct WatchReport {
    GameObject* object;
    uint8_t what;
  };
  void TakeWatchChanges(std::vector<WatchReport>& out, bool& lost);

  // Coroutine bookkeeping for Component::StartCoroutine.
  void AddCoroutine(Component* owner, Coroutine::Handle h);
  void StopCoroutines(Component* owner);
  size_t CoroutineCount() const { return coroutines_.size(); }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Component;
  explicit World(bool live) : live_(live) {}
  GameObject* createRaw(const std::string& name, GameObject* parent);
  GameObject* cloneTree(const GameObject* src, GameObject* parent);
  void registerComponent(GameObject* o, Component* c);
  void awaken(GameObject* o);
  void destroyNow(GameObject* o);
  void destroyComponentNow(Component* c);
  void notifyEnable(Component* c);
  void notifyDisable(Component* c);
  template <class Hook>
  void runFrameHook(Hook hook);
  template <class Hook>
  void broadcast(Hook hook);
  struct Running {
    std::weak_ptr<Component> owner;
    Component* ownerRaw;
    Coroutine::Handle handle;
    bool dead;
  };
  bool ownerGone(const Running& r) const;
  void resumeAt(size_t index);
  void cleanCoroutines();
  Coroutine::Handle executing_{};
  // What was destroyed, kept past its frame and freed oldest first a little each frame, so a
  // scene unload does not pay for thousands of frees at once. Entries before buried_ are
  // marked unreachable; those before freed_ are already released.
  std::vector<std::shared_ptr<GameObject>> graveyard_;
  std::vector<std::shared_ptr<Component>> graveyardComponents_;
  size_t buried_ = 0, freed_ = 0, freedComponents_ = 0;
  int freesPutOff_ = 0;  // frames in a row that left their frees for later
  void bury();           // the destroys due, then marks what they left as gone
  void releaseGraveyard(bool all, std::chrono::steady_clock::time_point frameStart = {});
  bool live_;
  uint64_t nextId_ = 1;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> frameList_;
  size_t objectHoles_ = 0, frameHoles_ = 0;  // destroyed entries left in the two lists
  std::vector<Running> coroutines_;
  // Delayed destroys, a heap by due time: a breaking tower queues hundreds of them, and a
  // frame only looks at those that are due. seq keeps their order of asking.
  struct Delayed {
    std::weak_ptr<GameObject> obj;
    double at;
    uint64_t seq;
  };
  std::vector<Delayed> delayed_, due_;
  uint64_t delayedSeq_ = 0;
  std::vector<std::weak_ptr<GameObject>> pendingObjects_;
  std::vector<std::weak_ptr<Component>> pendingComponents_;
  void dropWatched(GameObject* o);
  std::vector<GameObject*> watchList_;
  bool watchLost_ = false;
  int batchDepth_ = 0;
  std::vector<GameObject*> batchAwake_;
};

// Convenience for game code.
inline GameObject* Find(const std::string& name) { return World::Current().Find(name); }
inline void Destroy(GameObject* obj, float delay = 0.0f) { World::Current().Destroy(obj, delay); }
inline GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr) {
  return World::Current().Instantiate(original, parent);
}

}  // namespace engine
