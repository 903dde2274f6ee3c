// The base of every behaviour and data component, with the engine's lifecycle hooks.
#pragma once
#include <memory>
#include <string>

#include "platform/Coroutine.h"

namespace engine {

class GameObject;
class Collider;
struct Collision;

// Hooks run in this order: Awake (created), OnEnable, Start (before the first frame),
// Update (once a frame), LateUpdate (after all updates); OnDisable and OnDestroy at the end.
// Contacts, pause, resume and quit arrive through their own hooks.
class Component {
 public:
  Component() = default;
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  // A copy for spawning a template; implemented by ComponentT.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // False for pure data (meshes, colliders, widgets): the frame loop then never visits it,
  // so a tall tower of segments costs nothing per frame.
  virtual bool hasFrameHooks() const { return true; }
  // True for the few components that still get frames while the app is covered (the cover
  // itself, the services that drive it, the clicks on it).
  virtual bool runsWhileCovered() const { return false; }

  GameObject* gameObject() const { return owner_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Runs the sequence up to its first wait now; it stops when this component's object is
  // destroyed or deactivated, or when StopAllCoroutines is called.
  void StartCoroutine(Coroutine routine);
  void StopAllCoroutines();

  // A weak handle: null once the component is gone.
  std::weak_ptr<Component> weak() const { return self_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  std::weak_ptr<Component> self_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable seen without a matching OnDisable
  bool destroyed_ = false;
  size_t frameSlot_ = 0;
};

// Gives a component its copy for template spawning.
template <class Derived>
class ComponentT : public Component {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// A component that only holds data: no Start, Update or LateUpdate, no pause or quit hooks.
template <class Derived>
class DataComponentT : public ComponentT<Derived> {
 public:
  bool hasFrameHooks() const override { return false; }
};

// A handle to a component that reads null once it is destroyed.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* c) { reset(c); }  // NOLINT: implicit on purpose, like assigning a reference
  void reset(T* c) {
    ptr_ = c;
    weak_ = c ? static_cast<const Component*>(c)->weak() : std::weak_ptr<Component>{};
  }
  T* get() const { return (ptr_ && !weak_.expired() && !ptr_->destroyed()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Component> weak_;
};

}  // namespace engine
