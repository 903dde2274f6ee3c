// One queued call: the callable with its subscribers as they were when posted, its argument
// and its priority (smaller runs earlier).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "diagnostics/Event.h"

class QueuedCall {
 public:
  QueuedCall(Event<EventArgs> event, EventArgs args, int32_t priority)
      : _event(std::move(event)), name(_event.lastName()), _args(std::move(args)), _priority(priority) {}

  // Calls the callable with (sender, args).
  void Call(void* sender) { _event.Invoke(sender, _args); }

  Event<EventArgs> _event;
  std::string name;
  std::atomic<bool> completed{false};
  EventArgs _args;
  int32_t _priority;
};

using QueuedCallPtr = std::shared_ptr<QueuedCall>;
