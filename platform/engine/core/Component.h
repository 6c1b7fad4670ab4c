#pragma once
#include <string>
#include <type_traits>

#include "engine/core/ComponentTypes.h"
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

  /// True when this component is a C (its class is C or derives from it).
  template <class C>
  bool Is() const {
    static_assert(std::is_base_of_v<Component, C>, "components are looked up by component types");
    if constexpr (std::is_same_v<C, Component>) {
      return true;
    } else {
      return ComponentTypes::Is(*this, classId_, ComponentTypes::Query<C>());
    }
  }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  ComponentTypes::Id classId_ = 0;
  bool destroyQueued_ = false;
};

}  // namespace rb
