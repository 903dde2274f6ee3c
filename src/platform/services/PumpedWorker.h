// A worker thread for a local service stand-in. Jobs run in deadline order on a clock the frame
// loop hands over, and only while the main thread waits in Pump: the work happens on another
// thread, yet each answer lands at a fixed point of a frame, so headless runs repeat exactly.
// An async pump (play on the real clock) lets the worker run jobs as they fall due without the
// frame waiting for them, until a pump that waits. A pump with nothing due touches only the lock.
// A build without threads runs the due jobs inside the pump, so answers land at the same points.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::services {

class PumpedWorker {
 public:
  // `tag` prefixes its log lines, e.g. "[SandboxStore]".
  explicit PumpedWorker(std::string tag) : tag_(std::move(tag)) {}
  ~PumpedWorker() { Stop(); }
  PumpedWorker(const PumpedWorker&) = delete;
  PumpedWorker& operator=(const PumpedWorker&) = delete;

  // Runs fn on the worker once its clock has moved delaySeconds past now; starts the thread.
  void Post(double delaySeconds, std::function<void()> fn);
  // Moves the clock by how far `now` moved since the last pump (when given) and lets the worker
  // run every job due by then, including jobs those post; waits for them unless `async`. True
  // when it went idle (always when async).
  bool Pump(std::optional<double> now, int timeoutMs, bool async = false);
  double Now();
  // The worker's thread number (CurrentThreadId on it), 0 before it started.
  int ThreadId();
  // Joins the thread and drops pending jobs; the clock starts again from 0.
  void Stop();

 private:
  struct Job {
    double at;
    uint64_t seq;
    std::function<void()> fn;
  };
  int due() const;  // index of the earliest job that is due, or -1
  void run();
  // Without threads: the due jobs, on the calling thread, in the same order the worker keeps.
  void runDueHere(std::unique_lock<std::mutex>& lock);
  void runJob(Job& job);

  std::string tag_;
  std::mutex m_;
  std::condition_variable cv_, idle_;
  std::vector<Job> jobs_;
  std::thread thread_;
  double now_ = 0.0;
  std::optional<double> last_;  // the frame clock at the last pump
  uint64_t seq_ = 0;
  int threadId_ = 0;
  bool running_ = false;
  bool window_ = false;  // the main thread waits in Pump
  bool stopping_ = false;
};

}  // namespace engine::services
