#include "VcamTypes.h"

#include "CameraDriver.h"
#include "VirtualCamera.h"
#include "assets/TypeRegistry.h"

namespace rb {

void RegisterVcamTypes(TypeRegistry& r) {
  VirtualCamera::Register(r);
  CameraDriver::Register(r);
}

}  // namespace rb
