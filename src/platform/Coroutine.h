// Timed sequences as C++20 coroutines: a component starts one, it waits in game time,
// real time or a frame, and it stops with its owner (destroyed or deactivated).
#pragma once
#include <exception>
#include <memory>
#include <utility>

#include "platform/StdCompat.h"

namespace engine {

class Component;

// co_await WaitForSeconds{s}: resume once s seconds of game (scaled) time have passed.
struct WaitForSeconds {
  float seconds;
};
// co_await WaitForSecondsRealtime{s}: resume once s seconds of unscaled time have passed.
struct WaitForSecondsRealtime {
  float seconds;
};
// co_await NextFrame{}: resume on the next frame.
struct NextFrame {};

class Coroutine {
 public:
  enum class WaitKind { None, Frame, GameTime, RealTime, Child };
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;  // game or real time, by wait kind
    long long resumeFrame = 0;
    std::shared_ptr<bool> childDone;  // set when waiting on a nested sequence
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    std::exception_ptr error;
    Component* owner = nullptr;  // the component that runs it

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      *done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    // co_await another sequence: it runs as a child of the same owner; this one waits for its end.
    std::suspend_always await_transform(Coroutine child);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return bool(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace engine
