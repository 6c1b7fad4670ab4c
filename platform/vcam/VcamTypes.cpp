/*
 * Makes VirtualCamera and CameraDriver known to a TypeRegistry through each class's own Register.
 */
#include "vcam/VcamTypes.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "vcam/CameraDriver.h"
#include "vcam/VirtualCamera.h"

namespace rb {

void RegisterVcamTypes(TypeRegistry& r) {
  VirtualCamera::Register(r);
  CameraDriver::Register(r);
}

}  // namespace rb
