// Scene objects: name, tag, shown flag, parent and ordered children, transform, components.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class World;

// What a watched object reports.
enum WatchChange : uint8_t {
  kWatchMoved = 1,     // its local transform
  kWatchRelinked = 2,  // its parent, or the list or order of its children
};

class GameObject {
 public:
  // Creates an object in the current world (at the root, shown). Use World::Create for a name.
  static GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);

  // Only a world makes objects (the key is its own); made with its handle in one allocation.
  struct Key {
   private:
    friend class World;
    explicit Key() = default;
  };
  explicit GameObject(Key) {}
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";

  // --- shown / hidden
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  // --- hierarchy
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  GameObject* GetChild(int index) const;
  // Re-parents; with keepWorld the world position, rotation and scale stay as they are.
  void SetParent(GameObject* newParent, bool keepWorld = true);
  // A direct child by name, or a path "a/b/c" of names below this object.
  GameObject* FindChild(const std::string& path) const;
  int siblingIndex() const;
  void SetSiblingIndex(int index);

  // --- transform (every change counts in transformVersion, so caches can tell it moved)
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    moved();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    moved();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    moved();
  }
  uint32_t transformVersion() const { return transformVersion_; }
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 lossyScale() const;
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  void Rotate(Vec3 eulerDegrees);  // about the object's own axes
  void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }

  // --- change watch
  // A watched object lists itself in its world's change list (World::TakeWatchChanges) when
  // its transform, its parent or its children change, and leaves it when destroyed: a system
  // caching poses of many objects then reads only the ones that changed.
  void SetWatched(bool on);
  bool watched() const { return watched_; }

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  // The first component of type T (any state), or null.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // --- life
  bool dontDestroyOnLoad() const;
  bool pendingDestroy() const { return pendingDestroy_; }
  // Destroyed in an earlier frame: unreachable, though its memory may still wait to be freed.
  bool buried() const { return buried_; }
  std::weak_ptr<GameObject> weak() const { return self_; }
  World* world() const { return world_; }
  uint64_t id() const { return id_; }

 private:
  friend class World;
  friend class Component;
  void attach(std::shared_ptr<Component> c);
  void refreshActive(bool parentActive);
  void moved() {
    ++transformVersion_;
    if (watched_) note(kWatchMoved);
  }
  void note(uint8_t what);
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
    for (auto* ch : children_) ch->collect<T>(out, includeInactive);
  }

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint32_t transformVersion_ = 0;
  bool watched_ = false;
  uint8_t watchBits_ = 0;  // what it reported since its world's list was last taken
  World* world_ = nullptr;
  std::weak_ptr<GameObject> self_;
  uint64_t id_ = 0;
  size_t slot_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool buried_ = false;
  bool survivesLoad_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

// A handle to a scene object that reads null once it is destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* g) { reset(g); }  // NOLINT: implicit on purpose
  void reset(GameObject* g) {
    ptr_ = g;
    weak_ = g ? g->weak() : std::weak_ptr<GameObject>{};
  }
  GameObject* get() const { return (ptr_ && !weak_.expired() && !ptr_->buried()) ? ptr_ : nullptr; }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  GameObject* ptr_ = nullptr;
  std::weak_ptr<GameObject> weak_;
};

}  // namespace engine
