#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "engine/assets/Template.h"
#include "engine/model/ModelManifest.h"
#include "engine/render/ParticleSystem.h"

#include "fighting/BattleSounds.h"
#include "fighting/battle/Battle.h"
#include "fighting/battle/BattleState.h"

namespace rb {

/// The colour a mirror match's player 2 wears instead of `c`: saturated colours are turned to
/// their complement (same brightness), greys and pale tones stay.
Color AlternateColour(const Color& c);
/// Recolours every material of `model` and its children with AlternateColour.
void WearAlternateColours(GameObject& model);

class BattleCamera;
class BattleSession;
class GameObject;
class TypeRegistry;

/// Shows the match the battle session runs in 3D while the session's battle interface shows (and
/// while the game is paused over it): the chosen stage (FightingConfig's selected stage), both
/// fighters' models (each roster entry's model template) and their projectiles, the battle
/// camera framing the fighters (snapped to them on the first frame of every round, rising with a
/// jump), sparks at every hit by its strength (a heavy hit, one whose move stops the fight for
/// heavyHitstop frames or more, bursts the heavy sparks and shakes the camera), a block burst at
/// every blocked hit, a flash of light at a knockout and the sounds of the session's cues
/// (BattleSounds). It takes everything down when the battle leaves the screen.
///
/// Each frame it places every model where the simulation has it, between the last two 60 Hz
/// states by the session's step fraction: a stage pixel is 1 / pixelsPerUnit world units (at 100,
/// a centimetre: the 175-pixel-tall fighter stands 1.75 units tall, the ±600-pixel stage spans
/// ±6 units), x to the right, y up, the fighters on z = 0 looking along ±X (the models look along
/// +Z). It poses each model from the state through the clips of its Animation (ChoosePose; for a
/// model the model manifest lists, through its clips, ModelPose), cross-fading crossFade seconds
/// between poses of consecutive steps; any other state shows its pose at once, so a restored or
/// replayed state shows the pose it showed before. With showBoxes it draws the
/// current hurt boxes (green), hit boxes (red) and projectile boxes (orange) as lines.
class BattleStage : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// Runs after every Update, so it shows the steps the session took this frame.
  void LateUpdate() override;
  void OnDisable() override;

  /// True while the battle is on screen and its models are built.
  bool isShowing() const { return showing_; }
  /// Fighter `side`'s model, or null (not showing, or no model template for the fighter).
  GameObject* fighterModel(size_t side) const;
  /// The clip the fighter's model was last given.
  const std::string& fighterClip(size_t side) const { return clips_[side]; }

  /// The world point of stage point (x, y) in stage pixels.
  Vector3 ToWorld(float x, float y) const;
  /// Where a fighter's model stands `fraction` (0 to 1) of the way from its state `from` to `to`.
  Vector3 FighterPosition(const fighting::FighterState& from, const fighting::FighterState& to,
                          float fraction) const;

  Ref<BattleSession> session;
  /// The battle camera; its object is switched on only while the battle shows, so the menus
  /// draw on the plain background of a frame without a camera.
  Ref<BattleCamera> battleCamera;
  /// Bursts sparkCount particles at each light hit.
  Ref<ParticleSystem> sparks;
  int sparkCount = 28;
  /// Bursts heavySparkCount particles at each heavy hit (sparks when not set).
  Ref<ParticleSystem> heavySparks;
  int heavySparkCount = 48;
  int heavyHitstop = 11;
  /// How far a heavy hit shakes the camera, world units.
  float shakeStrength = 0.06f;
  /// Bursts blockSparkCount particles where a hit was blocked.
  Ref<ParticleSystem> blockSparks;
  int blockSparkCount = 20;
  /// Built at a knockout and removed flashSeconds later (a light with a Lighting fade).
  std::shared_ptr<Template> knockoutFlash;
  float flashSeconds = 1.5f;
  Color projectileColor{0.45f, 0.85f, 1, 1};
  float pixelsPerUnit = 100;
  /// The share of the view's width on the left the camera keeps the fighters out of while
  /// training shows its frame-data table there.
  float frameDataClearance = 0.45f;
  /// Always draws the boxes the simulation checks this frame (a debug view); the training mode
  /// asks for them through FightingConfig::showBoxes.
  bool showBoxes = false;
  /// Seconds a new pose takes to blend in from the last (a move holds its clip at its frame).
  float crossFade = 0.08f;

 private:
  const ModelManifest::Entry* ManifestEntry(GameObject* model);
  bool BattleOnScreen() const;
  void Build();
  void TakeDown();
  void Place(const fighting::BattleState& from, const fighting::BattleState& to, float fraction);
  void Pose(const fighting::BattleState& state);
  void ShowEvents();
  void Burst(ParticleSystem& system, int count, const fighting::BattleEvent& event);
  void DrawBoxes(const fighting::BattleState& state) const;

  bool showing_ = false;
  std::array<Ref<GameObject>, 2> fighters_;
  std::array<const ModelManifest::Entry*, 2> models_{};  // the fighters' manifest entries
  std::shared_ptr<ModelManifest> manifest_;
  std::optional<uint32_t> posedFrame_;  // the state frame last posed
  int posedRound_ = 0;                  // and its round
  std::array<Ref<GameObject>, 2> projectiles_;
  std::array<std::string, 2> clips_;
  std::array<std::string, 2> missingClip_;  // reported once until another clip is missing
  Ref<GameObject> stage_;
  bool stageBuilt_ = false;  // stage_ was built from a template (else it is a scene object)
  BattleSounds sounds_;
  int framedRound_ = 0;      // the round the camera was last snapped to
};

}  // namespace rb
