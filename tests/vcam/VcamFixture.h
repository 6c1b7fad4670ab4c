#pragma once
#include <string>

#include "engine/core/Objects.h"

#include "vcam/CameraDriver.h"
#include "vcam/VcamTypes.h"
#include "vcam/VirtualCamera.h"

#include "tests/support/EngineFixture.h"

namespace rb::test {

/// An engine with the camera layer registered, and helpers that build cameras in code.
class VcamFixture : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& r) override {
    EngineFixture::RegisterTypes(r);
    RegisterVcamTypes(r);
  }

  /// A virtual camera on a new object placed at `position`, turned by `euler` degrees.
  VirtualCamera& AddCamera(const std::string& name, int priority, Vector3 position = {0, 0, 0},
                           Vector3 euler = {0, 0, 0}) {
    GameObject& go = CreateGameObject(name);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    auto& camera = go.AddComponent<VirtualCamera>();
    camera.priority = priority;
    return camera;
  }
  /// The main camera object with a driver on it.
  CameraDriver& AddDriver(float blendTime = 0.5f) {
    GameObject& go = CreateGameObject("Main Camera");
    go.SetTag("MainCamera");
    auto& driver = go.AddComponent<CameraDriver>();
    driver.blendTime = blendTime;
    return driver;
  }
  /// Deactivates and reactivates the object, which counts as a fresh activation.
  static void Reactivate(VirtualCamera& camera) {
    camera.gameObject().SetActive(false);
    camera.gameObject().SetActive(true);
  }
};

}  // namespace rb::test
