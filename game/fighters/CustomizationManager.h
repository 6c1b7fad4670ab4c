#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace rb {

class AnimatorController;
class CharacterProperties;
class GameObject;
class Template;
class Text;
class Transform;
class TypeRegistry;
class VirtualCamera;

/// The customization screen: the fighter chosen on the selection screen stands on a turntable
/// while the player moves between the overall view and close views of the head, hands, legs
/// and feet, steps through a body part's pieces, buys them and wears the owned ones. The
/// clothing rules are the fighter record's; the screen shows its answers as one of three
/// controls: buy (with the price), select, selected.
///
/// Every time its object is shown it builds the model afresh; leaving hides the object and
/// takes the model down, so the screen can be opened again.
class CustomizationManager : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Saves the store, LoadCharacter, then the overall view without a trigger.
  void OnEnable() override;
  /// Ends the message sequence and takes the model down.
  void OnDisable() override;

  /// The overall view; the model hears "main" unless `x` is 1.
  void _mainCameraView(int x);
  /// The close views: hairs, gloves, bottoms, shoes; each shows the control of its slot's
  /// current piece.
  void _headCameraView();
  void _glovesCameraView();
  void _bottomsCameraView();
  void _shoesCameraView();
  /// Steps the current part's piece, or wears it, and shows the answer.
  void Previous();
  void Next();
  void Select();
  /// Buys the current part's piece and shows the outcome for kMessageSeconds.
  void Unlock();
  /// Back to the framework's character selection, on the fighter that was being dressed.
  void Back();

  /// Builds CharacterPrefabs[selectedCharacter] on the spawn point, posed by
  /// customizationAnimator, and hands it to the turntable.
  void LoadCharacter();
  /// Shows the control for item status `xx`: 2 selected, 1 select, 0 buy with the price.
  void DoChangeBtns(int xx);
  /// Starts the message sequence for a purchase result (1 bought, 0 refused).
  void showMessage(int xx);

  static constexpr float kMessageSeconds = 1.75f;
  /// The CharacterId of the fighter to dress; the selection screen sets it.
  static int selectedCharacter;

  std::vector<std::shared_ptr<Template>> CharacterPrefabs;
  Ref<Transform> SpawnPoint;
  Ref<VirtualCamera> mainCam;
  Ref<VirtualCamera> headCam;
  Ref<VirtualCamera> GlovesCam;
  Ref<VirtualCamera> BottomsCamera;
  Ref<VirtualCamera> ShoesCamera;
  /// The model on the turntable.
  Ref<GameObject> g;
  Ref<GameObject> ButtonsPanel;
  Ref<GameObject> BackBtn;
  Ref<GameObject> ChangeBtns;
  Ref<GameObject> SelectBtn;
  Ref<GameObject> BuyBtn;
  Ref<GameObject> SelectedBtn;
  Ref<GameObject> nocash;
  Ref<GameObject> unlocked;
  std::shared_ptr<AnimatorController> customizationAnimator;
  /// The clothing slot shown, -1 in the overall view.
  int id = -1;
  Ref<Text> priceText;
  Ref<Text> TitleText;
  /// Part of the screen's layout; the screen does not use it.
  Ref<GameObject> MainPanel;

 private:
  CharacterProperties* Record() const;
  void CloseView(int slot, const char* title, VirtualCamera* camera, const char* trigger);
  void SendTrigger(const char* trigger);
  Sequence MessageSequence(int bought);
};

}  // namespace rb
