/*
 * Keeps a virtual camera's targets on whichever objects currently carry two tags, by repeating the
 * tag search instead of relying on references found once.
 */
#include "game/fighters/CamGetPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "vcam/VirtualCamera.h"

namespace rb {

void CamGetPlayer::Register(TypeRegistry& r) {
  r.Register<CamGetPlayer>("CamGetPlayer")
      .Field("follow", &CamGetPlayer::follow)
      .Field("look", &CamGetPlayer::look)
      .Field("gFollowPoint", &CamGetPlayer::gFollowPoint)
      .Field("gLookatPoint", &CamGetPlayer::gLookatPoint)
      .Field("vCam", &CamGetPlayer::vCam)
      .Field("refpos", &CamGetPlayer::refpos)
      .Field("refrotation", &CamGetPlayer::refrotation)
      .Field("x", &CamGetPlayer::x);
}

void CamGetPlayer::OnEnable() {
  // Replaces whatever the vCam field was loaded with by the component on this object.
  vCam = GetComponent<VirtualCamera>();
  if (!vCam) {
    Log::Error("fighters", "CamGetPlayer on '{}': no VirtualCamera on the object to bind",
               gameObject().name());
  }
  // Placed only on enabling and before the first bind, so later steps don't pull the camera back.
  if (x) {
    transform().SetPosition(refpos);
    transform().SetEulerAngles(refrotation);
  }
  Bind();
}

void CamGetPlayer::FixedUpdate() { Bind(); }

// The two tags are handled independently, so one missing target doesn't hold up the other. Without
// a camera the found objects are still recorded.
void CamGetPlayer::Bind() {
  VirtualCamera* camera = vCam.get();
  if (!follow.empty()) {
    if (GameObject* found = FindWithTag(follow)) {
      gFollowPoint = found;
      if (camera) camera->follow = &found->transform();
    }
  }
  if (!look.empty()) {
    if (GameObject* found = FindWithTag(look)) {
      gLookatPoint = found;
      if (camera) camera->lookAt = &found->transform();
    }
  }
}

}  // namespace rb
