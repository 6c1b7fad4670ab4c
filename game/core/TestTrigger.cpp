/*
 * Polls the space key in Update and turns a press into "Test", the event that TestListener
 * subscribes to while enabled.
 */
#include "game/core/TestTrigger.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"

#include "game/core/EventManager.h"

namespace rb {

void TestTrigger::Register(TypeRegistry& r) { r.Register<TestTrigger>("TestTrigger"); }

void TestTrigger::Update() {
  if (Input::GetKeyDown("space")) EventManager::TriggerEvent("Test");
}

}  // namespace rb
