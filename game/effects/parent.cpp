#include "parent.h"

#include "assets/TypeRegistry.h"
#include "core/GameObject.h"

namespace rb {

void parent::Register(TypeRegistry& r) { r.Register<parent>("parent"); }

void parent::Start() { transform().SetParent(nullptr, true); }

}  // namespace rb
