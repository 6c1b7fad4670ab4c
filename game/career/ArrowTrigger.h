#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Text.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The victory screen's bonus arrow: it slides over the bonus buttons "R_0" … "R_4" and its
/// label shows the bonus under it. Stopped (by a rewarded ad earned for it), it pays the bonus of
/// the last button it touched, i × 100 + 200 coins, once per showing of the pop-up.
class ArrowTrigger : public Behaviour {
 public:
  /// Registers the class, its editor fields and its control actions.
  static void Register(TypeRegistry& registry);

  void Awake() override;
  void Start() override;
  /// Each showing of the pop-up starts afresh: moving, nothing touched, nothing paid.
  void OnEnable() override;
  /// A bonus button touched becomes the one a stop pays, and the label shows its bonus.
  void OnTriggerEnter2D(Collider2D& other) override;

  /// Stops and pays, then closes the pop-up 1 s later.
  void ShowRewardedVideo();
  /// Stops the arrow and pays the bonus of the last button touched; a second stop pays nothing.
  void OnStopButtonClick();
  /// Closes the pop-up and shows an interstitial.
  void NoThanks();
  /// Closes the pop-up for the panel after it.
  void EndingPanel();
  /// 0 … 4 for "R_0" … "R_4", -1 for any other name.
  static int GetButtonIndex(const GameObject& button);
  /// Pays the bonus of button `index` and shows the screen's new total.
  void AddMoney(int index);

  /// Coins of the bonus of button `index`.
  static int BonusFor(int index) { return index * 100 + 200; }

  Ref<Text> rewardText;
  std::vector<std::string> rewards;
  static Ref<ArrowTrigger> Instance;
  Ref<Rigidbody2D> rb;
  Ref<GameObject> lastCollidedButton;

 private:
  void ClosePopup();
  std::string startText_;
  bool stopped_ = false;
};

}  // namespace rb
