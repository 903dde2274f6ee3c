// The main-thread call queue: any thread posts, the owner thread runs one step a frame.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "diagnostics/SyncHandler.h"

class SyncHandlerManager {
 public:
  SyncHandlerManager();

  // Posts a call from any thread; on the owner thread one drain step runs at once.
  bool SyncCallHandler(const SyncHandlerPtr& handler);
  // Inserts by priority (see the walk in the .cpp); always true.
  bool AddCallHandler(const SyncHandlerPtr& handler);
  // One drain step: run the head call, or remove a head that has already run.
  void CallHandlerList();
  // Runs one call if it has not run yet.
  bool CallHandler(int index, void* sender, const SyncHandlerPtr& handler);
  // Blocks until the call has run or ms milliseconds have passed.
  static void SyncCallWait(const SyncHandlerPtr& handler, int ms);
  void onStart();
  void onUpdate() { CallHandlerList(); }

  int32_t _threadId;
  int32_t _handlerCount = 0;
  std::vector<SyncHandlerPtr> _handlerList;
  // Queued calls, head first (tests and the state dump).
  std::vector<SyncHandlerPtr> Snapshot();

 private:
  std::mutex _lock;  // guards _handlerList and _handlerCount
};
