#pragma once
#include <string>

#include "core/Behaviour.h"
#include "core/Ref.h"

namespace rb {

class TypeRegistry;

/// Application-wide settings: typed properties over the settings keys of the store, and the
/// three quality levels the adaptive quality controller switches between.
class AppController : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void Awake() override;

  // Each getter stores what it read in its cache field; each setter writes, caches and saves.
  int Coins();
  void SetCoins(int value);
  int HighScore();
  void SetHighScore(int value);
  int SelectedVehicle();
  void SetSelectedVehicle(int value);
  int SelectedCharacter();
  void SetSelectedCharacter(int value);
  int SelectedWeapon();
  void SetSelectedWeapon(int value);
  int SelectedLevel();
  void SetSelectedLevel(int value);
  int UnlockedLevels();
  void SetUnlockedLevels(int value);
  int Quality();
  void SetQuality(int value);
  int MasterVol();
  void SetMasterVol(int value);
  int MusicVol();
  void SetMusicVol(int value);
  int SfxVol();
  void SetSfxVol(int value);

  /// Applies the stored quality choice: 1 low, 2 medium, anything else high.
  void LoadQuality();

  int DefaultCoins = 500;
  static int DC;
  int coins = 0, highScore = 0, selectedLevel = 0, selectedVehicle = 0, selectedCharacter = 0,
      selectedWeapon = 0, unlockedLevels = 0;
  int quality = 0, masterVol = 0, musicVol = 0, sfxVol = 0;
  std::string RateUsAndroid, RateUsIphone, MoreGamesAndroid, MoreGamesIphone;
  std::string RateUs, MoreGames;
  Ref<GameObject> instance;
  static Ref<AppController> Instance;
  int LowIndex = 1;
  int MedIndex = 3;
  int HighIndex = 5;

 private:
  int Read(const char* key, int defaultValue, int& cache);
  void Write(const char* key, int value, int& cache);
};

}  // namespace rb
