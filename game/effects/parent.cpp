/*
 * Detaches once, in Start, so a parent assigned afterwards is left in place.
 */
#include "game/effects/parent.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void parent::Register(TypeRegistry& r) { r.Register<parent>("parent"); }

void parent::Start() { transform().SetParent(nullptr, true); }

}  // namespace rb
