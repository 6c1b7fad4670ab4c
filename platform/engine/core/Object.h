#pragma once
#include <cstdint>
#include <memory>

namespace rb {

class Object;

/// Shared by an object and every weak reference to it; emptied when the object dies.
struct Liveness {
  Object* object;
};

/// Base of everything that lives in the world and can be destroyed: game objects and components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// A number unique to this object for the whole run.
  std::uint64_t InstanceId() const { return id_; }
  /// The token weak references hold.
  const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

 private:
  std::shared_ptr<Liveness> liveness_;
  std::uint64_t id_;
};

}  // namespace rb
