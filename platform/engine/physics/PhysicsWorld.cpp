/*
 * Runs the 3D simulation on a Bullet world and keeps it in step with the engine's transforms.
 * Colliders join through Add, which only queues them; FlushRebuilds makes their shapes and bodies
 * before a query or a step. A step pushes transforms, settings and forces in, adds joints whose
 * bodies are ready, simulates, writes poses and velocities back, then gathers and delivers
 * contacts. The pose last exchanged is kept in each PhysicsBody, and a transform that differs from
 * it counts as moved by code. Interpolated bodies are placed between steps in OnAnimate.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <stdexcept>

#include "engine/core/DebugLines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include "engine/physics/BulletConversions.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderDrawing.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"

namespace rb {

namespace {

// The running world, set by the constructor and cleared by the destructor.
PhysicsWorld* current = nullptr;

Vector3 AbsScale(const Vector3& s) { return glm::abs(s); }

/// The body's transform for an object pose.
btTransform BodyTransform(const PhysicsBody& b, const Vector3& position,
                          const Quaternion& rotation) {
  const Vector3 center = b.collider->center();
  if (b.upright) return btTransform(btQuaternion::getIdentity(), ToBt(position + center));
  // The centre is scaled, then turned: centre (0, 1, 0) at scale 2 on an object turned 90 degrees
  // about Z lies 2 units along -X. The scale here is the absolute one, so a mirrored object does
  // not mirror the offset. WriteBack undoes this same sum and must change with it.
  return btTransform(ToBt(rotation), ToBt(position + rotation * (center * b.scale)));
}

}  // namespace

/// Accepts a broadphase pair only when the two can touch: never two colliders of one object,
/// never two bodies of one self-collision group, never two bodies that do not move (a trigger and a
/// kinematic body excepted), never layers the matrix keeps apart.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsBody* a =
        PhysicsBody::Of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsBody* b =
        PhysicsBody::Of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b || &a->collider->gameObject() == &b->collider->gameObject()) return false;
    const RigidBody* ra = a->rigidbody.get();
    const RigidBody* rb = b->rigidbody.get();
    if (ra && rb && ra->selfCollisionGroup != 0 &&
        ra->selfCollisionGroup == rb->selfCollisionGroup) {
      return false;
    }
    using Kind = PhysicsBody::Kind;
    // Two bodies that are not simulated have nothing to push, so such a pair matters only for
    // trigger events, and only if one of them can move: a kinematic body entering a static trigger
    // passes, two static triggers do not.
    if (a->kind != Kind::Dynamic && b->kind != Kind::Dynamic) {
      const bool moving = a->kind == Kind::Kinematic || b->kind == Kind::Kinematic;
      if (!moving || !(a->trigger || b->trigger)) return false;
    }
    // Reads the layers stored in the bodies; SyncBodies updates them before it has a proxy
    // refreshed, so the filter then sees the new layer.
    return !world.GetIgnoreLayerCollision(a->layer, b->layer);
  }
  const PhysicsWorld& world;
};

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsWorld& w)
      : dispatcher(&configuration),
        dynamics(&dispatcher, &broadphase, &solver, &configuration),
        filter(w) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Only moving bodies refresh their bounds each step; a moved static one is refreshed alone.
    dynamics.setForceUpdateAllAabbs(false);
  }

  // The order of these members matters: each library object is built from those above it, and
  // destruction runs the other way.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;
  PairFilter filter;
  PhysicsQueries queries{dynamics};
  ContactTracker contacts;
  std::vector<std::unique_ptr<PhysicsBody>> bodies;  // joining order; removed ones leave null
  size_t holes = 0;
  std::vector<Ref<Collider>> rebuilds;  // asked for since the last flush, in order
  struct Joint {
    Ref<CharacterJoint> joint;
    std::unique_ptr<btConeTwistConstraint> constraint;  // null until both bodies are there
  };
  std::vector<Joint> joints;
  // Set when the layer matrix changes; the next SyncBodies then has every body's pairs filtered
  // again.
  bool matrixChanged = false;
};

PhysicsWorld::PhysicsWorld(World& world, const TimeState& time, const InputState& input,
                           DebugLines& lines)
    : world_(world),
      time_(time),
      input_(input),
      lines_(lines),
      impl_(std::make_unique<Impl>(*this)) {
  // Throwing here leaves `current` on the world already running, because the destructor does not
  // run for an object whose constructor threw.
  if (current) throw std::logic_error("only one PhysicsWorld may run at a time");
  impl_->dynamics.setGravity(ToBt(gravity_));
  current = this;
}

// Constraints go first, as they refer to the bodies. Colliders still in the world must be alive
// here: each has its back pointer cleared so that it does not point at a freed PhysicsBody.
PhysicsWorld::~PhysicsWorld() {
  for (Impl::Joint& j : impl_->joints) {
    if (j.constraint) impl_->dynamics.removeConstraint(j.constraint.get());
  }
  impl_->joints.clear();
  for (auto& b : impl_->bodies) {
    if (!b) continue;
    Teardown(*b);
    b->collider->body_ = nullptr;
  }
  current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return current; }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
  for (auto& b : impl_->bodies) {
    if (b && b->kind == PhysicsBody::Kind::Dynamic) b->rebuild = true;  // re-reads useGravity
  }
}

// Counts the colliders in the world, including those that have no library body yet; removed ones
// leave null entries until the next step and are subtracted.
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size() - impl_->holes; }

// ---- layers

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= GameObject::kLayerCount || b < 0 || b >= GameObject::kLayerCount) {
    Log::Error("physics", "IgnoreLayerCollision({}, {}): layers are 0..31", a, b);
    return;
  }
  const std::uint32_t bitA = 1u << a, bitB = 1u << b;
  // The matrix is kept symmetric by writing both rows: ignoring layers 3 and 5 sets bit 5 in row 3
  // and bit 3 in row 5. The pair filter can then ask in either order.
  ignored_[a] = ignore ? ignored_[a] | bitB : ignored_[a] & ~bitB;
  ignored_[b] = ignore ? ignored_[b] | bitA : ignored_[b] & ~bitA;
  impl_->matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // A layer out of range reads as not ignored.
  if (a < 0 || a >= GameObject::kLayerCount || b < 0 || b >= GameObject::kLayerCount) return false;
  return (ignored_[a] >> b) & 1u;
}

int PhysicsWorld::CollisionMask(int layer) const {
  // The row lists ignored layers, so its complement is the mask of layers to hit: if layer 3
  // ignores only layer 5, every bit but bit 5 is set.
  return static_cast<int>(~ignored_[std::clamp(layer, 0, GameObject::kLayerCount - 1)]);
}

// ---- bodies

namespace {

/// The kind of body a collider gets, and the RigidBody behind it.
PhysicsBody::Kind KindOf(const Collider& collider, RigidBody*& rigidbody) {
  rigidbody = nullptr;
  // Tested before the RigidBody, so a character is kinematic and has no simulating body even when
  // its object carries one.
  if (dynamic_cast<const CharacterController*>(&collider)) return PhysicsBody::Kind::Kinematic;
  RigidBody* rb = collider.attachedRigidbody();
  if (!rb) return PhysicsBody::Kind::Static;
  // One collider alone can carry the RigidBody: the first enabled one that is not a character.
  // With a box followed by a sphere on one object, the box is simulated, and the sphere becomes
  // kinematic with a null rigidbody, so WriteBack skips it.
  Collider* first = nullptr;
  for (Collider* c : collider.gameObject().GetComponents<Collider>()) {
    if (c->isActiveAndEnabled() && !dynamic_cast<CharacterController*>(c)) {
      first = c;
      break;
    }
  }
  if (first != &collider) return PhysicsBody::Kind::Kinematic;  // follows its object
  rigidbody = rb;
  if (rb->isKinematic()) return PhysicsBody::Kind::Kinematic;
  if (dynamic_cast<const MeshCollider*>(&collider)) {
    Log::Warning("physics",
                 "object '{}': a MeshCollider is static only; its RigidBody acts as kinematic",
                 collider.gameObject().name());
    return PhysicsBody::Kind::Kinematic;
  }
  return PhysicsBody::Kind::Dynamic;
}

/// Builds the collider's shape at the object's world scale; false (logged) when it has none.
bool BuildShape(PhysicsBody& b) {
  const Collider& c = *b.collider;
  const Vector3 s = b.scale;
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // The library wants half extents: size 2 at scale 3 gives 3.
    b.shape = std::make_unique<btBoxShape>(ToBt(glm::abs(box->size()) * s * 0.5f));
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    b.shape = std::make_unique<btSphereShape>(sphere->radius() * std::max({s.x, s.y, s.z}));
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const int axis = static_cast<int>(capsule->direction());
    const float along = s[axis];
    // The radius grows with the larger of the two axes across the capsule; for axis 2 these are 0
    // and 1.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = capsule->radius() * across;
    // The library's capsule height leaves out the round ends. Radius 0.5 and height 2 give a
    // straight part of 1; height 0.8 would give -0.2 and is held at 0, which leaves a sphere.
    const float straight = std::max(0.0f, capsule->height() * along - 2.0f * radius);
    if (axis == 0) b.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
    if (axis == 1) b.shape = std::make_unique<btCapsuleShape>(radius, straight);
    if (axis == 2) b.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
  } else if (auto* character = dynamic_cast<const CharacterController*>(&c)) {
    const float straight = std::max(0.0f, character->height() - 2.0f * character->radius());
    b.shape = std::make_unique<btCapsuleShape>(character->radius(), straight);
  } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&c)) {
    std::shared_ptr<const Mesh> mesh = meshCollider->ResolveMesh();
    if (!mesh) return false;
    // The vertex array below stores pointers, not copies, so the data is copied into the
    // PhysicsBody, which lives as long as the shape. These vectors must not be resized while the
    // shape exists.
    b.vertices.clear();
    b.vertices.reserve(mesh->Positions().size() * 3);
    for (const glm::vec3& p : mesh->Positions())
      b.vertices.insert(b.vertices.end(), {p.x, p.y, p.z});
    b.indices.assign(mesh->Indices().begin(), mesh->Indices().end());
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(b.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(b.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh->Positions().size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(b.vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    // Must agree with btScalar, the type of the vertices: this holds where the library is built
    // with double precision.
    part.m_vertexType = PHY_DOUBLE;
    b.triangles = std::make_unique<btTriangleIndexVertexArray>();
    b.triangles->addIndexedMesh(part, PHY_INTEGER);
    auto bvh = std::make_unique<btBvhTriangleMeshShape>(b.triangles.get(), true);
    // The scale sits in a wrapper that only points at the inner shape, hence both are kept in the
    // PhysicsBody.
    b.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(s));
    b.innerShape = std::move(bvh);
  } else {
    Log::Error("physics", "object '{}': unknown collider type", c.gameObject().name());
    return false;
  }
  return true;
}

/// Applies the RigidBody's settings to a simulated body.
void ApplySettings(PhysicsBody& b, RigidBody& rb, const btVector3& gravity) {
  btRigidBody& body = *b.body;
  btVector3 inertia(0, 0, 0);
  b.shape->calculateLocalInertia(rb.mass(), inertia);
  body.setMassProps(rb.mass(), inertia);
  body.updateInertiaTensor();
  // Drag is a rate (speed falls as exp(-drag·t)); the library's damping is the fraction lost
  // per second.
  body.setDamping(1.0 - std::exp(-static_cast<double>(rb.drag())),
                  1.0 - std::exp(-static_cast<double>(rb.angularDrag())));
  // The flag keeps the library's world from writing its own gravity into a body that has opted
  // out.
  body.setFlags(rb.useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.useGravity() ? gravity : btVector3(0, 0, 0));
  const glm::bvec3 frozen = rb.freezeRotation();
  // A factor of 0 on an axis stops torques from turning the body about that world axis.
  body.setAngularFactor(btVector3(frozen.x ? 0 : 1, frozen.y ? 0 : 1, frozen.z ? 0 : 1));
  body.activate(true);
}

}  // namespace

// Adding a collider twice does nothing. The PhysicsBody is on the heap, so the collider's pointer
// to it stays valid when the list grows.
void PhysicsWorld::Add(Collider& collider) {
  if (collider.body_) return;
  auto owned = std::make_unique<PhysicsBody>();
  PhysicsBody& b = *owned;
  b.collider = &collider;
  b.order = collider.InstanceId();
  collider.body_ = &b;
  impl_->bodies.push_back(std::move(owned));
  // Built at the next flush (a query or the step), once the code that added the collider has
  // set its shape.
  Rebuild(collider);
}

void PhysicsWorld::Build(PhysicsBody& b) {
  b.rebuild = false;
  Collider& collider = *b.collider;
  RigidBody* rb = nullptr;
  b.kind = KindOf(collider, rb);
  b.rigidbody = rb;
  b.trigger = collider.isTrigger();
  b.upright = dynamic_cast<CharacterController*>(&collider) != nullptr;
  b.layer = collider.gameObject().layer();
  const Transform& t = collider.transform();
  b.scale = b.upright ? Vector3(1.0f) : AbsScale(t.lossyScale());
  // All three poses start equal, so interpolation does not blend from a place the object never
  // was.
  b.position = b.previousPosition = b.stepPosition = t.position();
  b.rotation = b.previousRotation = b.stepRotation = t.rotation();
  if (!BuildShape(b)) return;  // stays without a body until its shape changes

  const bool dynamic = b.kind == PhysicsBody::Kind::Dynamic;
  const btScalar mass = dynamic ? rb->mass() : 0;
  btVector3 inertia(0, 0, 0);
  if (dynamic) b.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
  info.m_startWorldTransform = BodyTransform(b, b.position, b.rotation);
  info.m_friction = collider.friction();
  info.m_restitution = collider.bounciness();
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  // The way back from library objects to ours: PhysicsBody::Of reads this pointer in the pair
  // filter, the queries and the contacts, so it is set before the body joins the world.
  body.setUserPointer(&b);
  int flags = body.getCollisionFlags();
  if (b.kind == PhysicsBody::Kind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (b.kind == PhysicsBody::Kind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  // Bounds are refreshed each step for active bodies only, so a kinematic body that fell asleep
  // would move without its bounds following.
  if (b.kind == PhysicsBody::Kind::Kinematic) body.setActivationState(DISABLE_DEACTIVATION);
  // The pair filter decides who meets whom, so every body is in every group.
  impl_->dynamics.addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  if (dynamic) {
    // Applied after the body has joined, because joining gives a dynamic body the world's gravity,
    // which would override useGravity being off. A new library body is also at rest, so the
    // RigidBody's velocities are handed over here.
    ApplySettings(b, *rb, ToBt(gravity_));
    body.setLinearVelocity(ToBt(rb->velocity()));
    body.setAngularVelocity(ToBt(rb->angularVelocity()));
    rb->settingsChanged_ = false;
  }
}

// Frees the library side but keeps the PhysicsBody, so Build can follow. Joints on the body lose
// their constraint and keep their entry, which SyncJoints fills again once both bodies are back.
void PhysicsWorld::Teardown(PhysicsBody& b) {
  // A constraint goes before either of its bodies: the library reaches both to remove it.
  for (Impl::Joint& j : impl_->joints) {
    if (!j.constraint || !b.body) continue;
    if (&j.constraint->getRigidBodyA() == b.body.get() ||
        &j.constraint->getRigidBodyB() == b.body.get()) {
      impl_->dynamics.removeConstraint(j.constraint.get());
      j.constraint.reset();
    }
  }
  // Users go before what they use: the body leaves the world, then the body, its shape, the inner
  // mesh and the vertex array are freed in turn.
  if (b.body) impl_->dynamics.removeRigidBody(b.body.get());
  b.body.reset();
  b.shape.reset();
  b.innerShape.reset();
  b.triangles.reset();
}

// Nothing is freed here, so several changes between two flushes cost one build.
void PhysicsWorld::Rebuild(Collider& collider) {
  PhysicsBody* b = collider.body_;
  if (!b || b->rebuild) return;
  b->rebuild = true;
  impl_->rebuilds.emplace_back(&collider);
}

void PhysicsWorld::FlushRebuilds() {
  // Taken out first: a build never asks for another, but the list must not change under it.
  std::vector<Ref<Collider>> due = std::move(impl_->rebuilds);
  impl_->rebuilds.clear();
  for (const Ref<Collider>& ref : due) {
    Collider* c = ref.get();
    // An entry may be out of date: the collider can be gone or removed. One removed and added
    // again before the flush is listed twice; the first entry builds it and clears the flag, the
    // second is skipped here.
    if (!c || !c->body_ || !c->body_->rebuild) continue;
    Teardown(*c->body_);
    Build(*c->body_);
  }
}

void PhysicsWorld::Remove(Collider& collider) {
  PhysicsBody* b = collider.body_;
  if (!b) return;
  Teardown(*b);
  collider.body_ = nullptr;
  auto& bodies = impl_->bodies;
  auto it = std::find_if(bodies.begin(), bodies.end(),
                         [b](const std::unique_ptr<PhysicsBody>& p) { return p.get() == b; });
  // The slot is emptied rather than erased, so a removal does not shift the list under a loop over
  // it. SyncBodies closes the gaps.
  it->reset();
  ++impl_->holes;

  // Its touches end now, while it is still there to be named: one Exit each, to both sides.
  impl_->contacts.EndTouchesOf(collider.InstanceId(), !world_.tearingDown());
}

// ---- the step

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
  // Only recorded here; the constraint is made in the step, when both bodies exist.
  impl_->joints.push_back({Ref<CharacterJoint>(&joint), nullptr});
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
  auto& joints = impl_->joints;
  for (auto it = joints.begin(); it != joints.end(); ++it) {
    if (it->joint.get() != &joint) continue;
    // Taken out of the library's world before erase destroys it.
    if (it->constraint) impl_->dynamics.removeConstraint(it->constraint.get());
    joints.erase(it);
    return;
  }
}

void PhysicsWorld::SyncJoints() {
  auto bodyOf = [](const RigidBody* rb) -> btRigidBody* {
    if (!rb || !rb->isActiveAndEnabled()) return nullptr;
    // The collider on the body's own object carries it.
    const Collider* c = rb->GetComponent<Collider>();
    // The collider must be the one that carries this RigidBody, with its shape built; otherwise
    // the joint waits and is tried again at the next step.
    if (!c || !c->body_ || !c->body_->body || c->body_->rigidbody.get() != rb) return nullptr;
    return c->body_->body.get();
  };
  for (Impl::Joint& j : impl_->joints) {
    CharacterJoint* joint = j.joint.get();
    if (!joint || j.constraint) continue;
    btRigidBody* a = bodyOf(joint->GetComponent<RigidBody>());
    btRigidBody* b = bodyOf(joint->connectedBody.get());
    if (!a || !b || a == b) continue;
    // Both frames are the joint's object as it stands now, seen from each body.
    const Transform& t = joint->transform();
    const btTransform anchor(ToBt(t.rotation()), ToBt(t.position()));
    // Both frames describe the same place in the world at this moment, so the limits are measured
    // from the pose the two bodies have when the constraint is made.
    const btTransform inA = a->getWorldTransform().inverse() * anchor;
    const btTransform inB = b->getWorldTransform().inverse() * anchor;
    // The cone's axis is the frame's X: turn +Y, along the limb, onto it.
    const btTransform limb(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI));
    j.constraint = std::make_unique<btConeTwistConstraint>(*a, *b, inA * limb, inB * limb);
    const btScalar swing = glm::radians(static_cast<btScalar>(joint->swingLimit));
    j.constraint->setLimit(swing, swing, glm::radians(static_cast<btScalar>(joint->twistLimit)));
    // The last argument turns off collisions between the two linked bodies, which usually overlap
    // at the joint.
    impl_->dynamics.addConstraint(j.constraint.get(), true);
  }
}

// SyncJoints needs the bodies SyncBodies has built and placed. WriteBack comes before Deliver, so
// handlers see the new poses and velocities, and Gather copies the touching pairs out first
// because handlers may remove colliders.
void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime) {
  SyncBodies();
  SyncJoints();
  // Exactly one step of the fixed length: no substeps of the library's own.
  impl_->dynamics.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
  WriteBack();
  impl_->contacts.Gather(impl_->dispatcher);
  impl_->contacts.Deliver();
}

void PhysicsWorld::SyncBodies() {
  Impl& impl = *impl_;
  // Closing the gaps first lets the loops below, and WriteBack after the step, use each entry
  // without a null check.
  if (impl.holes > 0) {
    std::erase(impl.bodies, nullptr);
    impl.holes = 0;
  }
  for (auto& owned : impl.bodies) {
    const PhysicsBody& b = *owned;
    if (!b.upright && AbsScale(b.collider->transform().lossyScale()) != b.scale)
      Rebuild(*b.collider);
  }
  FlushRebuilds();
  for (auto& owned : impl.bodies) {
    PhysicsBody& b = *owned;
    if (!b.body) continue;
    btRigidBody& body = *b.body;
    Transform& t = b.collider->transform();
    if (b.layer != b.collider->gameObject().layer() || impl.matrixChanged) {
      b.layer = b.collider->gameObject().layer();
      // Takes the body out of the broadphase and puts it back, so pairs formed under the old layer
      // rules are dropped and filtered anew.
      impl.dynamics.refreshBroadphaseProxy(&body);
    }
    RigidBody* rb = b.rigidbody.get();
    if (rb) {
      // Requested moves go to the transform first, and the comparison below then treats them like
      // any other move by code.
      RigidBody::Pending& p = rb->pending_;
      if (p.moveTo) t.SetPosition(p.position);
      if (p.turnTo) t.SetRotation(p.rotation);
      p.moveTo = p.turnTo = false;
    }
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    // An exact comparison on purpose. For an interpolated body the transform holds the blended
    // pose, equal to b.position, so it does not count as moved and the simulated pose is left
    // alone.
    const bool moved = position != b.position || rotation != b.rotation;
    if (moved) {
      body.setWorldTransform(BodyTransform(b, position, rotation));
      // Setting all the poses makes the move a jump: interpolation does not sweep the object
      // across the gap.
      b.position = b.previousPosition = b.stepPosition = position;
      b.rotation = b.previousRotation = b.stepRotation = rotation;
      if (b.kind == PhysicsBody::Kind::Dynamic) {
        // Only for dynamic bodies: the library works out a kinematic body's velocity from the
        // difference between its last pose and the new one, which this call would erase.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
      }
      // Static bodies are left out of the regular bounds refresh, so a moved one would still be
      // found at its old place.
      if (b.kind == PhysicsBody::Kind::Static) impl.dynamics.updateSingleAabb(&body);
    }
    if (b.kind == PhysicsBody::Kind::Dynamic && rb) {
      RigidBody::Pending& p = rb->pending_;
      if (rb->settingsChanged_) ApplySettings(b, *rb, ToBt(gravity_));
      rb->settingsChanged_ = false;
      // Velocities set by code go in before forces and impulses, which then add to them instead of
      // being overwritten.
      if (p.velocitySet) body.setLinearVelocity(ToBt(rb->velocity_));
      if (p.angularVelocitySet) body.setAngularVelocity(ToBt(rb->angularVelocity_));
      const bool pushed = p.velocitySet || p.angularVelocitySet || p.force != Vector3(0.0f) ||
                          p.impulse != Vector3(0.0f) || p.torque != Vector3(0.0f) ||
                          p.torqueImpulse != Vector3(0.0f) ||
                          p.angularVelocityChange != Vector3(0.0f);
      body.applyCentralForce(ToBt(p.force));
      body.applyCentralImpulse(ToBt(p.impulse));
      body.applyTorque(ToBt(p.torque));
      body.applyTorqueImpulse(ToBt(p.torqueImpulse));
      // Setting a velocity bypasses the frozen axes, so the change is multiplied by the angular
      // factor here.
      body.setAngularVelocity(body.getAngularVelocity() +
                              ToBt(p.angularVelocityChange) * body.getAngularFactor());
      // Woken only when something was asked for; waking every step would keep resting bodies from
      // ever sleeping.
      if (pushed) body.activate(true);
    }
    // Cleared for kinematic bodies too, so forces given to one are dropped rather than saved up.
    if (rb) rb->pending_ = RigidBody::Pending{};
    b.linearBefore = body.getLinearVelocity();
    b.angularBefore = body.getAngularVelocity();
  }
  impl.matrixChanged = false;
}

void PhysicsWorld::WriteBack() {
  for (auto& owned : impl_->bodies) {
    PhysicsBody& b = *owned;
    if (!b.body || b.kind == PhysicsBody::Kind::Static) continue;
    RigidBody* rb = b.rigidbody.get();
    // Characters and extra colliders on an object have no RigidBody here and nothing to report.
    // Kinematic bodies hand back velocities only, as their transform leads and physics follows.
    if (!rb) continue;
    rb->velocity_ = ToGlm(b.body->getLinearVelocity());
    rb->angularVelocity_ = ToGlm(b.body->getAngularVelocity());
    if (b.kind != PhysicsBody::Kind::Dynamic) continue;
    const btTransform& pose = b.body->getWorldTransform();
    const Quaternion rotation = ToGlm(pose.getRotation());
    // The inverse of BodyTransform: a body at height 5 whose unrotated collider has centre (0, 1,
    // 0) at scale 2 puts the object at height 3.
    const Vector3 position = ToGlm(pose.getOrigin()) - rotation * (b.collider->center() * b.scale);
    b.previousPosition = b.stepPosition;
    b.previousRotation = b.stepRotation;
    b.stepPosition = position;
    b.stepRotation = rotation;
    if (rb->interpolate) continue;  // placed between poses in OnAnimate
    Transform& t = b.collider->transform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    // Read back rather than copied from `position`: had the transform rounded the value, the exact
    // comparison in SyncBodies would take it for a move by code.
    b.position = t.position();
    b.rotation = t.rotation();
  }
}

// ---- interpolation, pointer, drawing

void PhysicsWorld::OnAnimate(float) {
  const double step = time_.fixedDeltaTime;
  // With a step of 0.02, a fixed time of 1.04 and a game time of 1.05, alpha is 0.5, halfway
  // between the last two poses. What is shown therefore trails the simulation by up to one step.
  // Without a positive step the latest pose is used.
  const float alpha =
      step > 0 ? static_cast<float>(std::clamp((time_.gameTime - time_.fixedTime) / step, 0.0, 1.0))
               : 1.0f;
  for (auto& owned : impl_->bodies) {
    if (!owned || !owned->body || owned->kind != PhysicsBody::Kind::Dynamic) continue;
    PhysicsBody& b = *owned;
    RigidBody* rb = b.rigidbody.get();
    if (!rb || !rb->interpolate) continue;
    Transform& t = b.collider->transform();
    if (t.position() != b.position || t.rotation() != b.rotation) continue;  // moved by code
    t.SetPosition(glm::mix(b.previousPosition, b.stepPosition, alpha));
    t.SetRotation(glm::slerp(b.previousRotation, b.stepRotation, alpha));
    // Recorded as the last known pose, so the next SyncBodies does not push the blended pose into
    // the simulation.
    b.position = t.position();
    b.rotation = t.rotation();
  }
}

void PhysicsWorld::OnInput() { pointer_.Update(input_, *this); }

void PhysicsWorld::OnAfterLateUpdate(float) {
  if (!lines_.IsShown(DebugLines::Layer::Colliders)) return;
  for (auto& owned : impl_->bodies) {
    // Entries can be null after a removal, and a collider whose shape could not be built has no
    // body and is not drawn.
    if (owned && owned->body) DrawCollider(*owned->collider, lines_);
  }
}

// ---- queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, QueryTriggers triggers,
                           const Collider* skip) {
  // Lets a collider added or reshaped since the last step be found already.
  FlushRebuilds();
  return impl_->queries.Raycast(origin, direction, hit, maxDistance, layerMask, triggers, skip);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggers triggers) {
  FlushRebuilds();
  return impl_->queries.RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              RaycastHit& hit, float maxDistance, int layerMask,
                              QueryTriggers triggers) {
  FlushRebuilds();
  return impl_->queries.SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                                   triggers);
}

bool PhysicsWorld::SweepCharacter(const CharacterController& character, const Vector3& from,
                                  const Vector3& to, SweepHit& hit) {
  // Comes before body_ and its shape are read, since a rebuild replaces the shape. Moves shorter
  // than 1e-7 are reported as free.
  FlushRebuilds();
  const PhysicsBody* b = character.body_;
  if (!b || !b->shape || glm::length(to - from) < 1e-7f) return false;
  // The mask is built from the layer matrix, so the character's sweep obeys the same ignored
  // layers as the simulation.
  return impl_->queries.SweepCharacter(*b, character, CollisionMask(character.gameObject().layer()),
                                       from, to, hit);
}

void PhysicsWorld::PlaceCharacter(CharacterController& character) {
  PhysicsBody* b = character.body_;
  if (!b || !b->body) return;
  const Transform& t = character.transform();
  // Storing the pose keeps the next SyncBodies from treating this as a move by code, and the
  // bounds are refreshed at once so that later queries in the same frame find the capsule in its
  // new place.
  b->position = t.position();
  b->rotation = t.rotation();
  b->body->setWorldTransform(BodyTransform(*b, b->position, b->rotation));
  impl_->dynamics.updateSingleAabb(b->body.get());
}

}  // namespace rb
