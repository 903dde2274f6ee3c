// A component that owns a main-thread call queue and drains it one step a frame.
#pragma once
#include <memory>

#include "diagnostics/MainThreadQueue.h"
#include "platform/Component.h"

class QueueOwner : public engine::Component {
 public:
  QueueOwner() = default;
  QueueOwner(const QueueOwner& o) : Component(o) {}

  // The queue is made when the component is created; its owner is the creating thread.
  void Awake() override { callQueue = std::make_shared<MainThreadQueue>(); }
  // A derived component with its own first-frame step replaces this, keeping the creator as owner.
  void Start() override {
    if (callQueue) callQueue->onStart();
  }
  void Update() override {
    if (callQueue) callQueue->onUpdate();
  }

  std::shared_ptr<MainThreadQueue> callQueue;
};
