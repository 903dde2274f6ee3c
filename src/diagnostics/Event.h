// Payload and callable type of the calls that cross from SDK threads to the main thread.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class EventArgs {
 public:
  EventArgs() = default;
  // ErrorFlag is true exactly when an error text is given.
  EventArgs(std::optional<std::string> error, std::any data)
      : Data(std::move(data)), ErrorFlag(error.has_value()), ErrorMessage(std::move(error)) {}

  std::any Data;  // payload, or empty
  bool ErrorFlag = false;
  std::optional<std::string> ErrorMessage;  // the error text, or none
};

// A multicast callable (sender, args). Subscribers are called in the order added; the list is
// replaced whole by compare-and-swap, so any thread may subscribe while another calls.
template <class TEventArgs>
class Event {
 public:
  using Fn = std::function<void(void* sender, const TEventArgs& args)>;
  struct Subscriber {
    std::string name;             // the subscriber method's name, for logs
    const void* owner = nullptr;  // who subscribed, so it can unsubscribe
    Fn fn;
  };
  using List = std::vector<Subscriber>;

  Event() = default;
  Event(const Event& o) : list_(o.list_.load()) {}
  Event& operator=(const Event& o) {
    list_.store(o.list_.load());
    return *this;
  }
  Event(std::string name, Fn fn, const void* owner = nullptr) { Add(std::move(name), std::move(fn), owner); }

  void Add(std::string name, Fn fn, const void* owner = nullptr) {
    auto cur = list_.load();
    std::shared_ptr<const List> next;
    do {
      auto grown = std::make_shared<List>(cur ? *cur : List{});
      grown->push_back({name, owner, fn});
      next = std::move(grown);
    } while (!list_.compare_exchange_weak(cur, next));
  }
  // Removes the last subscriber with this name and owner.
  void Remove(const std::string& name, const void* owner = nullptr) {
    auto cur = list_.load();
    std::shared_ptr<const List> next;
    do {
      if (!cur) return;
      auto shrunk = std::make_shared<List>(*cur);
      bool found = false;
      for (auto it = shrunk->rbegin(); it != shrunk->rend(); ++it)
        if (it->name == name && it->owner == owner) {
          shrunk->erase(std::next(it).base());
          found = true;
          break;
        }
      if (!found) return;
      next = shrunk->empty() ? nullptr : std::shared_ptr<const List>(std::move(shrunk));
    } while (!list_.compare_exchange_weak(cur, next));
  }
  // Removes every subscriber of an owner.
  void RemoveOwner(const void* owner) {
    auto cur = list_.load();
    std::shared_ptr<const List> next;
    do {
      if (!cur) return;
      auto kept = std::make_shared<List>();
      for (auto& s : *cur)
        if (s.owner != owner) kept->push_back(s);
      if (kept->size() == cur->size()) return;
      next = kept->empty() ? nullptr : std::shared_ptr<const List>(std::move(kept));
    } while (!list_.compare_exchange_weak(cur, next));
  }

  bool empty() const { return !list_.load(); }
  size_t count() const {
    auto l = list_.load();
    return l ? l->size() : 0;
  }
  // The last subscriber's name ("" when none).
  std::string lastName() const {
    auto l = list_.load();
    return l && !l->empty() ? l->back().name : std::string();
  }
  void Invoke(void* sender, const TEventArgs& args) const {
    auto l = list_.load();
    if (!l) return;
    for (auto& s : *l)
      if (s.fn) s.fn(sender, args);
  }
  void operator()(void* sender, const TEventArgs& args) const { Invoke(sender, args); }

 private:
  // The list pointer with load and compare-and-swap; a tiny lock keeps each step whole
  // (the standard library's atomic shared_ptr is opaque to the thread checker).
  class Slot {
   public:
    Slot() = default;
    explicit Slot(std::shared_ptr<const List> p) : p_(std::move(p)) {}
    std::shared_ptr<const List> load() const {
      std::lock_guard lock(m_);
      return p_;
    }
    void store(std::shared_ptr<const List> p) {
      std::lock_guard lock(m_);
      p_ = std::move(p);
    }
    bool compare_exchange_weak(std::shared_ptr<const List>& expected, std::shared_ptr<const List> desired) {
      std::lock_guard lock(m_);
      if (p_ != expected) {
        expected = p_;
        return false;
      }
      p_ = std::move(desired);
      return true;
    }

   private:
    mutable std::mutex m_;
    std::shared_ptr<const List> p_;
  };
  Slot list_;
};
