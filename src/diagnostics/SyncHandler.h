// One queued call: the callable with its subscribers as they were when posted, its argument
// and its priority (smaller runs earlier).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "diagnostics/SyncEvent.h"

class SyncBaseHandler {
 public:
  virtual ~SyncBaseHandler() = default;
  virtual const SyncEventArgs& args() const = 0;
  virtual const SyncEventHandler<SyncEventArgs>& handler() const = 0;
};

class SyncHandler : public SyncBaseHandler {
 public:
  SyncHandler(SyncEventHandler<SyncEventArgs> handler, SyncEventArgs args, int32_t priority)
      : _handler(std::move(handler)), name(_handler.lastName()), _args(std::move(args)), _priority(priority) {}

  const SyncEventArgs& args() const override { return _args; }
  const SyncEventHandler<SyncEventArgs>& handler() const override { return _handler; }
  // Calls the callable with (sender, args).
  void exe(void* sender) { _handler.Invoke(sender, _args); }

  SyncEventHandler<SyncEventArgs> _handler;
  std::string name;
  std::atomic<bool> completed{false};
  SyncEventArgs _args;
  int32_t _priority;
};

using SyncHandlerPtr = std::shared_ptr<SyncHandler>;
