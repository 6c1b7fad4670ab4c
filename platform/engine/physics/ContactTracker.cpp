#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RigidBody.h"

namespace rb {
namespace {

// Contacts closer than this count as touching; the library keeps points a little apart too.
constexpr btScalar kTouchDistance = 0.01;

}  // namespace

void ContactTracker::Gather(btDispatcher& dispatcher) {
  fresh_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btManifoldPoint* nearest = nullptr;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& point = m->getContactPoint(p);
      if (point.getDistance() < kTouchDistance &&
          (!nearest || point.getDistance() < nearest->getDistance()))
        nearest = &point;
    }
    PhysicsBody* a = PhysicsBody::Of(m->getBody0());
    PhysicsBody* b = PhysicsBody::Of(m->getBody1());
    if (!nearest || !a || !b) continue;
    const bool aFirst = a->order < b->order;
    Pair& pair = fresh_.emplace_back();
    pair.first = aFirst ? a->order : b->order;
    pair.second = aFirst ? b->order : a->order;
    pair.a = aFirst ? a->collider : b->collider;
    pair.b = aFirst ? b->collider : a->collider;
    pair.trigger = a->trigger || b->trigger;
    pair.point = ToGlm(nearest->getPositionWorldOnB());
    // The library's normal points from body 1 towards body 0.
    pair.normal = ToGlm(aFirst ? nearest->m_normalWorldOnB : -nearest->m_normalWorldOnB);
    const btVector3 at = nearest->getPositionWorldOnB();
    auto pointVelocity = [&at](const PhysicsBody& body) {
      return body.linearBefore +
             body.angularBefore.cross(at - body.body->getCenterOfMassPosition());
    };
    pair.relativeSpeed = static_cast<float>((pointVelocity(*a) - pointVelocity(*b)).length());
  }
  std::sort(fresh_.begin(), fresh_.end());
  fresh_.erase(std::unique(fresh_.begin(), fresh_.end(),
                           [](const Pair& x, const Pair& y) {
                             return x.first == y.first && x.second == y.second;
                           }),
               fresh_.end());

  // Merge with what touched before: kept pairs keep their entered flag, gone ones await Exit.
  merged_.clear();
  auto old = pairs_.begin();
  for (Pair& pair : fresh_) {
    while (old != pairs_.end() && *old < pair) {
      old->touching = false;
      merged_.push_back(std::move(*old++));
    }
    if (old != pairs_.end() && !(pair < *old)) {
      pair.enteredA = old->enteredA;
      pair.enteredB = old->enteredB;
      ++old;
    }
    merged_.push_back(std::move(pair));
  }
  for (; old != pairs_.end(); ++old) {
    old->touching = false;
    merged_.push_back(std::move(*old));
  }
  pairs_.swap(merged_);
  // The moved-from pairs hold no handles; cleared now, not at the next step.
  merged_.clear();
  fresh_.clear();
}

ContactTracker::Pair* ContactTracker::Find(std::uint64_t first, std::uint64_t second) {
  Pair probe;
  probe.first = first;
  probe.second = second;
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), probe);
  return it != pairs_.end() && it->first == first && it->second == second ? &*it : nullptr;
}

void ContactTracker::Deliver() {
  // Handlers may destroy or disable colliders (whose touches then end at once, see
  // EndTouchesOf), so each pair is looked up again by its key before it is delivered.
  keys_.clear();
  for (const Pair& p : pairs_) keys_.emplace_back(p.first, p.second);
  for (const auto& [first, second] : keys_) {
    Pair* pair = Find(first, second);
    if (!pair) continue;
    if (!pair->touching) {
      const Pair ended = *pair;
      pairs_.erase(pairs_.begin() + (pair - pairs_.data()));
      DeliverExit(ended);
    } else if (!pair->enteredA && !pair->enteredB) {
      // Each side is marked as it is told, so a handler that ends the touch at once (by
      // removing a collider) sends Exit only to the sides that heard Enter.
      pair->enteredA = true;
      Notify(Event::Enter, Pair(*pair), true);
      if ((pair = Find(first, second))) {
        pair->enteredB = true;
        Notify(Event::Enter, Pair(*pair), false);
      }
    } else if (pair->trigger) {
      Notify(Event::Stay, Pair(*pair), true);
      if ((pair = Find(first, second))) Notify(Event::Stay, Pair(*pair), false);
    }
  }
  keys_.clear();
}

void ContactTracker::EndTouchesOf(std::uint64_t order, bool notify) {
  std::vector<Pair> ended;
  for (auto p = pairs_.begin(); p != pairs_.end();) {
    if (p->first == order || p->second == order) {
      ended.push_back(*p);
      p = pairs_.erase(p);
    } else {
      ++p;
    }
  }
  if (!notify) return;
  for (const Pair& pair : ended) DeliverExit(pair);
}

void ContactTracker::Notify(Event event, const Pair& pair, bool selfIsFirst) {
  const Ref<Collider>& selfRef = selfIsFirst ? pair.a : pair.b;
  const Ref<Collider>& otherRef = selfIsFirst ? pair.b : pair.a;
  Collider* self = selfRef.get();
  if (!self || !otherRef) return;
  // Every enabled behaviour of the object, gathered before any is called so that a handler
  // adding or destroying components does not disturb the walk.
  if (depth_ == receivers_.size()) receivers_.emplace_back();
  std::vector<Ref<Behaviour>>& receivers = receivers_[depth_++];
  // The list is emptied and its level given back when the hooks are done, a throwing one too.
  struct Release {
    ContactTracker& tracker;
    std::vector<Ref<Behaviour>>& list;
    ~Release() {
      list.clear();
      --tracker.depth_;
    }
  } release{*this, receivers};
  for (const auto& c : self->gameObject().components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled())
      receivers.emplace_back(b);
  }
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* behaviour = r.get();
    Collider* other = otherRef.get();
    if (!behaviour || !other || !behaviour->isActiveAndEnabled()) continue;
    if (pair.trigger) {
      if (event == Event::Enter) behaviour->OnTriggerEnter(*other);
      if (event == Event::Stay) behaviour->OnTriggerStay(*other);
      if (event == Event::Exit) behaviour->OnTriggerExit(*other);
      continue;
    }
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->attachedRigidbody();
    collision.gameObject = &other->gameObject();
    collision.point = pair.point;
    collision.normal = selfIsFirst ? pair.normal : -pair.normal;
    collision.relativeSpeed = pair.relativeSpeed;
    if (event == Event::Enter) behaviour->OnCollisionEnter(collision);
    if (event == Event::Exit) behaviour->OnCollisionExit(collision);
  }
}

void ContactTracker::DeliverExit(const Pair& pair) {
  if (pair.enteredA) Notify(Event::Exit, pair, true);
  if (pair.enteredB) Notify(Event::Exit, pair, false);
}

}  // namespace rb
