/*
 * Runs delayed jobs on a worker thread, but starts them only inside a window that Pump opens, and
 * times them by a clock that Pump advances. Post queues a job with its due time; Pump then waits
 * for the due jobs or, when async, leaves the window open and returns. One mutex guards the queue,
 * clock and flags and is released while a job runs. Without thread support, Pump runs the due jobs
 * itself.
 */
#include "platform/services/PumpedWorker.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/Log.h"
#include "platform/ThreadId.h"
#include "platform/Threads.h"

namespace engine::services {

void PumpedWorker::Post(double delaySeconds, std::function<void()> fn) {
  std::lock_guard lock(m_);
  // Jobs posted while Stop is joining are dropped, so no second thread starts meanwhile.
  if (stopping_) return;
  if (kHasThreads && !thread_.joinable()) thread_ = std::thread([this] { run(); });
  jobs_.push_back({now_ + std::max(0.0, delaySeconds), seq_++, std::move(fn)});
  if (window_) cv_.notify_all();
}

bool PumpedWorker::Pump(std::optional<double> now, int timeoutMs, bool async) {
  std::unique_lock lock(m_);
  // The clock only moves forward: a frame clock that starts again neither rewinds nor strands jobs.
  if (now) {
    // The first reading only sets the baseline. Readings of 10, 12, 3 and 4 add 0, 2, 0 and 1, so
    // the clock stands at 3.
    if (last_ && *now > *last_) now_ += *now - *last_;
    last_ = *now;
  }
  if (!kHasThreads) {
    runDueHere(lock);
    return true;
  }
  if (!thread_.joinable()) return jobs_.empty() || due() < 0;
  // A job still running from an earlier pump counts as work, so a waiting pump waits for it too.
  const bool work = running_ || due() >= 0;
  if (async) {
    window_ = true;
    if (work) cv_.notify_all();
    return true;
  }
  if (!work) {
    window_ = false;
    return true;
  }
  window_ = true;
  cv_.notify_all();
  const bool idle = idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !running_ && due() < 0; });
  // After a timeout the running job goes on, but the worker starts no other until the window opens
  // again.
  window_ = false;
  if (!idle) Log::Warning(tag_ + " a job is still running after " + std::to_string(timeoutMs) + " ms");
  return idle;
}

double PumpedWorker::Now() {
  std::lock_guard lock(m_);
  return now_;
}

int PumpedWorker::ThreadId() {
  std::lock_guard lock(m_);
  return threadId_;
}

void PumpedWorker::Stop() {
  std::thread t;
  {
    std::lock_guard lock(m_);
    stopping_ = true;
    cv_.notify_all();
    t = std::move(thread_);
  }
  // Joined without the lock, which the worker needs to finish its job and see `stopping_`.
  if (t.joinable()) t.join();
  std::lock_guard lock(m_);
  jobs_.clear();
  now_ = 0.0;
  last_.reset();
  threadId_ = 0;
  stopping_ = false;
}

// Index of the earliest due job, or -1 when none is due; equal times go in posting order. The
// caller must hold the lock.
int PumpedWorker::due() const {
  int best = -1;
  for (size_t i = 0; i < jobs_.size(); ++i) {
    if (jobs_[i].at > now_) continue;
    const Job& b = best < 0 ? jobs_[i] : jobs_[size_t(best)];
    if (best < 0 || jobs_[i].at < b.at || (jobs_[i].at == b.at && jobs_[i].seq < b.seq)) best = int(i);
  }
  return best;
}

void PumpedWorker::runDueHere(std::unique_lock<std::mutex>& lock) {
  threadId_ = CurrentThreadId();
  for (int i = due(); i >= 0 && !stopping_; i = due()) {
    Job job = std::move(jobs_[size_t(i)]);
    // Taken out before the lock is released, as a job may post others and shift the indices.
    jobs_.erase(jobs_.begin() + i);
    lock.unlock();
    runJob(job);
    lock.lock();
  }
}

void PumpedWorker::runJob(Job& job) {
  // An exception leaving the thread's function would end the program, so it is logged here and the
  // next job can run.
  try {
    job.fn();
  } catch (const std::exception& e) {
    Log::Error(tag_ + " a job threw: " + e.what());
  } catch (...) {
    Log::Error(tag_ + " a job threw");
  }
}

void PumpedWorker::run() {
  std::unique_lock lock(m_);
  threadId_ = CurrentThreadId();
  while (true) {
    cv_.wait(lock, [&] { return stopping_ || (window_ && due() >= 0); });
    if (stopping_) break;
    const int i = due();
    Job job = std::move(jobs_[size_t(i)]);
    jobs_.erase(jobs_.begin() + i);
    running_ = true;
    lock.unlock();
    runJob(job);
    lock.lock();
    running_ = false;
    idle_.notify_all();
  }
  running_ = false;
  idle_.notify_all();
}

}  // namespace engine::services
