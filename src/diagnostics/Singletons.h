// The three ways the game reaches its single instances, all remembered by the game's
// SingletonRegistry rather than by the classes:
//  - SceneSingleton<T>: a scene singleton, found in the loaded scene, never created;
//  - PersistentGlobalObject<T>: a manager spawned once from its template under "GameManagers";
//  - SingletonDynamicManager<T>: a queue-owning manager spawned under "SingletonManager".
// T names its template with `static constexpr std::string_view kTypeName`.
#pragma once
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "common/Bound.h"
#include "diagnostics/GameLog.h"
#include "diagnostics/QueueOwner.h"
#include "platform/Resources.h"
#include "platform/World.h"

// Where each single instance of the running game is, by its class. The game owns it, so a
// fresh game finds every one afresh; it only remembers, it owns none of them.
class SingletonRegistry {
 public:
  static constexpr const char* kBoundName = "SingletonRegistry";
  static SingletonRegistry& Current() { return Bound<SingletonRegistry>::Get(); }

  // The remembered instance of T, or null when none is or it is gone.
  template <class T>
  T* Get() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void Set(T* t) {
    byType_[std::type_index(typeid(T))].reset(t);
  }

 private:
  std::unordered_map<std::type_index, engine::Weak<engine::Component>> byType_;
};

template <class T>
class SceneSingleton {
 public:
  // The remembered instance, or the first active T of the loaded scene (which may be none).
  static T* Instance() {
    SingletonRegistry& registry = SingletonRegistry::Current();
    if (T* t = registry.Get<T>()) return t;
    T* found = engine::World::Current().FindObjectOfType<T>();
    registry.Set(found);
    return found;
  }
};

namespace singleton_detail {
// The named scene object, made (and kept across scene loads) when missing.
engine::GameObject* FindOrCreateSurvivor(const std::string& name);

// The template named T::kTypeName when there is one with a T on it; else logs the error that
// `missing` words for that name and gives null.
template <class T, class Message>
engine::GameObject* TemplateOf(Message missing) {
  const std::string name(T::kTypeName);
  engine::GameObject* tmpl = engine::Resources::LoadTemplate(name);
  if (tmpl && tmpl->GetComponent<T>()) return tmpl;
  GameLog::Error(missing(name));
  return nullptr;
}
}  // namespace singleton_detail

template <class T>
class PersistentGlobalObject {
 public:
  static T* GetInstance() {
    SingletonRegistry& registry = SingletonRegistry::Current();
    if (T* t = registry.Get<T>()) return t;
    engine::GameObject* tmpl = singleton_detail::TemplateOf<T>(
        [](const std::string& name) { return "Prefab for game manager " + name + " is not found"; });
    if (!tmpl) return nullptr;
    engine::GameObject* holder = singleton_detail::FindOrCreateSurvivor("GameManagers");
    engine::GameObject* copy = engine::World::Current().Instantiate(tmpl, holder);
    T* t = copy ? copy->GetComponent<T>() : nullptr;
    registry.Set(t);
    return t;
  }
};

// The base of dynamic singletons: owns a call queue and runs OnInitialize once when created.
class SingletonDynamicBase : public QueueOwner {
 public:
  SingletonDynamicBase() = default;
  SingletonDynamicBase(const SingletonDynamicBase& o) : QueueOwner(o) {}

  bool isInitialized() const { return _initialized; }
  // Clears the flag so the next creation initialises again.
  bool Initialize() {
    _initialized = false;
    return true;
  }
  virtual bool OnInitialize() { return true; }
  void Awake() override {
    QueueOwner::Awake();
    if (!_initialized) OnInitialize();
    _initialized = true;
  }
  // The named scene object, or a new one of that name that survives scene loads.
  static engine::GameObject* FindAndCreateManager(const std::string& name) {
    return singleton_detail::FindOrCreateSurvivor(name);
  }

 protected:
  bool _initialized = false;
};

template <class T>
class SingletonDynamicManager : public SingletonDynamicBase {
 public:
  SingletonDynamicManager() = default;
  SingletonDynamicManager(const SingletonDynamicManager& o) : SingletonDynamicBase(o) {}

  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }

  // The remembered instance or none; never creates.
  static T* Singleton() { return SingletonRegistry::Current().Get<T>(); }

  static T* SingletonAndCreate() {
    SingletonRegistry& registry = SingletonRegistry::Current();
    if (T* t = registry.Get<T>()) return t;
    engine::GameObject* tmpl = singleton_detail::TemplateOf<T>(
        [](const std::string& name) { return "[SingletonDynamicManager] Error : Prefab (" + name + ") not found."; });
    if (!tmpl) return nullptr;
    // Spawn inactive so the copy's start-up runs only after it is registered.
    tmpl->SetActive(false);
    engine::GameObject* holder = FindAndCreateManager("SingletonManager");
    engine::GameObject* copy = engine::World::Current().Instantiate(tmpl, holder);
    T* t = copy->GetComponent<T>();
    registry.Set(t);
    t->Initialize();
    tmpl->SetActive(true);
    copy->SetActive(true);
    return t;
  }
};
