#include "game/core/AdaptQuality.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/ConfigFile.h"
#include "engine/store/PlayerPrefs.h"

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
  if (instance.get() != &gameObject()) return;
  if (adaptive) {
    RestoreChosenLevel();
  } else {
    Log::Info("core", "AdaptQuality: the quality level is pinned at {}; adaptive quality off",
              QualitySettings::GetQualityLevel());
  }
  // The loop runs even while a level is pinned, so that "Auto" in the settings can hand the
  // choice back to the frame rate.
  StartCoroutine(Adapt());
}

void AdaptQuality::RestoreChosenLevel() {
  const int chosen = PlayerPrefs::GetInt(kChosenLevelKey, -1);
  if (chosen == -1) return;
  if (chosen < 0 || chosen >= QualityLevelState::kLevelCount) {
    Log::Error("core",
               "AdaptQuality: stored quality level {} does not exist; the frame rate "
               "chooses the level",
               chosen);
    return;
  }
  QualitySettings::SetQualityLevel(chosen, true);
  adaptive = false;
  Log::Info("core",
            "AdaptQuality: the player's quality level {} ({}) holds; adaptive quality "
            "off",
            chosen, QualitySettings::names()[chosen]);
}

void AdaptQuality::Choose(std::optional<int> level) {
  if (level) {
    *level = std::clamp(*level, 0, QualityLevelState::kLevelCount - 1);
    QualitySettings::SetQualityLevel(*level, true);
  }
  adaptive = !level;
  PlayerPrefs::SetInt(kChosenLevelKey, level.value_or(-1));
  PlayerPrefs::Save();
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
  if (dt > 0) UpdateCumulativeAverageFPS(1.0f / dt);
  if (!FPSText) return;
  const ConfigFile* config = ConfigFile::Current();
  if (!DebugFPS && !(config && config->values().fpsOverlay)) {
    FPSText->SetText(std::string());
    return;
  }
  // Right after a reset no frame has been counted yet: the counter keeps what it showed rather
  // than reading 0.
  if (numberOfDataPoints == 0) return;
  FPSText->SetText(fmt::format("{} FPS", std::lround(currentAverageFps)));
}

void AdaptQuality::FixedUpdate() {
  if (DebugFPS) Log::Info("core", "{} FPS", static_cast<int>(currentAverageFps));
}

void AdaptQuality::Decide() const {
  AppController* c = AppController::Instance.get();
  if (!c) {
    Log::Error("core", "AdaptQuality needs a published AppController to pick quality levels");
  } else if (currentAverageFps < static_cast<float>(MaxLowFPS)) {
    QualitySettings::SetQualityLevel(c->LowIndex, true);
  } else if (currentAverageFps < static_cast<float>(MaxMedFPS)) {
    QualitySettings::SetQualityLevel(c->MedIndex, false);
  } else {
    QualitySettings::SetQualityLevel(c->HighIndex, true);
  }
}

Sequence AdaptQuality::Adapt() {
  while (true) {
    co_await seconds(1);
    if (DebugFPS) Log::Info("core", "Current Average Framerate is: {}", currentAverageFps);
    // A level chosen by the player or on the command line holds.
    if (adaptive) Decide();
    // A wait always lasts at least a frame, so an interval of 1 s or less skips it: the next
    // decision then follows a second after this one, not a frame later.
    if (interval > 1) co_await seconds(interval - 1.0f);
    numberOfDataPoints = 0;
    currentAverageFps = 0;
  }
}

}  // namespace rb
