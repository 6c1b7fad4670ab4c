#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "vcam/VirtualCamera.h"

namespace rb {

class SystemList;
class TypeRegistry;

/// Put on the main camera: after every LateUpdate of a frame it moves its own transform to the
/// live virtual camera with the highest priority, easing from the old placement to the new one
/// over `blendTime` seconds whenever the live camera changes. The first camera is taken at once.
/// The field of view goes to the Camera on the same object, when there is one.
class CameraDriver : public Behaviour, private EngineSystem {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);

  /// Seconds a change of live camera takes to blend; 0 or less cuts at once.
  float blendTime = 0.5f;

  /// The virtual camera the driver is moving to, or nullptr when none is live.
  VirtualCamera* liveCamera() const { return live_.get(); }
  /// True while easing from one camera to the next.
  bool isBlending() const { return blending_; }
  /// The field of view the main camera should use this frame, in degrees.
  float fieldOfView() const { return fieldOfView_; }

  /// Joins the engine's frame after LateUpdate; the next live camera is taken without a blend.
  void OnEnable() override;
  /// Leaves the engine's frame.
  void OnDisable() override;

 private:
  void OnAfterLateUpdate(float deltaTime) override;
  VirtualCamera* PickLiveCamera() const;
  // Slow at both ends, fastest in the middle: 3t² − 2t³.
  static float EaseInOut(float t);

  SystemList* systems_ = nullptr;  // the engine systems this driver joined, while enabled
  Ref<VirtualCamera> live_;
  bool placed_ = false;  // moved to some camera since it was enabled
  bool blending_ = false;
  float blendDuration_ = 0;
  double blendElapsed_ = 0;
  Vector3 fromPosition_{0, 0, 0};
  Quaternion fromRotation_{1, 0, 0, 0};
  float fromFieldOfView_ = 60.0f;
  float fieldOfView_ = 60.0f;
};

}  // namespace rb
