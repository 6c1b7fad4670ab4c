/*
 * Drives the main camera once per frame, after the LateUpdate pass, from the highest-ranked live
 * VirtualCamera. OnEnable joins the running engine's system list and OnDisable leaves it. In
 * between, OnAfterLateUpdate picks a target, starts a blend if the target changed, and writes the
 * resulting position, rotation and field of view.
 */
#include "vcam/CameraDriver.h"

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SystemList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/assets/FieldCodec.h"
#include "engine/render/Camera.h"

namespace rb {
namespace {
// Frame times are floats; a blend whose elapsed time is this close to its length is complete.
constexpr double kBlendEndTolerance = 1e-6;
}  // namespace

void CameraDriver::Register(TypeRegistry& r) {
  r.Register<CameraDriver>("CameraDriver")
      .Field("blendTime", &CameraDriver::blendTime)
      .Property("isBlending", &CameraDriver::isBlending)
      .Property("fieldOfView", &CameraDriver::fieldOfView);
}

void CameraDriver::OnEnable() {
  live_.reset();
  placed_ = false;
  blending_ = false;
  // On this path systems_ stays null, which is what lets OnDisable skip the removal.
  if (!EngineContext::IsInstalled()) {
    Log::Error("CameraDriver on \"" + gameObject().name() +
               "\": no engine is running, so the camera is not driven");
    return;
  }
  systems_ = EngineContext::Current().systems;
  systems_->Add(*this);
}

void CameraDriver::OnDisable() {
  if (systems_) systems_->Remove(*this);
  systems_ = nullptr;
  blending_ = false;
}

VirtualCamera* CameraDriver::PickLiveCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : gameObject().world().FindObjectsOfType<VirtualCamera>()) {
    if (camera->isLive() && (!best || camera->Outranks(*best))) best = camera;
  }
  return best;
}

// The curve starts at 0 and ends at 1. For example, t = 0.25 gives 0.0625 * 2.5 = 0.15625.
float CameraDriver::EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

void CameraDriver::OnAfterLateUpdate(float deltaTime) {
  VirtualCamera* target = PickLiveCamera();
  if (target != live_.get()) {
    // A change of camera eases from wherever the main camera is now, even mid-blend.
    blending_ = placed_ && blendTime > 0;
    if (blending_) {
      fromPosition_ = transform().position();
      fromRotation_ = transform().rotation();
      fromFieldOfView_ = fieldOfView_;
      blendDuration_ = blendTime;
      blendElapsed_ = 0;
    }
    // Losing the last live camera also stores null here, so the next one to go live counts as a
    // change and can blend from the held placement.
    live_ = target;
  }
  if (!target) return;  // nothing live: the camera stays where it is

  Vector3 position = target->transform().position();
  Quaternion rotation = target->transform().rotation();
  float fieldOfView = target->fieldOfView;
  if (blending_) {
    // The target's placement is read anew each frame, so the blend follows a moving target. With a
    // blend of 0.5 s and frames of 0.1 s, the first frame is already at t = 0.2.
    blendElapsed_ += deltaTime;
    if (blendElapsed_ + kBlendEndTolerance >= blendDuration_) {
      blending_ = false;
    } else {
      float eased = EaseInOut(static_cast<float>(blendElapsed_ / blendDuration_));
      position = glm::mix(fromPosition_, position, eased);
      rotation = Rotation::Slerp(fromRotation_, rotation, eased);
      fieldOfView = fromFieldOfView_ + (fieldOfView - fromFieldOfView_) * eased;
    }
  }
  transform().SetPosition(position);
  transform().SetRotation(rotation);
  fieldOfView_ = fieldOfView;
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = fieldOfView;
  placed_ = true;
}

}  // namespace rb
