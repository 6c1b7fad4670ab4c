/*
 * Binds the same object and method on enabling and again on disabling; the second Bind builds a
 * new handler, so removal depends on the delegate matching handlers by their target and both calls
 * must name the same method.
 */
#include "game/core/TestListener.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "game/core/EventManager.h"

namespace rb {

void TestListener::Register(TypeRegistry& r) {
  r.Register<TestListener>("TestListener").Action("SomeFunction", &TestListener::SomeFunction);
}

void TestListener::OnEnable() {
  EventManager::StartListening("Test",
                               EventManager::Event::Bind(this, &TestListener::SomeFunction));
}

void TestListener::OnDisable() {
  EventManager::StopListening("Test", EventManager::Event::Bind(this, &TestListener::SomeFunction));
}

void TestListener::SomeFunction() { Log::Info("core", "SomeFunction has been called"); }

}  // namespace rb
