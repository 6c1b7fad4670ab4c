#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"

namespace rb {

class FightingFramework;
class GameObject;
class TypeRegistry;

/// One screen of the fighting framework (a menu, the character selection, the battle's
/// interface ...): a behaviour on the screen's root object, which the framework activates to show
/// it and deactivates to hide it, one screen at a time.
///
/// Input for the screen's fixed-step logic is read through WasPressed: the screen gathers the
/// button presses of every frame and the framework clears them after each fixed step, so a
/// press is seen exactly once however frames and fixed steps interleave. Moving between buttons
/// and pressing them is the UI event system's; the screen adds its sounds, the Cancel step and a
/// focus frame: the Outline of the selected option shows in focusColor, the others' are clear.
class FightingScreen : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  /// Just after the framework activated the screen.
  virtual void OnShow() {}
  /// Just before the framework deactivates the screen.
  virtual void OnHide() {}
  /// Every fixed step while this is the framework's current screen.
  virtual void DoFixedUpdate() {}
  /// Cancel was pressed during DefaultNavigation.
  virtual void OnCancel() {}

  /// Gathers this frame's presses; frames the selected option. While one of modalPanels shows,
  /// the UI's pointer and navigation reach only its buttons.
  void Update() override;
  /// Lifts this screen's dialog's hold on the UI.
  void OnDisable() override;

  /// The default option navigation, for DoFixedUpdate: a direction key plays `moveCursorSound`,
  /// Submit `selectSound` (the UI event system presses the selected button), Cancel
  /// `cancelSound` and then OnCancel. Any clip may be null.
  void DefaultNavigation(const std::shared_ptr<AudioClip>& moveCursorSound,
                         const std::shared_ptr<AudioClip>& selectSound,
                         const std::shared_ptr<AudioClip>& cancelSound);
  /// Selects preferredOption, or else the first usable option (`first`), or the one selected
  /// when the screen was last left (the first when there is none).
  void HighlightOption(bool first);

  /// Plays `clip` as the looping music after `delay` seconds of game time.
  void PlayMusic(std::shared_ptr<AudioClip> clip, float delay);
  /// Plays `clip` once on the framework's sound source after `delay` seconds.
  void PlaySound(std::shared_ptr<AudioClip> clip, float delay);
  /// Stops every sound effect playing now (the music goes on).
  void StopSounds();

  /// Calls `action` after `seconds` of game time, unless the screen is hidden first.
  SequenceId DelayedAction(float seconds, std::function<void()> action);

  /// True when the button ("Left", "Submit", "Cancel" ...) named went down since the last fixed
  /// step; only the names in kWatchedInputs are gathered.
  bool WasPressed(std::string_view name) const;
  /// Forgets the gathered presses (the framework calls it after each fixed step).
  void ClearPresses() { pressed_.fill(false); }

  /// The buttons a screen can ask WasPressed about, which the action map (Controls.h) holds from
  /// keys and gamepad inputs.
  static constexpr std::array<std::string_view, 7> kWatchedInputs = {
      "Up", "Down", "Left", "Right", "Submit", "Cancel", "Pause"};

  /// The screen's buttons in navigation order; the first is highlighted on show.
  std::vector<Ref<Button>> options;
  /// The option focused first while it is usable; the game may set it as the screen shows (the
  /// level map: the level to play next).
  Ref<Button> preferredOption;
  /// Dialogs shown over the screen that answer Cancel themselves: while one is active, Cancel
  /// is not the screen's.
  std::vector<Ref<GameObject>> modalPanels;
  /// The colour of the selected option's Outline (an option without one shows only its tint).
  Color focusColor{1, 0.84f, 0.2f, 1};

 protected:
  /// The framework that shows this screen, or null (with a log line naming the screen and what
  /// was asked).
  FightingFramework* Framework(const char* what) const;
  /// One of modalPanels is showing: only the dialog takes input.
  bool ModalUp() const { return ActiveModal() != nullptr; }

 private:
  static Sequence RunAfter(double seconds, std::function<void()> action);
  /// The first of modalPanels showing now, or null.
  GameObject* ActiveModal() const;
  void ShowFocus();
  std::array<bool, kWatchedInputs.size()> pressed_{};
  Ref<Button> lastSelected_;
};

}  // namespace rb
