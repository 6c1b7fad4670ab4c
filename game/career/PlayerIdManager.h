#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The profile panel: the player's display name and country flag, both stored. The chosen flag
/// shows large and is highlighted among the row of flag controls.
class PlayerIdManager : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// The stored flag and name into the panel.
  void Start() override;

  /// Chooses flag `value` (a flag control's country index) and stores it; an index without a
  /// flag is refused with a line.
  void ChangeFlag(int value);
  /// Stores the name typed into nameField, then shows what the store holds.
  void SaveName();
  /// Puts the typing focus on nameField, so keys reach it without a pointer.
  void EditName();
  /// The chosen flag large, and its control highlighted.
  void UpdateUI();

  std::vector<Ref<GameObject>> FlagBtns;
  Color OutlineColor{0, 0, 0, 0};
  Color OutlineHighlight{1, 1, 1, 1};
  Color BoxColor{0.7f, 0.7f, 0.7f, 1};
  Color BoxHighlight{1, 1, 1, 1};
  Ref<InputField> nameField;
  int i = 0;
  Ref<Image> FlagImg;
  std::vector<std::string> flagSprites;

  static constexpr const char* kNameKey = "_name";
  static constexpr const char* kCountryKey = "country";
  static constexpr const char* kDefaultName = "You";

 private:
  bool HasFlag(int index) const;
};

}  // namespace rb
