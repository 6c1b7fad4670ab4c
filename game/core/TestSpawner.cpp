/*
 * Builds copies of a template along a line, with count and pos as the running state that Spawn
 * advances and both resets clear. Reset leaves the existing copies in place.
 */
#include "game/core/TestSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void TestSpawner::Register(TypeRegistry& r) {
  r.Register<TestSpawner>("TestSpawner")
      .Field("SpawnObj", &TestSpawner::SpawnObj)
      .Field("StartPos", &TestSpawner::StartPos)
      .Field("Offset", &TestSpawner::Offset)
      .Field("pos", &TestSpawner::pos)
      .Field("count", &TestSpawner::count)
      .Action("Spawn", &TestSpawner::Spawn)
      .Action("Reset", &TestSpawner::Reset)
      .Action("FullReset", &TestSpawner::FullReset);
}

GameObject* TestSpawner::Spawn() {
  if (!SpawnObj) {
    Log::Error("core", "TestSpawner on '{}' has no SpawnObj", gameObject().name());
    return nullptr;
  }
  // The step is added before placing, so the first copy is not at StartPos itself: with StartPos x
  // = 0 and Offset x = 2, the copies stand at 2, 4, 6.
  if (count == 0) pos = StartPos;
  pos += Offset;
  GameObject* copy = Instantiate(*SpawnObj, pos, Quaternion(1, 0, 0, 0));
  if (!copy) return nullptr;
  ++count;
  copy->SetName("Object " + std::to_string(count));
  copy->transform().SetParent(&transform(), true);
  return copy;
}

void TestSpawner::Reset() {
  count = 0;
  pos = Vector3(0);
}

void TestSpawner::FullReset() {
  Reset();
  // Handles are collected before anything is destroyed, because destroying a parent takes its
  // children with it; their handles then test false and are skipped.
  std::vector<Ref<GameObject>> below;
  for (Transform* t : gameObject().GetComponentsInChildren<Transform>()) {
    if (t != &transform()) below.emplace_back(&t->gameObject());
  }
  for (auto& ref : below) {
    if (ref) DestroyImmediate(*ref);
  }
}

}  // namespace rb
