/*
 * Keeps a fighter's stats, clothing and purchases in step with the saved preferences. Each
 * clothing slot pairs a list of pieces with a current number, and ShowPiece turns such a number
 * into visible objects or a material. On start the pieces are taken from the model if the scene
 * gave none, then the saved outfit is put on. In the shop, Next and Previous move the current
 * number, while checkStatus, getPrice, UnlockItem and SelectItem act on it.
 */
#include "game/fighters/CharacterProperties.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"
#include "engine/model/Model.h"
#include "engine/model/ModelManifest.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"

#include "game/core/CurrencyManager.h"

namespace rb {
namespace {

// Slot numbers run from 0 to 4 in the order of the tables below. SlotOf, CurrentOf, HasPiece and
// the Select methods repeat that order by hand, so a new or moved slot has to be changed in all of
// them.
constexpr int kSlots = 5;
constexpr int kBottomsItem = 2;
// Worn and owned key stems by slot: hairs, tops, bottoms, gloves, shoes.
constexpr std::array<const char*, kSlots> kWornStems = {"_hairs", "_tops", "_bottoms", "_gloves",
                                                        "_shoes"};
constexpr std::array<const char*, kSlots> kOwnedStems = {"U_hairs", "U_tops", "U_bottoms",
                                                         "U_gloves", "U_shoes"};

// The model manifest's names of the slots, in slot order.
constexpr std::array<const char*, kSlots> kManifestSlots = {"hairs", "tops", "bottoms", "gloves",
                                                            "shoes"};

// Guards the table lookups, which do no range check of their own.
bool IsSlot(int item) { return item >= 0 && item < kSlots; }

}  // namespace

void CharacterProperties::Register(TypeRegistry& r) {
  r.Register<CharacterProperties>("CharacterProperties")
      .Field("Price", &CharacterProperties::Price)
      .Field("Locked", &CharacterProperties::Locked)
      .Field("CharacterId", &CharacterProperties::CharacterId)
      .Field("health", &CharacterProperties::health)
      .Field("stamina", &CharacterProperties::stamina)
      .Field("power", &CharacterProperties::power)
      .Field("xp", &CharacterProperties::xp)
      .Field("Hairs", &CharacterProperties::Hairs)
      .Field("Bottoms", &CharacterProperties::Bottoms)
      .Field("useOnly1Bottom", &CharacterProperties::useOnly1Bottom)
      .Field("onlyBottom", &CharacterProperties::onlyBottom)
      .Field("onlyBottomMats", &CharacterProperties::onlyBottomMats)
      .Field("Tops", &CharacterProperties::Tops)
      .Field("Shoes", &CharacterProperties::Shoes)
      .Field("arms", &CharacterProperties::arms)
      .Field("hNumber", &CharacterProperties::hNumber)
      .Field("tNumber", &CharacterProperties::tNumber)
      .Field("bNumber", &CharacterProperties::bNumber)
      .Field("gNumber", &CharacterProperties::gNumber)
      .Field("sNumber", &CharacterProperties::sNumber)
      .Field("player2", &CharacterProperties::player2)
      .Action("SelectHairs", &CharacterProperties::SelectHairs)
      .Action("SelectTops", &CharacterProperties::SelectTops)
      .Action("SelectBottoms", &CharacterProperties::SelectBottoms)
      .Action("SelectGloves", &CharacterProperties::SelectGloves)
      .Action("SelectShoes", &CharacterProperties::SelectShoes);
}

// Fighter 0 is owned from the start without a stored flag; for the others a missing flag reads as
// 0, not owned.
bool CharacterProperties::IsOwned(int id) {
  return id == 0 || PlayerPrefs::GetInt(OwnedKey(id), 0) != 0;
}

// Slot 1 of fighter 3 gives "_tops3". An unknown slot gives an empty key.
std::string CharacterProperties::WornKey(int item, int id) {
  if (!IsSlot(item)) return {};
  return kWornStems[static_cast<size_t>(item)] + std::to_string(id);
}

// Slot 1, fighter 3, piece 2 gives "U_tops3:2". The colon keeps fighter 1 with piece 12 ("1:12")
// apart from fighter 11 with piece 2 ("11:2").
std::string CharacterProperties::PieceOwnedKey(int item, int id, int piece) {
  if (!IsSlot(item)) return {};
  return fmt::format("{}{}:{}", kOwnedStems[static_cast<size_t>(item)], id, piece);
}

// The order matters: LoadAppearence can only show pieces that TakeModelPieces has already put into
// the slot lists. A player2 fighter skips the saved outfit and keeps the one it has.
void CharacterProperties::Start() {
  TakeModelPieces();
  chkcars();
  if (!player2) LoadAppearence();
}

// Overwrites xp and Locked with the stored state for the present CharacterId, so it must run after
// the id is set.
void CharacterProperties::chkcars() {
  xp = PlayerPrefs::GetInt(XpKey(CharacterId), 0);
  Locked = !IsOwned(CharacterId);
}

void CharacterProperties::LoadAppearence() {
  for (int item = 0; item < kSlots; ++item) {
    Slot slot = SlotOf(item);
    *slot.current = PlayerPrefs::GetInt(WornKey(item, CharacterId), 0);
    ShowPiece(item, *slot.current);
  }
}

// Takes over the identity and battle stats only. xp, the clothing lists and the current piece
// numbers stay as they were, even though CharacterId changes.
void CharacterProperties::CopyStats(const CharacterProperties& other) {
  Price = other.Price;
  Locked = other.Locked;
  power = other.power;
  health = other.health;
  stamina = other.stamina;
  CharacterId = other.CharacterId;
}

// These five only change what is seen. The slot's current number stays put, so a later Next,
// checkStatus or UnlockItem still works from that number and not from the piece shown here.
void CharacterProperties::SelectHairs(int index) { ShowPiece(0, index); }
void CharacterProperties::SelectTops(int index) { ShowPiece(1, index); }
void CharacterProperties::SelectBottoms(int index) { ShowPiece(2, index); }
void CharacterProperties::SelectGloves(int index) { ShowPiece(3, index); }
void CharacterProperties::SelectShoes(int index) { ShowPiece(4, index); }

// Hands out pointers into this object, so writing through `current` changes hNumber and its
// siblings directly. An unknown slot yields two nulls, which callers must test before use.
CharacterProperties::Slot CharacterProperties::SlotOf(int item) {
  switch (item) {
    case 0:
      return {&Hairs, &hNumber};
    case 1:
      return {&Tops, &tNumber};
    case 2:
      return {&Bottoms, &bNumber};
    case 3:
      return {&arms, &gNumber};
    case 4:
      return {&Shoes, &sNumber};
    default:
      return {nullptr, nullptr};
  }
}

// Read-only counterpart of SlotOf for the const methods; null for an unknown slot.
const int* CharacterProperties::CurrentOf(int item) const {
  const std::array<const int*, kSlots> current = {&hNumber, &tNumber, &bNumber, &gNumber, &sNumber};
  return IsSlot(item) ? current[static_cast<size_t>(item)] : nullptr;
}

// Makes one piece of a slot the visible one. The index is clamped for display only: with 4 pieces,
// 9 shows piece 3 and -1 shows piece 0, while the slot's current number is left to the caller.
void CharacterProperties::ShowPiece(int item, int index) {
  // Here the bottoms differ by material on a single mesh. No piece object is switched, so the
  // bare-skin regions need no update and the branch returns early.
  if (item == kBottomsItem && useOnly1Bottom) {
    if (onlyBottomMats.empty()) return;
    MeshRenderer* renderer = onlyBottom ? onlyBottom->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) {
      Log::Error(
          "fighters",
          "CharacterProperties: fighter {} shows its bottoms on one mesh but onlyBottom has no "
          "MeshRenderer.",
          CharacterId);
      return;
    }
    const int last = static_cast<int>(onlyBottomMats.size()) - 1;
    renderer->material() = onlyBottomMats[static_cast<size_t>(std::clamp(index, 0, last))];
    return;
  }
  Slot slot = SlotOf(item);
  // An empty list would make the upper bound -1, which std::clamp does not allow with a lower
  // bound of 0.
  if (!slot.pieces || slot.pieces->empty()) return;
  // Everything is hidden before one piece is shown, whichever was visible before. Empty references
  // are skipped, and if the chosen entry is empty the slot shows nothing.
  for (const Ref<GameObject>& piece : *slot.pieces) {
    if (piece) piece->SetActive(false);
  }
  const int last = static_cast<int>(slot.pieces->size()) - 1;
  if (GameObject* shown = (*slot.pieces)[static_cast<size_t>(std::clamp(index, 0, last))].get()) {
    shown->SetActive(true);
  }
  // Comes last because it reads the active flags set just above.
  ShowBareSkin();
}

