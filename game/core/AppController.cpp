/*
 * Puts the game's settings behind integer getters and setters that go to PlayerPrefs on each call.
 * Getters pass through Read and setters through Write, so the store decides and the member fields
 * are only copies. The volume setters go on to ApplyVolumes, which reads all three volumes back
 * and hands them to the mixer. Awake has to come first: it fills DC, the default of Coins(), and
 * publishes Instance, from which LoadQuality takes its level indices.
 */
#include "game/core/AppController.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/audio/AudioSystem.h"
#include "engine/store/PlayerPrefs.h"

#include "game/core/Volume.h"

namespace rb {

int AppController::DC = 0;
Ref<AppController> AppController::Instance;

// An action runs the setter, so it saves and, for a volume, reaches the mixer. Writing a cache
// field such as coins changes only the copy, which the next getter call overwrites.
void AppController::Register(TypeRegistry& r) {
  r.Register<AppController>("AppController")
      .Field("DefaultCoins", &AppController::DefaultCoins)
      .Field("coins", &AppController::coins)
      .Field("highScore", &AppController::highScore)
      .Field("selectedLevel", &AppController::selectedLevel)
      .Field("selectedVehicle", &AppController::selectedVehicle)
      .Field("selectedCharacter", &AppController::selectedCharacter)
      .Field("selectedWeapon", &AppController::selectedWeapon)
      .Field("unlockedLevels", &AppController::unlockedLevels)
      .Field("quality", &AppController::quality)
      .Field("masterVol", &AppController::masterVol)
      .Field("musicVol", &AppController::musicVol)
      .Field("sfxVol", &AppController::sfxVol)
      .Field("RateUsAndroid", &AppController::RateUsAndroid)
      .Field("RateUsIphone", &AppController::RateUsIphone)
      .Field("MoreGamesAndroid", &AppController::MoreGamesAndroid)
      .Field("MoreGamesIphone", &AppController::MoreGamesIphone)
      .Field("RateUs", &AppController::RateUs)
      .Field("MoreGames", &AppController::MoreGames)
      .Field("LowIndex", &AppController::LowIndex)
      .Field("MedIndex", &AppController::MedIndex)
      .Field("HighIndex", &AppController::HighIndex)
      // The settings themselves: reading one reads the store (and refreshes its cache field).
      .Property("Coins", &AppController::Coins)
      .Property("HighScore", &AppController::HighScore)
      .Property("SelectedVehicle", &AppController::SelectedVehicle)
      .Property("SelectedCharacter", &AppController::SelectedCharacter)
      .Property("SelectedWeapon", &AppController::SelectedWeapon)
      .Property("SelectedLevel", &AppController::SelectedLevel)
      .Property("UnlockedLevels", &AppController::UnlockedLevels)
      .Property("Quality", &AppController::Quality)
      .Property("MasterVol", &AppController::MasterVol)
      .Property("MusicVol", &AppController::MusicVol)
      .Property("SfxVol", &AppController::SfxVol)
      .Action("SetCoins", &AppController::SetCoins)
      .Action("SetHighScore", &AppController::SetHighScore)
      .Action("SetSelectedVehicle", &AppController::SetSelectedVehicle)
      .Action("SetSelectedCharacter", &AppController::SetSelectedCharacter)
      .Action("SetSelectedWeapon", &AppController::SetSelectedWeapon)
      .Action("SetSelectedLevel", &AppController::SetSelectedLevel)
      .Action("SetUnlockedLevels", &AppController::SetUnlockedLevels)
      .Action("SetQuality", &AppController::SetQuality)
      .Action("SetMasterVol", &AppController::SetMasterVol)
      .Action("SetMusicVol", &AppController::SetMusicVol)
      .Action("SetSfxVol", &AppController::SetSfxVol)
      .Action("ApplyVolumes", &AppController::ApplyVolumes)
      .Action("LoadQuality", &AppController::LoadQuality);
}

void AppController::Awake() {
  // The test looks at this controller's own field, so every controller created publishes itself.
  if (!instance) {
    instance = &gameObject();
    // Replaces whatever was published before, so LoadQuality and AdaptQuality::Decide use the
    // indices of the controller that awoke last.
    Instance = this;
    DontDestroyOnLoad(gameObject());
  } else {
    Destroy(gameObject());
  }
  // DC is static, so this default serves Coins() on every controller. It counts only while "Coins"
  // is absent: CurrencyManager::Awake, with its default key, writes its own starting balance
  // there.
  DC = DefaultCoins;
  RateUs = RateUsAndroid;
  MoreGames = MoreGamesAndroid;
}

void AppController::Start() { ApplyVolumes(); }

// Writes nothing to the store: a default reaches the caller and the cache, and the key stays
// absent.
int AppController::Read(const char* key, int defaultValue, int& cache) {
  cache = PlayerPrefs::GetInt(key, defaultValue);
  return cache;
}

// Takes any value unchecked and saves on each call, so a run of setters saves once per setter.
void AppController::Write(const char* key, int value, int& cache) {
  cache = value;
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

int AppController::Coins() { return Read("Coins", DC, coins); }
// Raises no coinsChangedEvent, unlike the wallet's AddCoins and SubtractCoins, which by default
// work on this same key.
void AppController::SetCoins(int v) { Write("Coins", v, coins); }
int AppController::HighScore() { return Read("HighScore", 0, highScore); }
void AppController::SetHighScore(int v) { Write("HighScore", v, highScore); }
int AppController::SelectedVehicle() { return Read("SelectedVehicle", 1, selectedVehicle); }
void AppController::SetSelectedVehicle(int v) { Write("SelectedVehicle", v, selectedVehicle); }
int AppController::SelectedCharacter() { return Read("SelectedCharacter", 1, selectedCharacter); }
void AppController::SetSelectedCharacter(int v) {
  Write("SelectedCharacter", v, selectedCharacter);
}
int AppController::SelectedWeapon() { return Read("SelectedWeapon", 1, selectedWeapon); }
void AppController::SetSelectedWeapon(int v) { Write("SelectedWeapon", v, selectedWeapon); }
int AppController::SelectedLevel() { return Read("SelectedLevel", 1, selectedLevel); }
void AppController::SetSelectedLevel(int v) { Write("SelectedLevel", v, selectedLevel); }
int AppController::UnlockedLevels() { return Read("UnlockedLevels", 1, unlockedLevels); }
void AppController::SetUnlockedLevels(int v) { Write("UnlockedLevels", v, unlockedLevels); }
// The default 3 is neither 1 nor 2, so LoadQuality takes it as high.
int AppController::Quality() { return Read("Quality", 3, quality); }
// Only stores the choice; the engine's level changes when LoadQuality runs.
void AppController::SetQuality(int v) { Write("Quality", v, quality); }
int AppController::MasterVol() { return Read("MasterVol", 0, masterVol); }
// The write comes before ApplyVolumes because that reads the store again; the other way round the
// mixer would get the previous volume.
void AppController::SetMasterVol(int v) {
  Write("MasterVol", v, masterVol);
  ApplyVolumes();
}
int AppController::MusicVol() { return Read("MusicVol", 0, musicVol); }
void AppController::SetMusicVol(int v) {
  Write("MusicVol", v, musicVol);
  ApplyVolumes();
}
int AppController::SfxVol() { return Read("SfxVol", 0, sfxVol); }
void AppController::SetSfxVol(int v) {
  Write("SfxVol", v, sfxVol);
  ApplyVolumes();
}

void AppController::ApplyVolumes() {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;  // nothing plays, so there is nothing to set
  // The getters also refresh the three cache fields. An absent key gives 0, full volume, so a
  // first run plays unattenuated.
  volume::Apply(audio->mixer(), MasterVol(), MusicVol(), SfxVol());
}

// Reads the choice into this controller's own cache but takes the indices from Instance, which may
// be another controller. While AdaptQuality::adaptive is set, the level holds only until the next
// Decide.
void AppController::LoadQuality() {
  if (!Instance) {
    // Without a published controller there are no indices to switch to.
    Log::Error("core", "LoadQuality needs a published AppController");
    return;
  }
  // With the default indices a stored 1 gives engine level 1, 2 gives level 3, and anything else,
  // such as 0 or 7, gives level 5.
  int q = Read("Quality", 3, quality);
  if (q == 1) {
    QualitySettings::SetQualityLevel(Instance->LowIndex, true);
  } else if (q == 2) {
    // Medium alone passes false, just as AdaptQuality::Decide does, so both paths switch to it the
    // same way.
    QualitySettings::SetQualityLevel(Instance->MedIndex, false);
  } else {
    QualitySettings::SetQualityLevel(Instance->HighIndex, true);
  }
}

}  // namespace rb
