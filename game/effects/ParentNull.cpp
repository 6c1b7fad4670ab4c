#include "ParentNull.h"

#include "assets/TypeRegistry.h"
#include "core/GameObject.h"

namespace rb {

void ParentNull::Register(TypeRegistry& r) { r.Register<ParentNull>("ParentNull"); }

void ParentNull::OnEnable() { transform().SetParent(nullptr, true); }

}  // namespace rb
