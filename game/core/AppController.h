#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// Application-wide settings: typed properties over the settings keys of the store, and the
/// three quality levels the adaptive quality controller switches between.
class AppController : public Behaviour {
 public:
  /// Registers the class, its fields, the property setters and LoadQuality as actions.
  static void Register(TypeRegistry& registry);

  /// Publishes this controller (kept across scene loads) and takes over the editor values.
  void Awake() override;
  /// Applies the stored volumes to the mixer.
  void Start() override;

  // Each getter stores what it read in its cache field; each setter writes, caches and saves.
  /// "Coins", default DC.
  int Coins();
  /// Writes "Coins" and saves.
  void SetCoins(int value);
  /// "HighScore", default 0.
  int HighScore();
  /// Writes "HighScore" and saves.
  void SetHighScore(int value);
  /// "SelectedVehicle", default 1.
  int SelectedVehicle();
  /// Writes "SelectedVehicle" and saves.
  void SetSelectedVehicle(int value);
  /// "SelectedCharacter", default 1.
  int SelectedCharacter();
  /// Writes "SelectedCharacter" and saves.
  void SetSelectedCharacter(int value);
  /// "SelectedWeapon", default 1.
  int SelectedWeapon();
  /// Writes "SelectedWeapon" and saves.
  void SetSelectedWeapon(int value);
  /// "SelectedLevel", default 1.
  int SelectedLevel();
  /// Writes "SelectedLevel" and saves.
  void SetSelectedLevel(int value);
  /// "UnlockedLevels", default 1.
  int UnlockedLevels();
  /// Writes "UnlockedLevels" and saves.
  void SetUnlockedLevels(int value);
  /// "Quality", default 3: 1 low, 2 medium, anything else high.
  int Quality();
  /// Writes "Quality" and saves.
  void SetQuality(int value);
  // The volumes are attenuations in decibels (game/core/Volume.h): 0 full, -80 and below silent.
  /// "MasterVol", default 0.
  int MasterVol();
  /// Writes "MasterVol", saves and applies the volumes.
  void SetMasterVol(int value);
  /// "MusicVol", default 0.
  int MusicVol();
  /// Writes "MusicVol", saves and applies the volumes.
  void SetMusicVol(int value);
  /// "SfxVol", default 0.
  int SfxVol();
  /// Writes "SfxVol", saves and applies the volumes.
  void SetSfxVol(int value);
  /// Sets the mixer's master, Music and Effects gains from the stored volumes; nothing without
  /// an audio system.
  void ApplyVolumes();

  /// Applies the stored quality choice with the published controller's indices.
  void LoadQuality();

  /// Coin balance assumed when "Coins" is absent.
  int DefaultCoins = 500;
  /// Copy of DefaultCoins of the last controller created; the default of Coins().
  static int DC;
  /// Caches of the values last read by the matching properties.
  int coins = 0, highScore = 0, selectedLevel = 0, selectedVehicle = 0, selectedCharacter = 0,
      selectedWeapon = 0, unlockedLevels = 0;
  /// Caches of the values last read by the matching properties (and LoadQuality for quality).
  int quality = 0, masterVol = 0, musicVol = 0, sfxVol = 0;
  /// Store links per phone platform, from the scene.
  std::string RateUsAndroid, RateUsIphone, MoreGamesAndroid, MoreGamesIphone;
  /// The links in effect (the Android ones), set when the controller is created.
  std::string RateUs, MoreGames;
  /// The object this controller claimed when it was created.
  Ref<GameObject> instance;
  /// The controller in effect.
  static Ref<AppController> Instance;
  /// Engine quality levels used for low, medium and high.
  int LowIndex = 1;
  /// See LowIndex.
  int MedIndex = 3;
  /// See LowIndex.
  int HighIndex = 5;

 private:
  int Read(const char* key, int defaultValue, int& cache);
  void Write(const char* key, int value, int& cache);
};

}  // namespace rb
