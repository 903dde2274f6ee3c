// The three ways the game reaches its single instances:
//  - SingletonManager<T>: a scene singleton, found in the loaded scene, never created;
//  - PersistentGlobalObject<T>: a manager spawned once from its template under "GameManagers";
//  - SingletonDynamicManager<T>: a queue-owning manager spawned under "SingletonManager".
// T names its template with `static constexpr std::string_view kTypeName`.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "diagnostics/GameLog.h"
#include "diagnostics/QueueOwner.h"
#include "platform/Resources.h"
#include "platform/World.h"

template <class T>
class SingletonManager {
 public:
  // The cached instance, or the first active T of the loaded scene (which may be none).
  static T* Instance() {
    if (T* t = cache_.get()) return t;
    T* found = engine::World::Current().FindObjectOfType<T>();
    cache_.reset(found);
    return found;
  }

 private:
  static inline engine::Weak<T> cache_;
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
    if (T* t = instance_.get()) return t;
    engine::GameObject* tmpl = singleton_detail::TemplateOf<T>(
        [](const std::string& name) { return "Prefab for game manager " + name + " is not found"; });
    if (!tmpl) return nullptr;
    engine::GameObject* holder = singleton_detail::FindOrCreateSurvivor("GameManagers");
    engine::GameObject* copy = engine::World::Current().Instantiate(tmpl, holder);
    T* t = copy ? copy->GetComponent<T>() : nullptr;
    instance_.reset(t);
    return t;
  }

 private:
  static inline engine::Weak<T> instance_;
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

  // Type name to instance, for every dynamic singleton made.
  static inline std::map<std::string, SingletonDynamicBase*> _singletonList;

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

  // The cached instance or none; never creates.
  static T* Singleton() { return instance_.get(); }

  static T* SingletonAndCreate() {
    if (T* t = instance_.get()) return t;
    engine::GameObject* tmpl = singleton_detail::TemplateOf<T>(
        [](const std::string& name) { return "[SingletonDynamicManager] Error : Prefab (" + name + ") not found."; });
    if (!tmpl) return nullptr;
    const std::string name(T::kTypeName);
    // Spawn inactive so the copy's start-up runs only after it is registered.
    tmpl->SetActive(false);
    engine::GameObject* holder = FindAndCreateManager("SingletonManager");
    engine::GameObject* copy = engine::World::Current().Instantiate(tmpl, holder);
    T* t = copy->GetComponent<T>();
    _singletonList[name] = t;
    instance_.reset(t);
    t->Initialize();
    tmpl->SetActive(true);
    copy->SetActive(true);
    return t;
  }

 private:
  static inline engine::Weak<T> instance_;
};
