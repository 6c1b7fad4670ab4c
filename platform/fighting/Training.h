#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "fighting/FrameMeter.h"
#include "fighting/battle/Battle.h"

namespace rb {

/// What the training dummy (player 2) does by itself.
enum class DummyAction : uint8_t { Stand, Crouch, Jump, Cpu };

/// Where a reset puts the fighters: their start marks mid-screen, or the dummy with its back to
/// the left or the right wall and player 1 in front of it.
enum class StartPosition : uint8_t { Mid, LeftCorner, RightCorner };

/// The training menu's choices.
struct TrainingOptions {
  static constexpr int kSlots = 4;
  DummyAction action = DummyAction::Stand;
  fighting::CpuTier cpuTier = fighting::CpuTier::Normal;
  fighting::GuardMode guard = fighting::GuardMode::None;
  /// The dummy's move it does as soon as it can act after a knockdown or a block; -1 for none.
  int reversal = -1;
  /// The record-and-playback slot the Record row works, 0 to kSlots - 1.
  int slot = 0;
  StartPosition position = StartPosition::Mid;
  /// Both gauges stay full (supers on every try).
  bool fullGauge = false;
  bool showBoxes = false;
  bool showFrameData = false;
};

/// One record-and-playback slot of the dummy: while recording, player 1's controls steer the
/// dummy and every frame of them is kept from the first one that holds anything (the frames
/// before it, while the player's hands come back from the menu, are not part of the recording);
/// playback feeds the kept frames back on a loop.
class DummyRecording {
 public:
  enum class Mode : uint8_t { Off, Recording, Playing };
  /// About a minute of frames; recording stops by itself there.
  static constexpr size_t kMaxFrames = 60 * 60;

  void StartRecording();
  /// Starts the loop from its first frame; false (and off) when nothing was recorded (nothing
  /// but neutral frames either).
  bool StartPlayback();
  void Stop() { mode_ = Mode::Off; }
  /// One frame: while recording keeps `controls` and returns them, while playing returns the
  /// next kept frame (wrapping round), otherwise nothing.
  std::optional<fighting::PlayerInput> Next(fighting::PlayerInput controls);
  Mode mode() const { return mode_; }
  size_t frames() const { return frames_.size(); }

 private:
  Mode mode_ = Mode::Off;
  std::vector<fighting::PlayerInput> frames_;
  size_t position_ = 0;
};

/// Player 1's recent inputs, newest first, each with the frames it was held: "6+LP 12".
class InputLog {
 public:
  static constexpr size_t kEntries = 15;
  /// One frame of input, directions taken relative to `facing` (+1 faces right).
  void Add(fighting::PlayerInput input, int facing);
  /// One entry a line, newest first.
  std::string Text() const;
  /// "5", "2+LP", "6+LP+LK" ...
  static std::string Describe(fighting::PlayerInput input, int facing);

 private:
  struct Entry {
    std::string what;
    int frames = 0;
  };
  std::deque<Entry> entries_;
};

/// What training shows about player 1's last attack: its damage, the combo so far, and the frame
/// advantage of the last exchange (on hit or block) as the fighters recover: positive when
/// player 1 can act first. It reads as the frame-data table does: "KD" for a hit that knocks
/// down or launches (the advantage measured after the wake-up beside it), and, for a move that
/// connected after its first active frame, which one (each later frame adds one to the table's
/// value, which counts from the first).
class ExchangeMeter {
 public:
  /// After every step, with that step's events.
  void Observe(const fighting::BattleState& state, const fighting::BattleContent& content,
               const fighting::StepEvents& events);
  void Reset() { *this = ExchangeMeter{}; }
  std::string Text() const;

  int lastDamage = 0;
  int comboHits = 0;
  int comboDamage = 0;
  std::optional<int> advantage;
  bool onBlock = false;
  bool knockdown = false;
  /// The move's active frame the last hit or block came on (1: the first), and how many it has.
  int activeFrame = 1;
  int activeFrames = 1;

