/*
 * Names the 2D physics components and their serialised members in the type registry.
 * RegisterPhysics2DTypes is the entry point and registers Collider2D before the box and circle,
 * which inherit its isTrigger and offset.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace rb {

void Collider2D::Register(TypeRegistry& r) {
  r.Register<Collider2D>("Collider2D")
      .Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset);
}

void BoxCollider2D::Register(TypeRegistry& r) {
  r.Register<BoxCollider2D>("BoxCollider2D")
      .Inherit<Collider2D>()
      .Field("size", &BoxCollider2D::size);
}

void CircleCollider2D::Register(TypeRegistry& r) {
  r.Register<CircleCollider2D>("CircleCollider2D")
      .Inherit<Collider2D>()
      .Field("radius", &CircleCollider2D::radius);
}

// Both velocities are registered through their setters because these raise the flags PlaceBodies
// checks. A value put straight into the member would never reach the body, and the next WriteBack
// would overwrite it.
void Rigidbody2D::Register(TypeRegistry& r) {
  r.Register<Rigidbody2D>("Rigidbody2D")
      .Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Property("isKinematic", &Rigidbody2D::isKinematic, &Rigidbody2D::SetKinematic)
      .Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity)
      .Property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity);
}

void RegisterPhysics2DTypes(TypeRegistry& r) {
  Collider2D::Register(r);
  BoxCollider2D::Register(r);
  CircleCollider2D::Register(r);
  Rigidbody2D::Register(r);
}

}  // namespace rb
