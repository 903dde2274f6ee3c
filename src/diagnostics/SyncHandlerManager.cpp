/*
 * Queues calls from any thread in priority order and runs them one at a time. SyncCallHandler
 * posts a call and, on the owning thread, also takes one queue step; CallHandlerList is that step.
 * The completed flag links the parts: CallHandler sets it, a later step uses it to remove the
 * entry, and SyncCallWait polls it. The lock covers the list but is not held while a call runs.
 */
#include "diagnostics/SyncHandlerManager.h"

#include <chrono>
#include <exception>
#include <thread>
#include <typeinfo>

#include "platform/Log.h"
#include "platform/ThreadId.h"

SyncHandlerManager::SyncHandlerManager() : _threadId(engine::CurrentThreadId()) {}

void SyncHandlerManager::onStart() { _threadId = engine::CurrentThreadId(); }

bool SyncHandlerManager::SyncCallHandler(const SyncHandlerPtr& handler) {
  if (!handler) return false;
  engine::Log::Info("[Thread Sync Call] : main thread " + std::to_string(_threadId) + ", current " +
                    std::to_string(engine::CurrentThreadId()));
  AddCallHandler(handler);
  // This step works on the front of the queue, which need not be the handler just posted.
  if (engine::CurrentThreadId() == _threadId) CallHandlerList();
  return true;
}

bool SyncHandlerManager::AddCallHandler(const SyncHandlerPtr& handler) {
  engine::Log::Info("[Thread Sync Call] : add handler : " + handler->name);
  std::lock_guard lock(_lock);
  // Walk to the first entry of greater priority; the call lands before the last entry passed
  // (so [0, 3] + 2 gives [2, 0, 3]), or at the end when none is greater.
  int j = 0;
  bool stopped = false;
  for (; j < int(_handlerList.size()); ++j) {
    const SyncHandlerPtr& e = _handlerList[size_t(j)];
    if (!e) continue;
    if (e->_priority > handler->_priority) {
      stopped = true;
      break;
    }
  }
  if (!stopped) {
    _handlerList.push_back(handler);
  } else {
    // The index falls to -1 when the very first entry has greater priority, so it is clamped: [5]
    // + 2 gives [2, 5].
    int i = j - 1;
    _handlerList.insert(_handlerList.begin() + (i < 0 ? 0 : i), handler);
  }
  for (size_t k = 0; k < _handlerList.size(); ++k) {
    const SyncHandlerPtr& e = _handlerList[k];
    if (!e) continue;
    engine::Log::Info("[Thread Sync Queue] :(" + std::to_string(k) + ") call: " + e->name +
                      ", priority : " + std::to_string(e->_priority));
  }
  ++_handlerCount;
  return true;
}

void SyncHandlerManager::CallHandlerList() {
  SyncHandlerPtr head;
  {
    std::lock_guard lock(_lock);
    if (_handlerList.empty()) return;
    // The shared pointer is copied so the lock can be released before the call; a subscriber that
    // posts another call would otherwise block on the same lock.
    head = _handlerList.front();
  }
  // A step either runs the head or removes it. The first step runs it and leaves it queued as
  // completed; when a later step finds it at the front, CallHandler gives false and the entry is
  // erased.
  if (CallHandler(0, this, head)) return;
  std::lock_guard lock(_lock);
  // The head is searched for by pointer because another thread may have inserted ahead of it while
  // the lock was free.
  for (auto it = _handlerList.begin(); it != _handlerList.end(); ++it)
    if (*it == head) {
      _handlerList.erase(it);
      --_handlerCount;
      break;
    }
}

bool SyncHandlerManager::CallHandler(int index, void* sender, const SyncHandlerPtr& handler) {
  if (!handler || handler->completed) return false;
  engine::Log::Info("[Thread Sync Call] :(" + std::to_string(index) + ") call: " + handler->name +
                    ", priority : " + std::to_string(handler->_priority));
  try {
    handler->exe(sender);
  } catch (const std::exception& e) {
    engine::Log::Info("[Thread Sync Call] :(" + std::to_string(index) + ") call: " + handler->name +
                      " Exception, message : " + e.what());
    engine::Log::Info(std::string("  at ") + handler->name + " (" + typeid(e).name() + ")");
  } catch (...) {
    engine::Log::Info("[Thread Sync Call] :(" + std::to_string(index) + ") call: " + handler->name +
                      " Exception, message : unknown exception");
    engine::Log::Info("  at " + handler->name);
  }
  // Set after an exception too, so a failing call is not repeated and its waiter is released.
  handler->completed = true;
  return true;
}

// Blocks the calling thread and gives no sign whether the call completed or time ran out. The 50
// ms polling makes the limit coarse: with ms = 120 it gives up at about 150 ms.
void SyncHandlerManager::SyncCallWait(const SyncHandlerPtr& handler, int ms) {
  auto start = std::chrono::steady_clock::now();
  while (true) {
    if (!handler || handler->completed) return;
    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(ms)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The list is a copy, but the handlers in it are shared, so their completed flags can still
// change.
std::vector<SyncHandlerPtr> SyncHandlerManager::Snapshot() {
  std::lock_guard lock(_lock);
  return _handlerList;
}
