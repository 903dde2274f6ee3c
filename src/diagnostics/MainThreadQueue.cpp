/*
 * Holds calls in priority order until the owner thread steps through them. A call leaves in two
 * steps: one runs it and marks it completed, and a later one finds the mark and removes it. The
 * lock covers work on the list but not the running call, so other threads can post meanwhile.
 */
#include "diagnostics/MainThreadQueue.h"

#include <chrono>
#include <exception>
#include <thread>
#include <typeinfo>

#include "diagnostics/GameLog.h"
#include "platform/ThreadId.h"

MainThreadQueue::MainThreadQueue() : _threadId(engine::CurrentThreadId()) {}

// Makes the calling thread the owner in place of the one that constructed the queue.
void MainThreadQueue::onStart() { _threadId = engine::CurrentThreadId(); }

bool MainThreadQueue::Post(const QueuedCallPtr& handler) {
  if (!handler) return false;
  GameLog::Info("[Thread Sync Call] : main thread " + std::to_string(_threadId) + ", current " +
                    std::to_string(engine::CurrentThreadId()),
                GameLog::OffScreen);
  Insert(handler);
  // The step serves the head, which need not be the call just posted: if the head has already run,
  // this step only removes it and the new call waits.
  if (engine::CurrentThreadId() == _threadId) RunStep();
  return true;
}

bool MainThreadQueue::Insert(const QueuedCallPtr& handler) {
  GameLog::Info("[Thread Sync Call] : add handler : " + handler->name, GameLog::OffScreen);
  std::lock_guard lock(_lock);
  // Walk to the first entry of greater priority; the call lands before the last entry passed
  // (so [0, 3] + 2 gives [2, 0, 3]), or at the end when none is greater.
  int j = 0;
  bool stopped = false;
  for (; j < int(_calls.size()); ++j) {
    const QueuedCallPtr& e = _calls[size_t(j)];
    if (!e) continue;
    if (e->_priority > handler->_priority) {
      stopped = true;
      break;
    }
  }
  // Among calls of equal priority nothing stops the walk, so they queue in the order posted.
  if (!stopped) {
    _calls.push_back(handler);
  } else {
    int i = j - 1;
    // If the very first entry is greater, i is -1 and is raised to 0: [5] + 2 gives [2, 5].
    _calls.insert(_calls.begin() + (i < 0 ? 0 : i), handler);
  }
  for (size_t k = 0; k < _calls.size(); ++k) {
    const QueuedCallPtr& e = _calls[k];
    if (!e) continue;
    GameLog::Info("[Thread Sync Queue] :(" + std::to_string(k) + ") call: " + e->name +
                      ", priority : " + std::to_string(e->_priority),
                  GameLog::OffScreen);
  }
  ++_callCount;
  return true;
}

void MainThreadQueue::RunStep() {
  QueuedCallPtr head;
  {
    std::lock_guard lock(_lock);
    if (_calls.empty()) return;
    head = _calls.front();
  }
  // True means the call ran just now; it stays queued until a later step gets false for it.
  if (Run(0, this, head)) return;
  std::lock_guard lock(_lock);
  // The head is searched for again because another thread may have inserted a call before it while
  // the lock was free.
  for (auto it = _calls.begin(); it != _calls.end(); ++it)
    if (*it == head) {
      _calls.erase(it);
      --_callCount;
      break;
    }
}

bool MainThreadQueue::Run(int index, void* sender, const QueuedCallPtr& handler) {
  if (!handler || handler->completed) return false;
  GameLog::Info("[Thread Sync Call] :(" + std::to_string(index) + ") call: " + handler->name +
                    ", priority : " + std::to_string(handler->_priority),
                GameLog::OffScreen);
  try {
    handler->Call(sender);
  } catch (const std::exception& e) {
    GameLog::Info("[Thread Sync Call] :(" + std::to_string(index) + ") call: " + handler->name +
                      " Exception, message : " + e.what(),
                  GameLog::OffScreen);
    GameLog::Info(std::string("  at ") + handler->name + " (" + typeid(e).name() + ")", GameLog::OffScreen);
  } catch (...) {
    GameLog::Info("[Thread Sync Call] :(" + std::to_string(index) + ") call: " + handler->name +
                      " Exception, message : unknown exception",
                  GameLog::OffScreen);
    GameLog::Info("  at " + handler->name, GameLog::OffScreen);
  }
  // Set after a failure too, so a throwing call is not run again and WaitUntilRun stops waiting
  // for it.
  handler->completed = true;
  return true;
}

// Polls every 50 ms, so a limit of 120 ends at about 150. The loop runs no queued call itself, so
// waiting on the owner thread for a call that has not run just uses up the time.
void MainThreadQueue::WaitUntilRun(const QueuedCallPtr& handler, int ms) {
  auto start = std::chrono::steady_clock::now();
  while (true) {
    if (!handler || handler->completed) return;
    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(ms)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::vector<QueuedCallPtr> MainThreadQueue::Snapshot() {
  // The copy is made under the lock, so the caller can walk it while others post.
  std::lock_guard lock(_lock);
  return _calls;
}
