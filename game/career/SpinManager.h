#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include "engine/ui/Text.h"

#include "game/career/SpinWheel.h"

namespace rb {

class GameObject;
class TypeRegistry;

/// The wheel's free spin and its timer: the free-spin button shows while a free spin waits,
/// otherwise the paid-spin button and a countdown to the next free spin. Also opens and closes
/// the wheel's panel (Cancel closes it too).
class SpinManager : public Behaviour {
 public:
  /// Registers the class, its editor fields and its control actions.
  static void Register(TypeRegistry& registry);

  /// Stamps the first start, reads the stamp of the last free spin and sets the buttons.
  void Start() override;
  /// Counts down while no free spin waits, and brings the free-spin button back when one does.
  void FixedUpdate() override;
  /// Closes the open panel on the Cancel input, unless an ad or an ads dialog is on top.
  void Update() override;

  /// True when a free spin waits: the stored flag, or the waiting time has run out.
  bool HasFreeSpin();
  /// Writes the time left to the next free spin into timeText, as "5h 03m 09s".
  void UpdateText();
  /// Spends the waiting free spin on a turn of the wheel; nothing while the wheel turns or when
  /// no free spin waits.
  void UseFreeSpin();
  /// A turn for 100 coins.
  void UsePaidSpin();
  void OpenSpinPanel();
  void CloseSpinPanel();

  /// Store keys of the waiting flag and of the last free spin's moment (ticks, decimal text).
  static constexpr const char* kHasFreeSpinKey = "hasFreeSpin";
  static constexpr const char* kLastFreeSpinUsedKey = "lastFreeSpinUsed";

  Ref<GameObject> FreeSpinBtn;
  Ref<GameObject> SpinBtn;
  Ref<Text> timeText;
  /// The local clock at the last free spin, in 100 ns ticks from 0001-01-01 00:00.
  std::uint64_t lastFreeSpinUsed = 0;
  /// Milliseconds between two free spins.
  float TimeToOpen = 3;
  Ref<GameObject> _spinPanel;
  Ref<SpinWheel> _spinWheel;
  bool isSpinPanelOpened = false;

 private:
  /// Seconds left to the next free spin; negative once the wait is over. A clock set back before
  /// the stamp counts as no time passed, so the wait neither ends early nor shows less than 0.
  double RemainingSeconds() const;
  /// Stores the clock now as the last free spin's moment.
  void StampNow();
};

}  // namespace rb
