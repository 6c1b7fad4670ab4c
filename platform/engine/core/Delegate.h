#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace rb {

/// A multicast list of handlers. A handler bound to an object and a member function is removed by
/// binding the same pair again, so a subscriber can unsubscribe without keeping a token.
template <class... Args>
class Delegate {
 public:
  /// One handler: a callable plus the identity (target object, method) it was bound from.
  struct Handler {
    const void* target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::function<void(Args...)> call;
    std::uint64_t serial = 0;  // set when added; tells registrations apart during a call

    bool SameAs(const Handler& o) const { return target == o.target && method == o.method; }
  };

  /// A handler that calls `(object->*method)(args...)`.
  template <class T>
  static Handler Bind(T* object, void (T::*method)(Args...)) {
    static_assert(sizeof(method) <= 2 * sizeof(void*));
    Handler h;
    h.target = object;
    std::memcpy(h.method.data(), &method, sizeof(method));
    h.call = [object, method](Args... args) { (object->*method)(args...); };
    return h;
  }

  void Add(Handler handler) {
    handler.serial = ++nextSerial_;
    handlers_.push_back(std::move(handler));
  }
  /// Removes the last registration that matches `handler`; does nothing when there is none.
  void Remove(const Handler& handler) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->SameAs(handler)) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  template <class T>
  void Add(T* object, void (T::*method)(Args...)) {
    Add(Bind(object, method));
  }
  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    Remove(Bind(object, method));
  }

  /// Calls every handler in the order added. Handlers may add or remove handlers meanwhile:
  /// one added during the call waits for the next, one removed during the call is skipped.
  void Invoke(Args... args) const {
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
      bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                    [&](const Handler& live) { return live.serial == h.serial; });
      if (stillThere) h.call(args...);
    }
  }
  size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
  std::uint64_t nextSerial_ = 0;
};

}  // namespace rb
