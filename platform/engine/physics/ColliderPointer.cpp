/*
 * Turns button 0 of the pointer into mouse hooks on the object under it. A press casts a ray and
 * keeps the object it hits in pressed_, later frames send that object drags, and the release
 * clears it before sending the up hook.
 */
#include "engine/physics/ColliderPointer.h"

#include <vector>

#include "engine/core/Behaviour.h"

#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace rb {
namespace {

enum class PointerHook { Down, Drag, Up };

void Send(GameObject& object, PointerHook hook) {
  // Gathered before the first call because a handler may add or remove components; the second
  // check below skips receivers that an earlier handler destroyed or disabled.
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& c : object.components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled())
      receivers.emplace_back(b);
  }
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* b = r.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    if (hook == PointerHook::Down) b->OnMouseDown();
    if (hook == PointerHook::Drag) b->OnMouseDrag();
    if (hook == PointerHook::Up) b->OnMouseUp();
  }
}

}  // namespace

void ColliderPointer::Update(const InputState& input, PhysicsWorld& physics) {
  if (input.GetMouseButtonDown(0)) {
    // A press that hits nothing must not leave the previous object held.
    pressed_.reset();
    if (const Camera* camera = Camera::main()) {
      const Ray ray = camera->ScreenPointToRay(input.pointer());
      RaycastHit hit;
      if (physics.Raycast(ray.origin, ray.direction, hit, camera->farClipPlane, Physics::kAllLayers,
                          QueryTriggers::Ignore)) {
        pressed_ = hit.gameObject();
        Send(*pressed_, PointerHook::Down);
      }
    }
  } else if (GameObject* held = pressed_.get(); held && input.GetMouseButton(0)) {
    Send(*held, PointerHook::Drag);
  }
  // Tested apart from the press, so a press and release within one frame send Down and then Up.
  if (input.GetMouseButtonUp(0)) {
    GameObject* released = pressed_.get();
    pressed_.reset();
    if (released) Send(*released, PointerHook::Up);
  }
}

}  // namespace rb
