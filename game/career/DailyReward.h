#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// One day of the daily reward calendar: its day number, its coins, and whether it is claimable
/// now (or next), already claimed, or locked.
class DailyReward : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// "Day " + (id + 1), "+" + rewardCount, the picture.
  void Start() override;
  /// The tile's look for the day `available` (claimable now or next): this one, an earlier one
  /// (claimed), or a later one (locked).
  void UpdateInfo(int available);

  Ref<Text> rewardText;
  Ref<Text> dayText;
  Ref<Image> avatarImg;
  int rewardCount = 1;
  int id = 0;
  Ref<GameObject> xlock;
  Ref<GameObject> hint;
  Ref<GameObject> tickmark;
  std::string spCash;

 private:
  void Available();
  void Claimed();
  void Locked();
};

}  // namespace rb
