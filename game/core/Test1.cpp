#include "Test1.h"

#include "assets/TypeRegistry.h"

namespace rb {

void Test1::Register(TypeRegistry& r) { r.Register<Test1>("Test1"); }

}  // namespace rb
