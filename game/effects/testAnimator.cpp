/*
 * Start gathers the blocks and takes the first one's height and green as the reference for the
 * whole group. Update launches Bump on Space, which pushes the blocks up one by one, and
 * FixedUpdate colours them by height meanwhile. The options come from the live testManager;
 * without one, both count as off.
 */
#include "game/effects/testAnimator.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

#include "game/effects/testManager.h"

namespace rb {

void testAnimator::Register(TypeRegistry& r) {
  r.Register<testAnimator>("testAnimator")
      .Field("T", &testAnimator::T)
      .Field("waitTime", &testAnimator::waitTime)
      .Field("xForce", &testAnimator::xForce)
      .Field("tempy", &testAnimator::tempy)
      .Field("tempg", &testAnimator::tempg);
}

void testAnimator::Start() {
  T.clear();
  // The list begins with this object itself, so the blocks start at index 1 and the loops below
  // skip entry 0.
  for (Transform* t : gameObject().GetComponentsInChildren<Transform>()) T.emplace_back(t);
  Log::Info("effects", "{}", T.size());
  if (T.size() < 2) {
    Log::Error("effects", "testAnimator on '{}' has no blocks below it", gameObject().name());
    return;
  }
  tempy = T[1]->position().y;
  if (auto* renderer = T[1]->gameObject().GetComponent<MeshRenderer>())
    tempg = renderer->material().color.g;
}

void testAnimator::Update() {
  if (!Input::GetKeyDown("space")) return;
  if (testManager::instance && testManager::instance->BuildingMode) return;
  StartCoroutine(Bump());
}

Sequence testAnimator::Bump() {
  for (size_t i = 1; i < T.size(); ++i) {
    // The wait comes before each push, the first included: three blocks at waitTime 1 are bumped
    // about 1, 2 and 3 seconds after the key press.
    co_await seconds(waitTime);
    // The block may have been destroyed during the wait.
    if (!T[i]) continue;
    GameObject& block = T[i]->gameObject();
    if (auto* body = block.GetComponent<RigidBody>())
      body->AddForce(Vector3(0, xForce, 0), ForceMode::Impulse);
    if (testManager::instance && testManager::instance->Randomize)
      if (auto* renderer = block.GetComponent<MeshRenderer>())
        renderer->material().color = RandomBlockColor();
  }
}

void testAnimator::FixedUpdate() {
  // Height colours would overwrite the random ones on the next physics step.
  if (testManager::instance &&
      (testManager::instance->Randomize || testManager::instance->BuildingMode))
    return;
  for (size_t i = 1; i < T.size(); ++i) {
    if (!T[i]) continue;
    float h = T[i]->position().y - tempy;
    // A block at or below the reference height keeps the last colour it was given. Two units above
    // it, red and blue are both 0.5.
    if (h <= 0) continue;
    if (auto* renderer = T[i]->gameObject().GetComponent<MeshRenderer>())
      renderer->material().color = {h * 0.25f, tempg, 1.0f - h * 0.25f, 1.0f};
  }
}

}  // namespace rb
