// The one object of a kind that the running game owns (its profile, its run state, its tables …),
// for code that has no path to the owner. The owner binds each for its own lifetime; one game runs
// at a time, as one engine does, so a test that makes a fresh game gets fresh objects. Reaching for
// one that is not bound is a programmer's mistake: it stops the program with a message.
#pragma once

namespace bound_detail {
[[noreturn]] void Missing(const char* what);
}

template <class T>
class Bound {
 public:
  static T& Get() {
    if (!current_) bound_detail::Missing(T::kBoundName);
    return *current_;
  }
  static T* TryGet() { return current_; }
  static bool IsBound() { return current_ != nullptr; }

  // Binds an object for the life of the binding. A newer binding takes over; the end of one
  // that no longer holds changes nothing.
  class Binding {
   public:
    explicit Binding(T& t) : bound_(&t) { current_ = &t; }
    ~Binding() {
      if (current_ == bound_) current_ = nullptr;
    }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    T* bound_;
  };

 private:
  // The owner's object while it is bound.
  static inline T* current_ = nullptr;
};
