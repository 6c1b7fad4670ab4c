#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Template.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// How strong the computer opponent plays.
enum class CpuDifficulty { Easy, Normal, Hard, Expert };
template <>
struct EnumNames<CpuDifficulty> {
  static constexpr std::array<std::string_view, 4> names = {"Easy", "Normal", "Hard", "Expert"};
};

/// The framework's game modes.
enum class FightingMode { Story, Versus, Training };
template <>
struct EnumNames<FightingMode> {
  static constexpr std::array<std::string_view, 3> names = {"Story", "Versus", "Training"};
};

/// One fighter of the roster.
struct CharacterEntry {
  std::string name;
  /// Sprite shown on the roster tile; empty draws the tile in `color`.
  std::string portrait;
  Color color{0.5f, 0.5f, 0.5f, 1};
  /// Shown on the selection stand and in battle; may be null.
  std::shared_ptr<Template> model;
  int lifePoints = 1000;
  int maxGaugePoints = 100;
};

/// One stage: a template built for the battle, or an object of the scene shown for it.
struct StageEntry {
  std::string name;
  std::shared_ptr<Template> stageTemplate;
  Ref<GameObject> stageObject;
};

/// Scene form: {"name": "...", "portrait": "...", "color": ..., "model": "template",
/// "lifePoints": 1000, "maxGaugePoints": 100}; every key is optional.
template <>
struct FieldCodec<CharacterEntry> {
  static void Read(CharacterEntry& out, const nlohmann::json& v, LoadContext& ctx);
  static std::string Text(const CharacterEntry& c);
};
/// Scene form: {"name": "...", "stageTemplate": "template" or null, "stageObject": id or null}.
template <>
struct FieldCodec<StageEntry> {
  static void Read(StageEntry& out, const nlohmann::json& v, LoadContext& ctx);
  static std::string Text(const StageEntry& s);
};

/// The fighting framework's settings and the choices of the match being set up, one per scene.
/// Screens and the game read the live one through Current().
class FightingConfig : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Publishes this config as the live one (a second one is refused with a log line).
  void Awake() override;
  void OnDestroy() override;

  /// The live config, or null.
  static FightingConfig* Current();

  /// The roster entries selectable in `mode`: the names listed for it, in that order (unknown
  /// names are logged and skipped), or the whole roster when the list is empty.
  std::vector<const CharacterEntry*> SelectableCharacters(FightingMode mode) const;
  /// The roster entry called `name`, or null.
  const CharacterEntry* FindCharacter(const std::string& name) const;
  /// The stage chosen for the next battle (selectedStage kept within the list), or null.
  const StageEntry* SelectedStage() const;
  std::vector<CharacterEntry> characters;
  std::vector<StageEntry> stages;
  int selectedStage = 0;
  /// The configured fighters (story mode fights with these) ...
  CharacterEntry player1Character;
  CharacterEntry player2Character;
  /// ... and the names chosen on the character selection screen for the match being set up.
  std::string player1Choice;
  std::string player2Choice;
  bool player2IsCpu = true;
  float roundTimer = 99;
  int totalRounds = 3;
  float screenFadeDuration = 0.25f;
  CpuDifficulty cpuDifficulty = CpuDifficulty::Normal;
  FightingMode mode = FightingMode::Versus;
  /// The battle camera holds still while set: a debug control's switch (freeephy), which the
  /// battle leaves alone.
  bool freezeCamera = false;
  /// Draw the fighters' hit and hurt boxes (training's menu sets it; the fighter presenter reads
  /// it).
  bool showBoxes = false;
  /// Names of the fighters each mode offers (empty: the whole roster).
  std::vector<std::string> storyModeCharacters;
  std::vector<std::string> versusModeCharacters;
  std::vector<std::string> trainingModeCharacters;
};

}  // namespace rb
