#pragma once
#include <fmt/format.h>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/render/MeshMaterial.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The game's record of one fighter: identity, price, base stats, ownership, experience and
/// clothing. It rides on a fighter's model (then it dresses the model from the store when it
/// starts) or serves as a bare data holder filled by CopyStats.
///
/// Clothing has five slots, each a set of pieces of which one shows: 0 hairs, 1 tops, 2 bottoms,
/// 3 gloves, 4 shoes. On a skinned model (a Model the model manifest lists) with no pieces named
/// here, the slots take the manifest's pieces of hairs, tops, bottoms, gloves and shoes when it
/// starts, wearing the first piece of each, and a bare-skin region shows exactly while no shown
/// piece covers it. An item status is 0 (the current piece is not owned), 1 (owned, not worn;
/// also the answer for a slot outside 0..4) or 2 (owned and worn). Piece n costs 50 × n coins;
/// piece 0 is owned from the start.
class CharacterProperties : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  /// chkcars; then, unless this model shows the opponent (player2), LoadAppearence.
  void Start() override;

  /// xp from "xp"+id; Locked exactly when "u"+id is 0 (fighter 0 counts as owned always).
  void chkcars();
  /// Every slot, hairs to shoes: the worn index from the store becomes the current one and shows.
  void LoadAppearence();
  /// Price, Locked, power, health, stamina and CharacterId from `other`; xp and clothing stay.
  void CopyStats(const CharacterProperties& other);

  /// Show piece `index` of a slot (clamped to its pieces); the current indices stay.
  void SelectHairs(int index);
  void SelectTops(int index);
  void SelectBottoms(int index);
  void SelectGloves(int index);
  void SelectShoes(int index);

  /// Steps slot `item`'s current piece by one (no wrap-around), shows it, returns its status.
  int Next(int item);
  int Previous(int item);
  /// Wears the current piece of slot `item` (stored and saved); returns its status.
  int SelectItem(int item);
  /// Buys the current piece of slot `item`: 1 when bought, 0 when the balance is not above its
  /// price (or no wallet is live); 1 without doing anything for a slot outside 0..4 or for a
  /// piece already owned; 0 (logged) when the slot has no such piece (an empty slot's -1).
  int UnlockItem(int item);
  /// The status of slot `item`'s current piece.
  int checkStatus(int item) const;
  /// 50 × the current index of slot `item` (0 outside 0..4 and for a piece the slot lacks).
  int getPrice(int item) const;

  /// Whether the player owns fighter `id`: "u"+id is set; the starter, fighter 0, always.
  static bool IsOwned(int id);
  /// Store keys of fighter `id`.
  static std::string OwnedKey(int id) { return fmt::format("u{}", id); }
  static std::string XpKey(int id) { return fmt::format("xp{}", id); }
  static std::string HealthLevelKey(int id) { return fmt::format("healthLevel{}", id); }
  static std::string PowerLevelKey(int id) { return fmt::format("powerLevel{}", id); }
  static std::string StaminaLevelKey(int id) { return fmt::format("staminaLevel{}", id); }
  /// Slot `item`'s worn key ("_tops3") and piece `piece`'s owned key ("U_tops3:2"); empty
  /// outside 0..4.
  static std::string WornKey(int item, int id);
  static std::string PieceOwnedKey(int item, int id, int piece);
  static constexpr int kPiecePrice = 50;

  int Price = 0;
  bool Locked = true;
  int CharacterId = 0;
  float health = 100;
  float stamina = 100;
  /// 100 deals a hit's base damage.
  float power = 100;
  int xp = 0;
  std::vector<Ref<GameObject>> Hairs;
  std::vector<Ref<GameObject>> Bottoms;
  /// Bottoms show as one mesh (onlyBottom) whose material changes instead of switching pieces.
  bool useOnly1Bottom = false;
  Ref<GameObject> onlyBottom;
  std::vector<MeshMaterial> onlyBottomMats;
  std::vector<Ref<GameObject>> Tops;
  std::vector<Ref<GameObject>> Shoes;
  std::vector<Ref<GameObject>> arms;
  int hNumber = 0;
  int tNumber = 0;
  int bNumber = 0;
  int gNumber = 0;
  int sNumber = 0;
  /// Set on a model that shows the opponent: it keeps its template's clothing.
  bool player2 = false;

 private:
  struct Slot {
    std::vector<Ref<GameObject>>* pieces;
    int* current;
  };
  /// Fills the empty slots from the model manifest's entry of this object's Model, if any.
  void TakeModelPieces();
  /// Shows each bare-skin region of a skinned model exactly while no shown piece covers it.
  void ShowBareSkin();
  /// Slot `item`'s pieces and current index; both null outside 0..4.
  Slot SlotOf(int item);
  const int* CurrentOf(int item) const;
  /// Slot `item` has a piece at `index` (bottoms count their Bottoms list in either mode).
  bool HasPiece(int item, int index) const;
  void ShowPiece(int item, int index);
  int Step(int item, int by);

  struct BareSkin {
    Ref<GameObject> region;
    std::vector<Ref<GameObject>> coveredBy;
  };
  std::vector<BareSkin> bareSkin_;
};

}  // namespace rb
