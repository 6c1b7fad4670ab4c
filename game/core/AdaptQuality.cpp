/*
 * Keeps a running mean of the frame rate and lets a coroutine turn it into a quality level. Update
 * feeds the mean each frame, FixedUpdate displays it, and Adapt compares it with two thresholds,
 * applies an index taken from AppController and clears it for the next round. One published object
 * survives scene loads and owns the loop.
 */
#include "game/core/AdaptQuality.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/ConfigFile.h"

#include "game/core/AppController.h"

namespace rb {

Ref<GameObject> AdaptQuality::instance;
bool AdaptQuality::adaptive = true;

void AdaptQuality::Register(TypeRegistry& r) {
  r.Register<AdaptQuality>("AdaptQuality")
      .Field("numberOfDataPoints", &AdaptQuality::numberOfDataPoints)
      .Field("currentAverageFps", &AdaptQuality::currentAverageFps)
      .Field("interval", &AdaptQuality::interval)
      .Field("FPSText", &AdaptQuality::FPSText)
      .Field("MaxLowFPS", &AdaptQuality::MaxLowFPS)
      .Field("MaxMedFPS", &AdaptQuality::MaxMedFPS)
      .Field("DebugFPS", &AdaptQuality::DebugFPS)
      // The engine's quality level in force (0..5), which this controller switches.
      .Property("qualityLevel",
                [](const AdaptQuality&) { return QualitySettings::GetQualityLevel(); });
}

void AdaptQuality::Awake() {
  if (instance) {
    Destroy(gameObject());
    return;
  }
  instance = &gameObject();
  DontDestroyOnLoad(gameObject());
}

void AdaptQuality::Start() {
  // Keeps a duplicate that Awake has marked for destruction from starting a second loop.
  if (instance.get() != &gameObject()) return;
  if (!adaptive) {
    Log::Info(fmt::format("AdaptQuality: the quality level is pinned at {}; adaptive quality off",
                          QualitySettings::GetQualityLevel()));
    return;
  }
  StartCoroutine(Adapt());
}

float AdaptQuality::UpdateCumulativeAverageFPS(float newFPS) {
  int n = numberOfDataPoints + 1;
  // Needs no stored sum: with a mean of 30 over 2 frames and a new 60, n is 3 and the mean becomes
  // 30 + 30 / 3 = 40.
  currentAverageFps += (newFPS - currentAverageFps) / static_cast<float>(n);
  numberOfDataPoints = n;
  return currentAverageFps;
}

void AdaptQuality::Update() {
  float dt = Time::unscaledDeltaTime();
  // A frame with no elapsed time is left out, as its rate would be a division by zero.
  if (dt > 0) UpdateCumulativeAverageFPS(1.0f / dt);
}

void AdaptQuality::FixedUpdate() {
  if (DebugFPS) Log::Info(fmt::format("{} FPS", static_cast<int>(currentAverageFps)));
  if (!FPSText) return;
  const ConfigFile* config = ConfigFile::Current();
  const bool shown = DebugFPS || (config && config->values().fpsOverlay);
  // The label is emptied rather than hidden when the overlay is off.
  FPSText->SetText(shown ? fmt::format("{} FPS", currentAverageFps) : std::string());
}

Sequence AdaptQuality::Adapt() {
  while (true) {
    // This second also gathers the frames for the decision, since the mean is cleared just before
    // the loop returns here.
    co_await seconds(1);
    // The player chose a level in the settings: it holds for the rest of the run.
    if (!adaptive) co_return;
    if (DebugFPS) Log::Info(fmt::format("Current Average Framerate is: {}", currentAverageFps));
    AppController* c = AppController::Instance.get();
    if (!c) {
      Log::Error("AdaptQuality needs a published AppController to pick quality levels");
    } else if (currentAverageFps < static_cast<float>(MaxLowFPS)) {
      QualitySettings::SetQualityLevel(c->LowIndex, true);
    } else if (currentAverageFps < static_cast<float>(MaxMedFPS)) {
      // The comparisons are strict: with the default limits a mean of exactly 20 lands here and
      // exactly 40 goes to HighIndex.
      QualitySettings::SetQualityLevel(c->MedIndex, false);
    } else {
      QualitySettings::SetQualityLevel(c->HighIndex, true);
    }
    // A wait always lasts at least a frame, so an interval of 1 s or less skips it: the next
    // decision then follows a second after this one, not a frame later.
    if (interval > 1) co_await seconds(interval - 1.0f);
    // Cleared after the long wait, not before it: with an interval of 5 the frames of those 4
    // seconds are dropped, and the next decision rests on about the last second alone.
    numberOfDataPoints = 0;
    currentAverageFps = 0;
  }
}

}  // namespace rb
