#include "CustomPrefs.h"

#include "assets/TypeRegistry.h"

namespace rb {

void CustomPrefs::Register(TypeRegistry& r) { r.Register<CustomPrefs>("CustomPrefs"); }

}  // namespace rb
