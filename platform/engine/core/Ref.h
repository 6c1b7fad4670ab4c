#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace rb {

/// A weak handle to a game object or component: reads as empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : liveness_(object ? object->liveness() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The object, or nullptr when it is gone or was never set.
  T* get() const {
    Object* o = liveness_ ? liveness_->object : nullptr;
    return o ? static_cast<T*>(o) : nullptr;
  }
  /// The object; asserts that it is still alive (use get() or bool to test first).
  T* operator->() const { return Live(); }
  T& operator*() const { return *Live(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  /// Forgets the object.
  void reset() { liveness_.reset(); }

 private:
  T* Live() const {
    T* object = get();
    RB_ASSERT(object, "dereferenced a Ref whose object is destroyed or was never set");
    return object;
  }

  std::shared_ptr<Liveness> liveness_;
};

}  // namespace rb
