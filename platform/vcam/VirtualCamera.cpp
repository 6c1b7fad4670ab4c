/*
 * Places a camera from its optional follow and look-at targets and ranks it against other cameras.
 * Each enable draws a new stamp from a run-wide counter, so of two cameras with equal priority the
 * one enabled last wins.
 */
#include "vcam/VirtualCamera.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {
namespace {
// Only the order matters, so one counter serves every camera of the run.
std::uint64_t lastActivationStamp = 0;
}  // namespace

void VirtualCamera::Register(TypeRegistry& r) {
  r.Register<VirtualCamera>("VirtualCamera")
      .Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

bool VirtualCamera::Outranks(const VirtualCamera& other) const {
  if (priority != other.priority) return priority > other.priority;
  return activationStamp_ > other.activationStamp_;
}

void VirtualCamera::OnEnable() { activationStamp_ = ++lastActivationStamp; }

void VirtualCamera::LateUpdate() {
  // The move comes before the turn, so that the aim is worked out from this frame's position.
  if (Transform* target = follow.get()) transform().SetPosition(target->position() + followOffset);
  if (Transform* target = lookAt.get()) transform().LookAt(target->position());
}

}  // namespace rb
