#include "GameTypes.h"

#include "assets/TypeRegistry.h"

namespace rb {

void RegisterGameTypes(TypeRegistry&) {}

}  // namespace rb