 private:
  bool measuring_ = false;
  int32_t attackerFree_ = -1, defenderFree_ = -1;
};

/// The training menu: rows of a setting and its value; up and down choose a row, left and right
/// change it, confirm runs an action row. Drawn as text.
class TrainingMenu {
 public:
  enum class Row : uint8_t {
    Dummy,
    CpuTier,
    Guard,
    Reversal,
    Record,
    Playback,
    Position,
    Gauge,
    Boxes,
    FrameData,
    Reset,
    Close
  };
  static constexpr int kRows = 12;
  /// What a key press asked of the session.
  enum class Request : uint8_t { None, Record, Play, Reset, Close };

  void Move(int rows);
  /// Left (-1) or right (+1) on the current row: lists go round (the Record row's slots and
  /// the Reversal row's "Off" and the dummy's moves too), the CPU level stops at Easy and Expert.
  void Change(int step, TrainingOptions& options) const;
  /// Confirm on the current row (on an option, one step on, going round).
  Request Confirm(TrainingOptions& options) const;
  Row row() const { return static_cast<Row>(row_); }
  std::string Text(const TrainingOptions& options, DummyRecording::Mode recording) const;

  /// The dummy's moves by name, the Reversal row's choices after "Off".
  std::vector<std::string> dummyMoves;

 private:
  int row_ = 0;
};

/// Training's state beside the battle: the options, the dummy's recording, what is shown about
/// player 1's inputs and attacks, and the menu.
class TrainingSession {
 public:
  /// Frames a fighter's life waits after a combo before it refills.
  static constexpr int kRefillDelay = 45;

  /// Turns training's rules on in `state` and applies the options; `content` (kept for the
  /// session's life) is the match's.
  void Begin(fighting::BattleState& state, const fighting::BattleContent& content);
  /// Puts the options into `state`: the dummy's controller and CPU level, its guard.
  void Apply(fighting::BattleState& state) const;
  /// Both sides' inputs for the next step from player 1's controls: while recording they steer
  /// the dummy (player 1 stands), else the dummy plays its recording, its reversal (entering the
  /// move's motion over the last frames of its stun) or does its action.
  std::array<fighting::PlayerInput, 2> Inputs(const fighting::BattleState& state,
                                              fighting::PlayerInput player1Controls);
  /// After every step, with the inputs it was given and its events.
  void AfterStep(const fighting::BattleState& state, const fighting::BattleContent& content,
                 fighting::PlayerInput player1, const fighting::StepEvents& events);
  /// Record row, on the chosen slot: off → recording → playing → off. Any other slot that
  /// records or plays stops.
  void AdvanceRecording();
  /// Playback row, on the chosen slot: plays what it keeps on a loop, or stops it playing. Any
  /// other slot that records or plays stops.
  void TogglePlayback();
  /// The chosen slot.
  DummyRecording& recording() { return recordings[static_cast<size_t>(SlotIndex())]; }
  const DummyRecording& recording() const { return recordings[static_cast<size_t>(SlotIndex())]; }
  /// Before a step: the gauges filled when the options keep them full.
  void Refill(fighting::BattleState& state) const;
  /// Both fighters at the chosen start position with full life, fighting at once.
  void ResetPositions(fighting::BattleState& state) const;
  /// What the dummy's slots are doing, for the screen: "Slot 2: recording" (empty when all are
  /// off).
  std::string RecordingStatus() const;

  TrainingOptions options;
  std::array<DummyRecording, TrainingOptions::kSlots> recordings;
  InputLog inputLog;
  ExchangeMeter meter;
  FrameMeter frameMeter;
  TrainingMenu menu;
  bool menuOpen = false;

 private:
  /// The index of the slot that records or plays, or -1.
  int ActiveSlot() const;
  int SlotIndex() const { return std::clamp(options.slot, 0, TrainingOptions::kSlots - 1); }
  /// The dummy's reversal input for the next step, if it is due.
  std::optional<fighting::PlayerInput> Reversal(const fighting::BattleState& state);

  const fighting::BattleContent* content_ = nullptr;
  bool reversalArmed_ = false;  // the dummy was knocked down or blocked since its last reversal
};

const char* DummyActionName(DummyAction action);
const char* GuardModeName(fighting::GuardMode guard);
const char* CpuTierName(fighting::CpuTier tier);
const char* StartPositionName(StartPosition position);

}  // namespace rb
