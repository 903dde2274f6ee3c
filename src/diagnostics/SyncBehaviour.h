// A component that owns a main-thread call queue and drains it one step a frame.
#pragma once
#include <memory>

#include "diagnostics/SyncHandlerManager.h"
#include "platform/Component.h"

class SyncBehaviour : public engine::Component {
 public:
  SyncBehaviour() = default;
  SyncBehaviour(const SyncBehaviour& o) : Component(o) {}

  // The queue is made when the component is created; its owner is the creating thread.
  void Awake() override { _syncHandlerManager = std::make_shared<SyncHandlerManager>(); }
  // A derived component with its own first-frame step replaces this, keeping the creator as owner.
  void Start() override {
    if (_syncHandlerManager) _syncHandlerManager->onStart();
  }
  void Update() override {
    if (_syncHandlerManager) _syncHandlerManager->onUpdate();
  }

  std::shared_ptr<SyncHandlerManager> _syncHandlerManager;
};
