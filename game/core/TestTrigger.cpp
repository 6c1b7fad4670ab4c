#include "TestTrigger.h"

#include "EventManager.h"
#include "assets/TypeRegistry.h"
#include "input/InputState.h"

namespace rb {

void TestTrigger::Register(TypeRegistry& r) { r.Register<TestTrigger>("TestTrigger"); }

void TestTrigger::Update() {
  if (Input::GetKeyDown("space")) EventManager::TriggerEvent("Test");
}

}  // namespace rb
