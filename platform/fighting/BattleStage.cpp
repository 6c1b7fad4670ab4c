#include "fighting/BattleStage.h"

#include <algorithm>

#include "engine/core/DebugLines.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"
#include "engine/model/Model.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include "fighting/BattleCamera.h"
#include "fighting/BattleSession.h"
#include "fighting/FighterPose.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"
#include "fighting/battle/Boxes.h"

namespace rb {
namespace {

using namespace fighting;

constexpr float kPixel = 1.0f / kSubUnits;  // stage pixels per sub-unit
// The most steps a slow frame takes at once; further apart, two states are not consecutive.
constexpr uint32_t kStepsPerFrame = 4;

const glm::vec4 kHurtColor{0.2f, 1, 0.3f, 1};
const glm::vec4 kHitColor{1, 0.2f, 0.2f, 1};
const glm::vec4 kProjectileColor{1, 0.6f, 0.1f, 1};

// The models look along +Z; a fighter facing right looks along +X.
Quaternion Facing(int8_t facing) { return Rotation::Euler({0, facing >= 0 ? 90.0f : -90.0f, 0}); }

}  // namespace

Color AlternateColour(const Color& c) {
  // Saturated colours (clothes) turn halfway round the colour wheel; greys, whites, blacks and
  // the pale skin tones stay, so the figure reads as the same fighter in other clothes.
  const float high = std::max({c.r, c.g, c.b});
  const float low = std::min({c.r, c.g, c.b});
  // The test for high keeps black from dividing by zero. Skin of (1, 0.8, 0.7) has a saturation of
  // 0.3 and stays as it is.
  if (high <= 0 || (high - low) / high < 0.6f) return c;
  // Mirrors each channel between the highest and the lowest, so both extremes survive: (0.8, 0.2,
  // 0.2) becomes (0.2, 0.8, 0.8).
  return {high + low - c.r, high + low - c.g, high + low - c.b, c.a};
}

void WearAlternateColours(GameObject& model) {
  for (MeshRenderer* renderer : model.GetComponentsInChildren<MeshRenderer>(true))
    for (MeshMaterial& material : renderer->materials)
      material.color = AlternateColour(material.color);
  for (SkinnedMeshRenderer* renderer : model.GetComponentsInChildren<SkinnedMeshRenderer>(true))
    for (MeshMaterial& material : renderer->materials)
      material.color = AlternateColour(material.color);
}

void BattleStage::Register(TypeRegistry& r) {
  r.Register<BattleStage>("BattleStage")
      .Field("session", &BattleStage::session)
      .Field("battleCamera", &BattleStage::battleCamera)
      .Field("sparks", &BattleStage::sparks)
      .Field("sparkCount", &BattleStage::sparkCount)
      .Field("heavySparks", &BattleStage::heavySparks)
      .Field("heavySparkCount", &BattleStage::heavySparkCount)
      .Field("heavyHitstop", &BattleStage::heavyHitstop)
      .Field("shakeStrength", &BattleStage::shakeStrength)
      .Field("blockSparks", &BattleStage::blockSparks)
      .Field("blockSparkCount", &BattleStage::blockSparkCount)
      .Field("knockoutFlash", &BattleStage::knockoutFlash)
      .Field("flashSeconds", &BattleStage::flashSeconds)
      .Field("projectileColor", &BattleStage::projectileColor)
      .Field("pixelsPerUnit", &BattleStage::pixelsPerUnit)
      .Field("frameDataClearance", &BattleStage::frameDataClearance)
      .Field("showBoxes", &BattleStage::showBoxes)
      .Field("crossFade", &BattleStage::crossFade);
}

GameObject* BattleStage::fighterModel(size_t side) const { return fighters_[side].get(); }

Vector3 BattleStage::ToWorld(float x, float y) const {
  // A pixelsPerUnit of zero or less falls back to 0.01, the scale of the default 100, instead of
  // dividing by zero.
  const float scale = pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 0.01f;
  return {x * scale, y * scale, 0};
}

Vector3 BattleStage::FighterPosition(const FighterState& from, const FighterState& to,
                                     float fraction) const {
  // Blends in sub-units and converts last: from 1000 to 1200 at a fraction of 0.25 gives 1050
  // sub-units.
  auto between = [fraction](int32_t a, int32_t b) {
    return (static_cast<float>(a) + static_cast<float>(b - a) * fraction) * kPixel;
  };
  return ToWorld(between(from.x, to.x), between(from.y, to.y));
}

// LateUpdate dereferences the session and its state without further checks, so this has to return
// false when either is missing.
bool BattleStage::BattleOnScreen() const {
  if (!session || !session->state()) return false;
  // A pause switches the battle interface (and its session) off but keeps the battle behind the
  // pause screen.
  const FightingFramework* framework = FightingFramework::Current();
  return session->isActiveAndEnabled() || (framework && framework->isPaused());
}

void BattleStage::LateUpdate() {
  if (!BattleOnScreen()) {
    TakeDown();
    return;
  }
  // Place and Pose follow in the same frame, so new models are not left at their build position.
  if (!showing_) Build();
  const BattleState& state = *session->state();
  Place(session->previousState(), state, session->stepFraction());
  Pose(state);
  ShowEvents();
  const FightingConfig* config = FightingConfig::Current();
  if (showBoxes || (config && config->showBoxes)) DrawBoxes(state);
}

// LateUpdate no longer runs on a disabled behaviour, so the scene has to be removed here.
void BattleStage::OnDisable() { TakeDown(); }

void BattleStage::Build() {
  showing_ = true;
  const FightingConfig* config = FightingConfig::Current();
  if (!config) {
    Log::Error("fighting", "BattleStage: no fighting config; the battle shows no fighters");
    return;
  }
  const StageEntry* stage = config->SelectedStage();
  sounds_.Load(!stage ? "" : stage->stageTemplate ? stage->stageTemplate->name() : stage->name);
  if (const StageEntry* entry = stage) {
    if (entry->stageTemplate) {
      stage_ = Instantiate(*entry->stageTemplate, {0, 0, 0}, {1, 0, 0, 0}, &transform());
      stageBuilt_ = true;
    } else if (entry->stageObject) {
      stage_ = entry->stageObject;
      stage_->SetActive(true);
      stageBuilt_ = false;
    } else {
      Log::Warning("fighting", "BattleStage: stage '{}' has neither a template nor an object",
                   entry->name);
    }
  }
  const std::string* choices[2] = {&config->player1Choice, &config->player2Choice};
  const BattleState& state = *session->state();
  for (size_t side = 0; side < 2; ++side) {
    const CharacterEntry* entry = config->FindCharacter(*choices[side]);
    const FighterState& f = state.fighters[side];
    const Vector3 at = ToWorld(f.x * kPixel, f.y * kPixel);
    if (!entry || !entry->model) {
      Log::Error("fighting", "BattleStage: fighter '{}' has no model template; it is not shown",
                 *choices[side]);
    } else {
      fighters_[side] = Instantiate(*entry->model, at, Facing(f.facing), &transform());
      models_[side] = ManifestEntry(fighters_[side].get());
      // In a mirror match player 2 wears the alternate colours, so the two can be told apart.
      if (side == 1 && fighters_[1] && *choices[1] == *choices[0])
        WearAlternateColours(*fighters_[1]);
    }
    GameObject& shot = CreateGameObject("Projectile" + std::to_string(side + 1));
    shot.transform().SetParent(&transform(), false);
    auto& renderer = shot.AddComponent<MeshRenderer>();
    renderer.SetMeshName("Sphere");
    renderer.material().color = projectileColor;
    renderer.castShadows = false;
    shot.SetActive(false);
    projectiles_[side] = &shot;
    clips_[side].clear();
    missingClip_[side].clear();
  }
  posedFrame_.reset();
  if (battleCamera) battleCamera->gameObject().SetActive(true);
  framedRound_ = 0;
}

void BattleStage::TakeDown() {
  if (!showing_) return;
  showing_ = false;
  for (size_t side = 0; side < 2; ++side) {
    if (fighters_[side]) Destroy(*fighters_[side]);
    if (projectiles_[side]) Destroy(*projectiles_[side]);
    fighters_[side] = nullptr;
    models_[side] = nullptr;
    projectiles_[side] = nullptr;
    clips_[side].clear();
  }
  if (stage_) {
    // Off at once, not only at the end of the frame: the next screen's set, with its own sun,
    // may already show in this frame.
    stage_->SetActive(false);
    if (stageBuilt_) Destroy(*stage_);
  }
  stage_ = nullptr;
  for (ParticleSystem* system : {sparks.get(), heavySparks.get(), blockSparks.get()})
    if (system) system->Clear();
  if (battleCamera) battleCamera->gameObject().SetActive(false);
}

void BattleStage::Place(const BattleState& last, const BattleState& to, float fraction) {
  // A new round puts the fighters back at their marks: nothing slides over from the last round.
  const BattleState& from = last.round == to.round ? last : to;
  for (size_t side = 0; side < 2; ++side) {
    const FighterState& a = from.fighters[side];
    const FighterState& b = to.fighters[side];
    if (GameObject* model = fighters_[side].get()) {
      model->transform().SetPosition(FighterPosition(a, b, fraction));
      model->transform().SetRotation(Facing(b.facing));
    }
    if (GameObject* shot = projectiles_[side].get()) {
      const std::optional<Box> box = ProjectileBox(b, session->content()->fighters[side]);
      shot->SetActive(box.has_value());
      if (box) {
        // Back toward where it was on the previous step while that one had it flying too.
        const float behind =
            a.projectile.move >= 0
                ? static_cast<float>(a.projectile.x - b.projectile.x) * (1 - fraction)
                : 0.0f;
        const Vector3 size = ToWorld(box->w * kPixel, box->h * kPixel);
        shot->transform().SetPosition(
            ToWorld((box->x + box->w / 2.0f + behind) * kPixel, (box->y + box->h / 2.0f) * kPixel));
        shot->transform().SetLocalScale({size.x, size.y, size.y});
      }
    }
  }
  if (!battleCamera) return;
  const TrainingSession* training = session->training();
  battleCamera->clearLeft =
      training && training->options.showFrameData && !training->menuOpen ? frameDataClearance : 0;
  const float x1 = FighterPosition(from.fighters[0], to.fighters[0], fraction).x;
  const float x2 = FighterPosition(from.fighters[1], to.fighters[1], fraction).x;
  const float highest = std::max(FighterPosition(from.fighters[0], to.fighters[0], fraction).y,
                                 FighterPosition(from.fighters[1], to.fighters[1], fraction).y);
  if (to.round != framedRound_) {
    // Every round starts with both fighters back at their marks: the camera frames them there at
    // once, rather than easing over from where the last round ended.
    battleCamera->Snap(x1, x2, highest);
    framedRound_ = to.round;
  } else if (to.phase == RoundPhase::Fight) {
    // The camera holds still while nobody fights (the round's intro, a KO, the result).
    battleCamera->Frame(x1, x2, Time::deltaTime(), highest);
  }
}

const ModelManifest::Entry* BattleStage::ManifestEntry(GameObject* model) {
  const Model* built = model ? model->GetComponent<Model>() : nullptr;
  if (!built) return nullptr;
  std::string error;
  manifest_ = AssetCache::Current().Get<ModelManifest>(ModelManifest::kName, error);
  const ModelManifest::Entry* entry = manifest_ ? manifest_->Find(built->model) : nullptr;
  if (!entry) {
    Log::Error("fighting", "BattleStage: {}; fighter '{}' shows its clips by their pose names",
               manifest_ ? "the model manifest lists no '" + built->model + "'" : error,
               model->name());
  }
  return entry;
}

void BattleStage::Pose(const BattleState& state) {
  // Consecutive steps of a round cross-fade between poses; any other state (the first, a new
  // round's, a restored or replayed one) shows its pose at once, so a state always shows the
  // same pose.
  const bool consecutive = posedFrame_ && state.round == posedRound_ &&
                           state.frame >= *posedFrame_ &&
                           state.frame - *posedFrame_ <= kStepsPerFrame;
  posedFrame_ = state.frame;
  posedRound_ = state.round;
  for (size_t side = 0; side < 2; ++side) {
    GameObject* model = fighters_[side].get();
    Animation* animation = model ? model->GetComponent<Animation>() : nullptr;
    if (!animation) continue;
    PoseChoice pose = ChoosePose(state, side, session->content()->fighters[side]);
    // A move blends in by its first active frame at the latest, so those show its clip alone.
    float fade = crossFade;
    if (models_[side]) {
      auto move = models_[side]->moves.find(pose.clip);
      if (pose.held && move != models_[side]->moves.end())
        fade = std::min(fade, move->second.activeStart);
      pose = ModelPose(pose, *models_[side]);
    }
    if (!animation->Clip(pose.clip)) {
      if (missingClip_[side] != pose.clip) {
        Log::Warning("fighting", "BattleStage: model '{}' has no clip '{}'; it shows idle",
                     model->name(), pose.clip);
        missingClip_[side] = pose.clip;
      }
      pose = {"idle"};
    }
    AnimationState* clip = animation->State(pose.clip);
    if (!clip) continue;
    const bool changed = pose.clip != clips_[side] || (pose.held && clip->time != pose.time) ||
                         !consecutive;
    if (pose.clip != clips_[side] || !consecutive) {
      if (pose.clip != clips_[side]) clip->time = 0;
      if (consecutive && !clips_[side].empty() && fade > 0) {
        animation->CrossFade(pose.clip, fade);
      } else {
        animation->Play(pose.clip);
      }
      clips_[side] = pose.clip;
    }
    clip->speed = pose.held ? 0 : 1;
    if (pose.held) clip->time = pose.time;
    // The animation system has already posed this frame's models; a new pose chosen now shows
    // in this frame, not the next (the first frame of a round showed the last round's KO poses).
    if (changed) animation->Advance(0);
  }
}

void BattleStage::Burst(ParticleSystem& system, int count, const BattleEvent& event) {
  // A little toward the camera, so the burst shows in front of both bodies.
  system.transform().SetPosition(ToWorld(event.x * kPixel, event.y * kPixel) +
                                 Vector3(0, 0, -0.4f));
  system.Emit(count, *EngineContext::Current().random);
}

void BattleStage::ShowEvents() {
  sounds_.Play(session->recentCues(), *session->state());
  for (const BattleEvent& event : session->recentEvents()) {
    if (event.type == BattleEventType::Hit) {
      const FighterContent& attacker = session->content()->fighters[event.side == 1 ? 1 : 0];
      const bool heavy = event.move >= 0 &&
                         static_cast<size_t>(event.move) < attacker.moves.size() &&
                         attacker.moves[static_cast<size_t>(event.move)].hitstop >= heavyHitstop;
      if (heavy && battleCamera) battleCamera->Shake(shakeStrength);
      if (heavy && heavySparks) {
        Burst(*heavySparks, heavySparkCount, event);
      } else if (sparks) {
        Burst(*sparks, heavy ? heavySparkCount : sparkCount, event);
      }
    } else if (event.type == BattleEventType::Block && blockSparks) {
      Burst(*blockSparks, blockSparkCount, event);
    } else if (event.type == BattleEventType::Ko && knockoutFlash) {
      if (GameObject* flash = Instantiate(*knockoutFlash, {0, 0, 0}, {1, 0, 0, 0}, &transform())) {
        Destroy(*flash, flashSeconds);
      }
    }
  }
}

void BattleStage::DrawBoxes(const BattleState& state) const {
  DebugLines& lines = DebugLines::Current();
  auto draw = [&](const Box& box, const glm::vec4& color) {
    // In front of the fighters, so no body hides the lines.
    const Vector3 lo = ToWorld(box.x * kPixel, box.y * kPixel) + Vector3(0, 0, -0.6f);
    const Vector3 hi =
        ToWorld((box.x + box.w) * kPixel, (box.y + box.h) * kPixel) + Vector3(0, 0, -0.6f);
    // Four lines go round the box: bottom, right, top and left, all at the same depth.
    lines.Add({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, color);
    lines.Add({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, color);
    lines.Add({hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, color);
    lines.Add({lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, color);
  };
  // The boxes come from the newest state without blending, so they can be up to one step ahead of
  // the drawn models.
  for (size_t side = 0; side < 2; ++side) {
    const FighterState& f = state.fighters[side];
    const FighterContent& content = session->content()->fighters[side];
    if (auto box = CurrentHurtBox(f, content)) draw(*box, kHurtColor);
    if (auto box = CurrentHitBox(f, content)) draw(*box, kHitColor);
    if (auto box = ProjectileBox(f, content)) draw(*box, kProjectileColor);
  }
}

}  // namespace rb
