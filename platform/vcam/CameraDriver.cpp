#include "CameraDriver.h"

#include "assets/TypeRegistry.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/World.h"
#include "render/Camera.h"

namespace rb {
namespace {
// Frame times are floats; a blend whose elapsed time is this close to its length is complete.
constexpr double kBlendEndTolerance = 1e-6;
}  // namespace

void CameraDriver::Register(TypeRegistry& r) {
  r.Register<CameraDriver>("CameraDriver").Field("blendTime", &CameraDriver::blendTime);
}

void CameraDriver::OnEnable() {
  live_.reset();
  placed_ = false;
  blending_ = false;
  if (!Engine::HasCurrent()) {
    Log::Error("CameraDriver on \"" + gameObject().name() +
               "\": no engine is running, so the camera is not driven");
    return;
  }
  engine_ = &Engine::Current();
  engine_->AddSystem(*this);
}

void CameraDriver::OnDisable() {
  if (engine_) engine_->RemoveSystem(*this);
  engine_ = nullptr;
  blending_ = false;
}

VirtualCamera* CameraDriver::PickLiveCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : gameObject().world().FindObjectsOfType<VirtualCamera>()) {
    if (camera->isLive() && (!best || camera->Outranks(*best))) best = camera;
  }
  return best;
}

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
    live_ = target;
  }
  if (!target) return;  // nothing live: the camera stays where it is

  Vector3 position = target->transform().position();
  Quaternion rotation = target->transform().rotation();
  float fieldOfView = target->fieldOfView;
  if (blending_) {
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