// Fills the slot lists from the model manifest, but only if all five are empty; a single piece
// assigned in the scene is enough to keep the scene's lists.
void CharacterProperties::TakeModelPieces() {
  const Model* model = gameObject().GetComponent<Model>();
  if (!model || !Hairs.empty() || !Tops.empty() || !Bottoms.empty() || !arms.empty() ||
      !Shoes.empty()) {
    return;
  }
  std::string error;
  auto manifest = AssetCache::Current().Get<ModelManifest>(ModelManifest::kName, error);
  const ModelManifest::Entry* entry = manifest ? manifest->Find(model->model) : nullptr;
  // Covers two failures, told apart in the message: the manifest could not be loaded, or it has no
  // entry for this model.
  if (!entry) {
    Log::Error("fighters", "CharacterProperties: fighter {} has no clothing: {}", CharacterId,
               manifest ? "the model manifest lists no '" + model->model + "'" : error);
    return;
  }
  // The pieces are children of the model's top node, the object's child.
  auto find = [this](const std::string& name) -> GameObject* {
    for (Transform* top : transform().children()) {
      if (Transform* found = top->Find(name)) return &found->gameObject();
    }
    return nullptr;
  };
  for (int item = 0; item < kSlots; ++item) {
    auto slot = entry->slots.find(kManifestSlots[static_cast<size_t>(item)]);
    if (slot == entry->slots.end()) continue;
    // A piece that is not found is still added as an empty reference, so that the later ones keep
    // their index, on which saved numbers, owned keys and prices depend.
    for (const std::string& piece : slot->second) SlotOf(item).pieces->push_back(find(piece));
  }
  // Turns the manifest's table round, from the regions each piece covers to the pieces covering
  // each region. If two pieces cover the same region, it gets one entry with both in coveredBy.
  std::map<std::string, BareSkin> regions;
  for (const auto& [piece, covered] : entry->covers) {
    for (const std::string& region : covered) {
      BareSkin& skin = regions[region];
      skin.region = find(region);
      skin.coveredBy.push_back(find(piece));
    }
  }
  // Has to be complete before the ShowPiece calls below, since these use bareSkin_ to decide which
  // skin is visible.
  for (auto& [name, skin] : regions) bareSkin_.push_back(std::move(skin));
  // The model's own clothing (a model showing the opponent keeps it) is the first piece a slot.
  for (int item = 0; item < kSlots; ++item) ShowPiece(item, 0);
}

