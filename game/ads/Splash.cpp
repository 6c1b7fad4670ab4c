#include "game/ads/Splash.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"

#include "game/ads/AdsManager.h"

namespace rb {
namespace {

// Build index of the main scene: menus, fighter screens, level map and battles.
constexpr int kMainSceneIndex = 1;
// The engine's load progress stops here while activation is held back.
constexpr float kLoadedProgress = 0.9f;
// Load ratio from which the main scene may appear.
constexpr float kActivationRatio = 0.9f;

}  // namespace

void Splash::Register(TypeRegistry& r) {
  r.Register<Splash>("Splash").Field("sliderBar", &Splash::sliderBar);
}

void Splash::Start() {
  if (sliderBar) sliderBar->gameObject().SetActive(false);
  StartCoroutine(LoadMainScene());
}

Sequence Splash::LoadMainScene() {
  std::shared_ptr<AsyncOperation> loading = SceneManager::Current().LoadSceneAsync(kMainSceneIndex);
  if (!loading) co_return;  // the engine has already failed with a message naming the scene
  loading->allowSceneActivation = false;
  bool reportedNoManager = false;
  while (!loading->isDone) {
    const float ratio = std::clamp(loading->progress / kLoadedProgress, 0.0f, 1.0f);
    if (sliderBar) sliderBar->SetValue(ratio);
    bool mayStart = false;
    if (AdsManager::instance) {
      mayStart = AdsManager::instance->canStartGame;
    } else {
      // Without an ads manager there is no app-open flow to wait for.
      if (!reportedNoManager) {
        Log::Error("ads",
                   "Splash: no AdsManager is live; the game starts without waiting for ads.");
        reportedNoManager = true;
      }
      mayStart = true;
    }
    if (ratio >= kActivationRatio && mayStart) loading->allowSceneActivation = true;
    co_await nextFrame();
  }
}

}  // namespace rb
