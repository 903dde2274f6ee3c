// The main-thread call queue: any thread posts, the owner thread runs one step a frame.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "diagnostics/QueuedCall.h"

class MainThreadQueue {
 public:
  MainThreadQueue();

  // Posts a call from any thread; on the owner thread one drain step runs at once.
  bool Post(const QueuedCallPtr& handler);
  // Inserts by priority (see the walk in the .cpp); always true.
  bool Insert(const QueuedCallPtr& handler);
  // One drain step: run the head call, or remove a head that has already run.
  void RunStep();
  // Runs one call if it has not run yet.
  bool Run(int index, void* sender, const QueuedCallPtr& handler);
  // Blocks until the call has run or ms milliseconds have passed.
  static void WaitUntilRun(const QueuedCallPtr& handler, int ms);
  void onStart();
  void onUpdate() { RunStep(); }

  int32_t _threadId;
  int32_t _callCount = 0;
  std::vector<QueuedCallPtr> _calls;
  // Queued calls, head first (tests and the state dump).
  std::vector<QueuedCallPtr> Snapshot();

 private:
  std::mutex _lock;  // guards _calls and _callCount
};
