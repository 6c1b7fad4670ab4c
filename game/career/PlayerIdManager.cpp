/*
 * Loads the player's name and country index from the preferences into the panel and writes each
 * change straight back. The index lives in i, which UpdateUI turns into the large flag and the
 * row's colours, so a change of i needs UpdateUI after it. ChangeFlag and SaveName each save at
 * once, independently of each other.
 */
#include "game/career/PlayerIdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Outline.h"
#include "engine/ui/UiEventSystem.h"

namespace rb {

void PlayerIdManager::Register(TypeRegistry& r) {
  r.Register<PlayerIdManager>("PlayerIdManager")
      .Field("FlagBtns", &PlayerIdManager::FlagBtns)
      .Field("OutlineColor", &PlayerIdManager::OutlineColor)
      .Field("OutlineHighlight", &PlayerIdManager::OutlineHighlight)
      .Field("BoxColor", &PlayerIdManager::BoxColor)
      .Field("BoxHighlight", &PlayerIdManager::BoxHighlight)
      .Field("nameField", &PlayerIdManager::nameField)
      .Field("i", &PlayerIdManager::i)
      .Field("FlagImg", &PlayerIdManager::FlagImg)
      .Field("flagSprites", &PlayerIdManager::flagSprites)
      .Action("ChangeFlag", &PlayerIdManager::ChangeFlag)
      .Action("SaveName", &PlayerIdManager::SaveName)
      .Action("EditName", &PlayerIdManager::EditName)
      .Action("UpdateUI", &PlayerIdManager::UpdateUI);
}

// Both lists must reach the index: with 5 sprites and 3 controls, index 3 is refused although it
// has a picture.
bool PlayerIdManager::HasFlag(int index) const {
  return index >= 0 && static_cast<size_t>(index) < flagSprites.size() &&
         static_cast<size_t>(index) < FlagBtns.size();
}

void PlayerIdManager::Start() {
  i = PlayerPrefs::GetInt(kCountryKey, 0);
  if (!HasFlag(i)) {
    // A hand-edited store: show the first flag rather than index past the row.
    Log::Error("progress", "PlayerIdManager: stored country {} has no flag; flag 0 is shown", i);
    // Only the value in memory changes; the stored country stays as it was until ChangeFlag writes
    // a new one. With empty lists even 0 has no flag, which is why UpdateUI checks again.
    i = 0;
  }
  if (nameField) nameField->SetText(PlayerPrefs::GetString(kNameKey, kDefaultName));
  UpdateUI();
}

void PlayerIdManager::UpdateUI() {
  if (FlagImg && HasFlag(i)) FlagImg->sprite = flagSprites[static_cast<size_t>(i)];
  // The whole row is repainted, so the previously chosen control loses its highlight without being
  // remembered. Empty entries are skipped but keep their place, since the position in the row is
  // the country index.
  for (size_t n = 0; n < FlagBtns.size(); ++n) {
    GameObject* flag = FlagBtns[n].get();
    if (!flag) continue;
    const bool chosen = static_cast<int>(n) == i;
    if (auto* image = flag->GetComponent<Image>()) image->color = chosen ? BoxHighlight : BoxColor;
    if (auto* outline = flag->GetComponent<Outline>()) {
      outline->effectColor = chosen ? OutlineHighlight : OutlineColor;
    }
  }
}

void PlayerIdManager::ChangeFlag(int value) {
  if (!HasFlag(value)) {
    Log::Error("progress", "PlayerIdManager: no flag {}; the choice stays {}", value, i);
    return;
  }
  i = value;
  PlayerPrefs::SetInt(kCountryKey, value);
  PlayerPrefs::Save();
  UpdateUI();
}

void PlayerIdManager::SaveName() {
  if (!nameField) return;
  PlayerPrefs::SetString(kNameKey, nameField->text());
  PlayerPrefs::Save();
  // Read back with the same default as in Start, so the field shows what the next start would
  // show.
  nameField->SetText(PlayerPrefs::GetString(kNameKey, kDefaultName));
}

void PlayerIdManager::EditName() {
  if (UiEventSystem* ui = UiEventSystem::Current(); ui && nameField) ui->Focus(nameField.get());
}

}  // namespace rb