// A region is hidden as soon as one of its covering pieces is active and shown when none is. It
// looks across slots, so taking off one piece does not bare skin that another still covers.
void CharacterProperties::ShowBareSkin() {
  for (const BareSkin& skin : bareSkin_) {
    const bool covered = std::ranges::any_of(skin.coveredBy, [](const Ref<GameObject>& piece) {
      return piece && piece->activeSelf();
    });
    SetActive(skin.region, !covered);
  }
}

// Moves the current number and stops at both ends without wrapping: with 3 pieces, Next from 2
// stays at 2 and Previous from 0 stays at 0. The new piece is shown even if it is not owned, and
// the returned status tells the caller which case it is.
int CharacterProperties::Step(int item, int by) {
  Slot slot = SlotOf(item);
  if (!slot.current) return 1;
  // Single-mesh bottoms still step over the Bottoms list, which must match onlyBottomMats.
  const int last = static_cast<int>(slot.pieces->size()) - 1;
  int index = *slot.current + by;
  if (index < 0) {
    index = 0;
  } else if (index > last) {
    index = last;  // -1 for an empty slot
  }
  *slot.current = index;
  ShowPiece(item, index);
  return checkStatus(item);
}

int CharacterProperties::Next(int item) { return Step(item, 1); }
int CharacterProperties::Previous(int item) { return Step(item, -1); }

