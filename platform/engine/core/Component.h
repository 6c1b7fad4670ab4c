#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace rb {

class GameObject;
class Transform;
struct TypeInfo;

/// Anything attached to a game object.
class Component : public Object {
 public:
  ~Component() override = default;

  /// The object this component is attached to.
  GameObject& gameObject() const { return *owner_; }
  /// The owner's transform.
  Transform& transform() const;
  /// The registered type of this component, or nullptr when its class is not registered.
  const TypeInfo* type() const { return type_; }

  /// First component of type C on the same object, or nullptr.
  template <class C>
  C* GetComponent() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool destroyQueued_ = false;
};

}  // namespace rb
