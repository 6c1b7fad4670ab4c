/*
 * Detaches on every enable, so an object given a new parent while disabled loses it again when
 * enabled.
 */
#include "game/effects/ParentNull.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void ParentNull::Register(TypeRegistry& r) { r.Register<ParentNull>("ParentNull"); }

void ParentNull::OnEnable() { transform().SetParent(nullptr, true); }

}  // namespace rb