// Returns 0 for a piece not owned, 1 for owned but not worn, and 2 for the one saved as worn.
// Piece 0 needs no owned flag. With piece 2 current, its flag set and 0 saved as worn, the result
// is 1. An unknown slot also gives 1.
int CharacterProperties::checkStatus(int item) const {
  const int* current = CurrentOf(item);
  if (!current) return 1;
  if (*current != 0 && PlayerPrefs::GetInt(PieceOwnedKey(item, CharacterId, *current), 0) <= 0) {
    return 0;
  }
  return PlayerPrefs::GetInt(WornKey(item, CharacterId), 0) == *current ? 2 : 1;
}

// Stores the current number under the key that LoadAppearence reads at the next start. For an
// owned piece the status returned is therefore 2.
int CharacterProperties::SelectItem(int item) {
  const int* current = CurrentOf(item);
  if (current) PlayerPrefs::SetInt(WornKey(item, CharacterId), *current);
  PlayerPrefs::Save();
  return checkStatus(item);
}

// Also turns down the -1 that Step leaves as the current number of an empty slot.
bool CharacterProperties::HasPiece(int item, int index) const {
  const std::array<const std::vector<Ref<GameObject>>*, kSlots> pieces = {&Hairs, &Tops, &Bottoms,
                                                                          &arms, &Shoes};
  return IsSlot(item) && index >= 0 &&
         index < static_cast<int>(pieces[static_cast<size_t>(item)]->size());
}

// The price rises with the index: piece 0 is free and piece 3 costs three times kPiecePrice. A
// number with no piece behind it gives 0 as well, so 0 alone does not prove that there is
// something to buy.
int CharacterProperties::getPrice(int item) const {
  const int* current = CurrentOf(item);
  return current && HasPiece(item, *current) ? kPiecePrice * *current : 0;
}

// Returns 1 when the current piece is owned afterwards, whether bought now or earlier, and 0 when
// the purchase did not happen. An unknown slot gives 1 without touching the wallet.
int CharacterProperties::UnlockItem(int item) {
  const int* current = CurrentOf(item);
  if (!current) return 1;
  // Must precede the payment, because getPrice returns 0 for a missing piece and it would
  // otherwise be sold for nothing.
  if (!HasPiece(item, *current)) {
    Log::Error("fighters",
               "CharacterProperties: fighter {} has no piece {} in slot {}; nothing "
               "is bought",
               CharacterId, *current, item);
    return 0;
  }
  // What is owned already is never paid for again.
  if (checkStatus(item) != 0) return 1;
  CurrencyManager* wallet = CurrencyManager::instance.get();
  if (!wallet) {
    Log::Error("fighters", "CharacterProperties: no wallet is live; the piece was not bought.");
    return 0;
  }
  const int price = getPrice(item);
  if (wallet->GetCoins() <= price || !wallet->SubtractCoins(price)) return 0;
  // Reached only after SubtractCoins has succeeded, so a refused payment leaves the piece unowned.
  // The piece is not worn yet; SelectItem does that.
  PlayerPrefs::SetInt(PieceOwnedKey(item, CharacterId, *current), 1);
  return 1;
}

}  // namespace rb
