/*
 * On Space in building mode, gives a group of blocks random scales one after another through a
 * coroutine. The block list is gathered once at start, and the mode and colour options are read
 * from the shared testManager, so without a live one the key does nothing.
 */
#include "game/effects/testBuildings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"
#include "engine/render/MeshRenderer.h"

#include "game/effects/testManager.h"

namespace rb {

void testBuildings::Register(TypeRegistry& r) {
  r.Register<testBuildings>("testBuildings")
      .Field("T", &testBuildings::T)
      .Field("waitTime", &testBuildings::waitTime)
      .Field("maxHeight", &testBuildings::maxHeight);
}

void testBuildings::Start() {
  T.clear();
  for (Transform* t : gameObject().GetComponentsInChildren<Transform>()) T.emplace_back(t);
}

void testBuildings::Update() {
  if (!Input::GetKeyDown("space")) return;
  if (!testManager::instance || !testManager::instance->BuildingMode) return;
  StartCoroutine(Build());
}

Sequence testBuildings::Build() {
  // Entry 0 is the parent itself; scaling it would stretch the whole group, so the loop starts at
  // 1.
  for (size_t i = 1; i < T.size(); ++i) {
    co_await seconds(waitTime);
    // Tested after the wait, because a block can go away while the sequence is suspended.
    if (!T[i]) continue;
    float x = Random::Range(0.9f, 1.8f);
    float y = Random::Range(1.0f, maxHeight);
    float z = Random::Range(0.9f, 1.8f);
    T[i]->SetLocalScale({x, y, z});
    if (testManager::instance && testManager::instance->Randomize)
      if (auto* renderer = T[i]->gameObject().GetComponent<MeshRenderer>())
        renderer->material().color = RandomBlockColor();
  }
}

}  // namespace rb
