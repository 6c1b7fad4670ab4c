/*
 * Shows the stored fighter in the main menu. Enabling the object refills the fighter list from the
 * live config and then calls UpdateChar, which removes the previous model, turns the stored index
 * into a valid one and builds that fighter's model. The static currentCharacter is what lets one
 * stand remove a model that another stand built.
 */
#include "game/fighters/MainMenuCharacter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Template.h"
#include "engine/store/PlayerPrefs.h"

namespace rb {

Ref<GameObject> MainMenuCharacter::currentCharacter;

void MainMenuCharacter::Register(TypeRegistry& r) {
  r.Register<MainMenuCharacter>("MainMenuCharacter")
      .Field("spawnPoint", &MainMenuCharacter::spawnPoint)
      .Field("selectableCharacters", &MainMenuCharacter::selectableCharacters)
      .Field("animator", &MainMenuCharacter::animator)
      .Field("index_", &MainMenuCharacter::index_)
      .Action("UpdateChar", &MainMenuCharacter::UpdateChar);
}

void MainMenuCharacter::OnEnable() {
  // This replaces any spawnPoint set in the scene each time the object is enabled.
  spawnPoint = &transform();
  // Clearing first keeps a second enable from listing the fighters twice.
  selectableCharacters.clear();
  if (const FightingConfig* config = FightingConfig::Current()) {
    for (const CharacterEntry* entry : config->SelectableCharacters(FightingMode::Story))
      selectableCharacters.push_back(*entry);
  } else {
    Log::Error("fighters", "MainMenuCharacter on '{}': no FightingConfig is live",
               gameObject().name());
  }
  UpdateChar();
}

void MainMenuCharacter::UpdateChar() {
  // The old model goes before the checks below, so an empty list or an entry without a model
  // leaves the stand empty.
  if (GameObject* shown = currentCharacter.get()) Destroy(*shown);
  currentCharacter.reset();
  if (selectableCharacters.empty()) {
    Log::Error("fighters", "MainMenuCharacter on '{}': no fighters to show", gameObject().name());
    return;
  }
  const int stored = PlayerPrefs::GetInt(kLastSelectedKey, 0);
  const int last = static_cast<int>(selectableCharacters.size()) - 1;
  // The list is not empty here, so the bounds are in order: with four fighters a stored 7 becomes
  // 3 and a stored -1 becomes 0. The stored value itself is not rewritten.
  index_ = std::clamp(stored, 0, last);
  if (index_ != stored) {
    Log::Warning("fighters",
                 "MainMenuCharacter: stored {} {} is outside the {} fighters; showing fighter {}",
                 kLastSelectedKey, stored, selectableCharacters.size(), index_);
  }
  const CharacterEntry& entry = selectableCharacters[static_cast<size_t>(index_)];
  if (!entry.model) {
    Log::Error("fighters", "MainMenuCharacter: fighter '{}' has no model", entry.name);
    return;
  }
  Transform* stand = spawnPoint.get();
  if (!stand) stand = &transform();
  GameObject* model = Instantiate(*entry.model, stand->position(), stand->rotation());
  if (!model) return;
  // Recorded straight after the build, so the next UpdateChar can remove the model.
  currentCharacter = model;
  Animator* idle = model->GetComponent<Animator>();
  if (!idle) idle = &model->AddComponent<Animator>();
  if (animator) idle->SetController(animator->name());
  idle->applyRootMotion = false;
  model->transform().SetParent(stand);
}

}  // namespace rb
