/*
 * Holds the logic of training mode: recording and replaying the dummy's inputs, choosing what it
 * does, measuring exchanges, and the menu that edits the options. Each step,
 * TrainingSession::Inputs turns player 1's controls into inputs for both sides, and after the step
 * AfterStep feeds the input log and the meters. TrainingOptions is the shared state: the menu
 * writes it, and the session reads it when it applies settings, picks inputs or resets positions.
 * The menu carries out option changes itself but returns a Request for whatever needs the session.
 */
#include "fighting/Training.h"

#include <algorithm>
#include <fmt/format.h>

namespace rb {

using namespace fighting;

// Empties the slot at once, so the earlier recording is lost even if nothing new is entered.
void DummyRecording::StartRecording() {
  frames_.clear();
  position_ = 0;
  mode_ = Mode::Recording;
}

// An empty recording goes to Off instead of Playing. Next relies on this: in playback it indexes
// frames_ and divides by its size.
bool DummyRecording::StartPlayback() {
  position_ = 0;
  mode_ = frames_.empty() ? Mode::Off : Mode::Playing;
  return mode_ == Mode::Playing;
}

// Each call uses up one frame of the recording or playback, so it belongs once in a battle step.
// No value means that the slot has no say in the dummy's input.
std::optional<PlayerInput> DummyRecording::Next(PlayerInput controls) {
  switch (mode_) {
    case Mode::Off:
      return std::nullopt;
    case Mode::Recording:
      // Neutral frames before the first input are passed on but not stored, so playback starts
      // with the first real input. Neutral frames after that are kept, as they are part of the
      // timing.
      if (frames_.empty() && controls == 0) return controls;  // not started yet
      frames_.push_back(controls);
      // The frame that fills the slot is still stored and returned; the slot is off from the next
      // call on.
      if (frames_.size() >= kMaxFrames) mode_ = Mode::Off;
      return controls;
    case Mode::Playing: {
      const PlayerInput input = frames_[position_];
      // Playback loops: with three frames stored, the positions run 0, 1, 2, 0.
      position_ = (position_ + 1) % frames_.size();
      return input;
    }
  }
  return std::nullopt;
}

// Gives the direction's number, then the held buttons in the table's order: direction 2 with LP
// and HK reads "2+LP+HK".
std::string InputLog::Describe(PlayerInput input, int facing) {
  std::string text = std::to_string(Numpad(input, facing));
  constexpr struct {
    PlayerInput bit;
    const char* name;
  } kButtons[] = {{kInputLP, "LP"}, {kInputLK, "LK"}, {kInputHP, "HP"}, {kInputHK, "HK"}};
  for (const auto& button : kButtons) {
    if (input & button.bit) text += std::string("+") + button.name;
  }
  return text;
}

void InputLog::Add(PlayerInput input, int facing) {
  std::string what = Describe(input, facing);
  // Compares the text, not the raw bits. As the text depends on facing, the same held direction
  // can start a new entry once the fighter turns round.
  if (!entries_.empty() && entries_.front().what == what) {
    ++entries_.front().frames;
    return;
  }
  entries_.push_front({std::move(what), 1});
  if (entries_.size() > kEntries) entries_.pop_back();
}

std::string InputLog::Text() const {
  std::string text;
  // Pads to columns that line up in a fixed-width font. The width is a minimum: one digit with all
  // four buttons takes 13 characters and pushes its count one place right.
  for (const Entry& entry : entries_)
    text += fmt::format("{:<12}{:>4}\n", entry.what, entry.frames);
  return text;
}

// Hits and blocks by player 1 start a measurement, which then runs over later calls until both
// sides have been able to act. A further hit or block starts it again, so a combo is measured from
// its last hit.
void ExchangeMeter::Observe(const BattleState& state, const BattleContent& content,
                            const StepEvents& events) {
  for (const BattleEvent& event : events) {
    if (event.side != 0) continue;  // only player 1's attacks are measured
    if (event.type == BattleEventType::Hit) {
      // Set only on a hit; a block leaves the damage and combo figures of the last hit standing.
      lastDamage = event.value;
      comboHits = event.combo;
      comboDamage = state.fighters[1].comboDamage;
    } else if (event.type != BattleEventType::Block) {
      continue;
    }
    onBlock = event.type == BattleEventType::Block;
    // Reset first, so an event whose move index is out of range does not keep the values of the
    // event before it.
    knockdown = false;
    activeFrame = activeFrames = 1;
    const FighterState& attacker = state.fighters[0];
    if (event.move >= 0 && static_cast<size_t>(event.move) < content.fighters[0].moves.size()) {
      const MoveContent& move = content.fighters[0].moves[static_cast<size_t>(event.move)];
      knockdown = !onBlock && (move.knockdown != fighting::Knockdown::None || move.launches);
      // A projectile's move has long moved on when its shot connects.
      if (!move.hasProjectile && attacker.move == event.move) {
        // Which active frame connected: with a startup of 5 and the attacker on move frame 7, it
        // was the second. The lower bound keeps the figure at 1 or more.
        activeFrame = std::max(attacker.moveFrame - move.startup, 1);
        activeFrames = std::max<int>(move.active, 1);
      }
    }
    measuring_ = true;
    // -1 stands for "not free yet". Each side's first free frame replaces it and is then kept,
    // even if that side becomes busy again before the other is free.
    attackerFree_ = defenderFree_ = -1;
  }
  if (!measuring_) return;
  // The frame each side can act again; the difference is the exchange's advantage.
  const auto frame = static_cast<int32_t>(state.frame);
  if (attackerFree_ < 0 && Actionable(state.fighters[0], content.fighters[0]))
    attackerFree_ = frame;
  if (defenderFree_ < 0 && Actionable(state.fighters[1], content.fighters[1]))
    defenderFree_ = frame;
  if (attackerFree_ >= 0 && defenderFree_ >= 0) {
    // Positive when the attacker recovers first: attacker free on frame 110 and defender on 114
    // gives 4, the reverse gives -4.
    advantage = defenderFree_ - attackerFree_;
    measuring_ = false;
  }
}

std::string ExchangeMeter::Text() const {
  std::string text = fmt::format("Damage {}\nCombo {} {}, {} damage\n", lastDamage, comboHits,
                                 comboHits == 1 ? "hit" : "hits", comboDamage);
  if (!advantage) return text + "On hit / block -";
  // Only a positive number needs its sign added; a negative one brings its own, and zero has none.
  const std::string frames = fmt::format("{}{}", *advantage > 0 ? "+" : "", *advantage);
  if (knockdown) {
    text += fmt::format("On hit KD, {} after the wake-up", frames);
  } else {
    text += fmt::format("On {} {}", onBlock ? "block" : "hit", frames);
  }
  if (activeFrame > 1) text += fmt::format("\n(active frame {} of {})", activeFrame, activeFrames);
  return text;
}

namespace {

// Left and right swapped: the recording keeps the dummy's inputs as if it faced right, so a
// playback after the fighters crossed still goes forward where it went forward.
PlayerInput Mirrored(PlayerInput input) {
  const PlayerInput rest = input & ~(kInputLeft | kInputRight);
  return static_cast<PlayerInput>(rest | ((input & kInputLeft) ? kInputRight : 0) |
                                  ((input & kInputRight) ? kInputLeft : 0));
}

// Mirroring twice gives the input back, so the same call serves for storing an input and for
// playing it.
PlayerInput AsFacing(PlayerInput input, int facing) { return facing < 0 ? Mirrored(input) : input; }

}  // namespace

// Keeps a pointer to the content, which must therefore stay alive as long as the session uses it.
// The move names go into the menu in the fighter's order, so options.reversal means the same move
// in both.
void TrainingSession::Begin(BattleState& state, const BattleContent& content) {
  content_ = &content;
  menu.dummyMoves.clear();
  for (const MoveContent& move : content.fighters[1].moves) menu.dummyMoves.push_back(move.name);
  StartTraining(state, options.guard, kRefillDelay);
  Apply(state);
}

// AdvanceRecording and TogglePlayback stop the other slots, so the first one found running is the
// one in use.
int TrainingSession::ActiveSlot() const {
  for (size_t i = 0; i < recordings.size(); ++i)
    if (recordings[i].mode() != DummyRecording::Mode::Off) return static_cast<int>(i);
  return -1;
}

void TrainingSession::Apply(BattleState& state) const {
  state.training.guard = options.guard;
  SideSetup& dummy = state.setup.sides[1];
  // A running slot takes the dummy away from the computer. The switch happens only here, so Apply
  // has to run again after a slot starts or ends.
  const bool cpu = options.action == DummyAction::Cpu && ActiveSlot() < 0;
  dummy.controller = cpu ? Controller::Cpu : Controller::Human;
  dummy.tier = options.cpuTier;
}

// The dummy's input comes from the first source that has one: a recording, a playback, a reversal,
// then the chosen action. It advances the running slot and the reversal's state, so call it once a
// step.
std::array<PlayerInput, 2> TrainingSession::Inputs(const BattleState& state,
                                                   PlayerInput player1Controls) {
  const int facing = state.fighters[1].facing;
  const int active = ActiveSlot();
  DummyRecording* slot = active >= 0 ? &recordings[static_cast<size_t>(active)] : nullptr;
  if (slot && slot->mode() == DummyRecording::Mode::Recording) {
    const std::optional<PlayerInput> kept = slot->Next(AsFacing(player1Controls, facing));
    // While recording, player 1 stands neutral and the controls drive the dummy. The input is
    // mirrored back after storing, so the dummy moves the way that was pressed.
    return {0, kept ? AsFacing(*kept, facing) : PlayerInput{0}};
  }
  // The argument is ignored in playback.
  if (const std::optional<PlayerInput> played = slot ? slot->Next(0) : std::nullopt) {
    return {player1Controls, AsFacing(*played, facing)};
  }
  if (const std::optional<PlayerInput> reversal = Reversal(state)) {
    return {player1Controls, *reversal};
  }
  switch (options.action) {
    case DummyAction::Crouch:
      return {player1Controls, kInputDown};
    case DummyAction::Jump:
      return {player1Controls, kInputUp};
    case DummyAction::Stand:
    case DummyAction::Cpu:
      break;
  }
  return {player1Controls, 0};
}

void TrainingSession::AfterStep(const BattleState& state, const BattleContent& content,
                                PlayerInput player1, const StepEvents& events) {
  inputLog.Add(player1, state.fighters[0].facing);
  meter.Observe(state, content, events);
  frameMeter.Observe(state, content);
}

// Block stun or a knockdown arms the reversal, and it stays armed until the dummy's first free
// frame. Without a value, Inputs falls back to the chosen action. A negative option means no
// reversal, and an index beyond the dummy's moves counts the same.
std::optional<PlayerInput> TrainingSession::Reversal(const BattleState& state) {
  if (!content_ || options.reversal < 0) return std::nullopt;
  const FighterContent& fighter = content_->fighters[1];
  if (static_cast<size_t>(options.reversal) >= fighter.moves.size()) return std::nullopt;
  const FighterState& dummy = state.fighters[1];
  if (dummy.blockstun > 0 || dummy.knockdown > 0) reversalArmed_ = true;
  if (!reversalArmed_) return std::nullopt;
  const MoveInput& input = fighter.moves[static_cast<size_t>(options.reversal)].input;
  const int length = input.motionLength;
  if (!Actionable(dummy, fighter)) {
    // The motion goes in over the last frames of the stun, so the button completes it on the
    // first frame the dummy can act.
    const int left = dummy.blockstun + dummy.knockdown + dummy.hitstop;
    // A motion of three directions goes in as motion[0] with 3 frames left, motion[1] with 2 and
    // motion[2] with 1.
    if (left > 0 && left <= length) return FromNumpad(input.motion[length - left], dummy.facing);
    return std::nullopt;
  }
  // Disarmed as the press goes out, so each stun yields one reversal.
  reversalArmed_ = false;
  PlayerInput press = input.buttons;
  // The last direction is held together with the button; a move without a motion sends the buttons
  // alone, plus down if it needs a crouch.
  if (length > 0) press |= FromNumpad(input.motion[length - 1], dummy.facing);
  if (input.stance == Stance::Crouch) press |= kInputDown;
  return press;
}

// Repeated calls take the chosen slot from off to recording, to playing and back to off. If
// nothing was entered, StartPlayback leaves it off, and the next call records again.
void TrainingSession::AdvanceRecording() {
  DummyRecording& chosen = recording();
  for (DummyRecording& slot : recordings)
    if (&slot != &chosen) slot.Stop();
  switch (chosen.mode()) {
    case DummyRecording::Mode::Off:
      chosen.StartRecording();
      break;
    case DummyRecording::Mode::Recording:
      chosen.StartPlayback();
      break;
    case DummyRecording::Mode::Playing:
      chosen.Stop();
      break;
  }
}

void TrainingSession::TogglePlayback() {
  DummyRecording& chosen = recording();
  for (DummyRecording& slot : recordings)
    if (&slot != &chosen) slot.Stop();
  // Anything but Off is stopped, so this also ends a recording in progress, keeping its frames.
  if (chosen.mode() == DummyRecording::Mode::Off) {
    chosen.StartPlayback();
  } else {
    chosen.Stop();
  }
}

void TrainingSession::Refill(BattleState& state) const {
  if (!options.fullGauge || !content_) return;
  for (size_t side = 0; side < 2; ++side)
    state.fighters[side].gauge = content_->fighters[side].gaugeMax;
}

void TrainingSession::ResetPositions(BattleState& state) const {
  if (!content_) return;
  // The qualifier is needed: inside this method the plain name finds the member itself. The common
  // reset comes first because the corner positions below overwrite its places and facings.
  fighting::ResetPositions(state, *content_);
  if (options.position == StartPosition::Mid) return;
  // The dummy's back to the wall, player 1 half the start distance in front of it.
  const StageContent& stage = content_->stage;
  const bool left = options.position == StartPosition::LeftCorner;
  // With a start distance of 400, the player stands 200 from the wall that the dummy is on.
  const int32_t gap = stage.startDistance / 2;
  FighterState& player = state.fighters[0];
  FighterState& dummy = state.fighters[1];
  dummy.x = left ? stage.left : stage.right;
  player.x = left ? stage.left + gap : stage.right - gap;
  // In the left corner the dummy faces right (1) and the player left (-1); in the right corner it
  // is the other way round.
  dummy.facing = static_cast<int8_t>(left ? 1 : -1);
  player.facing = static_cast<int8_t>(-dummy.facing);
}

// Slots count from 1 on screen and from 0 in the array. The text is empty when no slot is running.
std::string TrainingSession::RecordingStatus() const {
  for (size_t i = 0; i < recordings.size(); ++i) {
    switch (recordings[i].mode()) {
      case DummyRecording::Mode::Off:
        break;
      case DummyRecording::Mode::Recording:
        return fmt::format("Slot {}: recording", i + 1);
      case DummyRecording::Mode::Playing:
        return fmt::format("Slot {}: playing", i + 1);
    }
  }
  return {};
}

const char* StartPositionName(StartPosition position) {
  switch (position) {
    case StartPosition::Mid:
      return "Mid-screen";
    case StartPosition::LeftCorner:
      return "Left corner";
    case StartPosition::RightCorner:
      return "Right corner";
  }
  return "";
}

const char* DummyActionName(DummyAction action) {
  switch (action) {
    case DummyAction::Stand:
      return "Stand";
    case DummyAction::Crouch:
      return "Crouch";
    case DummyAction::Jump:
      return "Jump";
    case DummyAction::Cpu:
      return "CPU";
  }
  return "";
}

const char* GuardModeName(GuardMode guard) {
  switch (guard) {
    case GuardMode::None:
      return "None";
    case GuardMode::All:
      return "All";
    case GuardMode::AfterFirstHit:
      return "After first hit";
    case GuardMode::Random:
      return "Random";
  }
  return "";
}

const char* CpuTierName(CpuTier tier) {
  switch (tier) {
    case CpuTier::Easy:
      return "Easy";
    case CpuTier::Normal:
      return "Normal";
    case CpuTier::Hard:
      return "Hard";
    case CpuTier::Expert:
      return "Expert";
  }
  return "";
}

namespace {

// Must match the number of CpuTier values: both the clamp in Change and the wrap in Confirm depend
// on it.
constexpr int kCpuTierCount = 4;

// Steps an enum of `count` values by `step`, wrapping round.
template <class Enum>
Enum Cycle(Enum value, int step, int count) {
  // In C++ the remainder of a negative step is negative, so count is added before the last
  // remainder: value 0, step -1, count 4 gives 3.
  const int next = (static_cast<int>(value) + step % count + count) % count;
  return static_cast<Enum>(next);
}

}  // namespace

// Wraps at both ends for a jump of any size: one row up from row 0 lands on kRows - 1.
void TrainingMenu::Move(int rows) { row_ = ((row_ + rows) % kRows + kRows) % kRows; }

void TrainingMenu::Change(int step, TrainingOptions& options) const {
  switch (row()) {
    case Row::Dummy:
      // The count passed to Cycle must match the enum: too small and the last values can't be
      // reached, too large and it yields values with no name.
      options.action = Cycle(options.action, step, 4);
      break;
    case Row::CpuTier:
      // A scale, not a list: the arrows stop at its ends, as on the versus screen.
      options.cpuTier = static_cast<fighting::CpuTier>(
          std::clamp(static_cast<int>(options.cpuTier) + step, 0, kCpuTierCount - 1));
      break;
    case Row::Guard:
      options.guard = Cycle(options.guard, step, 4);
      break;
    case Row::Reversal: {
      // "Off" (-1) and then each of the dummy's moves, going round.
      const int count = static_cast<int>(dummyMoves.size()) + 1;
      // Shifted up by one so that "Off" is 0 during the wrap. With five moves count is 6: one step
      // back from -1 gives 4, the last move, and one step on from 4 gives -1.
      options.reversal = ((options.reversal + 1 + step) % count + count) % count - 1;
      break;
    }
    case Row::Record:
      // Changes only which slot is chosen; a slot already running is not stopped here.
      options.slot = ((options.slot + step) % TrainingOptions::kSlots + TrainingOptions::kSlots) %
                     TrainingOptions::kSlots;
      break;
    case Row::Position:
      options.position = Cycle(options.position, step, 3);
      break;
    case Row::Gauge:
      // The on/off rows ignore the direction: either arrow flips them.
      options.fullGauge = !options.fullGauge;
      break;
    case Row::Boxes:
      options.showBoxes = !options.showBoxes;
      break;
    case Row::FrameData:
      options.showFrameData = !options.showFrameData;
      break;
    case Row::Playback:
    case Row::Reset:
    case Row::Close:
      break;
  }
}

// Rows that act on the session return a Request for the caller to carry out; the others change the
// option here and return None.
TrainingMenu::Request TrainingMenu::Confirm(TrainingOptions& options) const {
  switch (row()) {
    case Row::Record:
      return Request::Record;
    case Row::Playback:
      return Request::Play;
    case Row::Reset:
      return Request::Reset;
    case Row::Close:
      return Request::Close;
    case Row::CpuTier:
      // A press steps on and goes round, as the versus screen's button does.
      options.cpuTier = Cycle(options.cpuTier, 1, kCpuTierCount);
      return Request::None;
    default:
      Change(1, options);
      return Request::None;
  }
}

std::string TrainingMenu::Text(const TrainingOptions& options,
                               DummyRecording::Mode recording) const {
  const char* recordState = recording == DummyRecording::Mode::Recording ? "recording (stop)"
                            : recording == DummyRecording::Mode::Playing ? "playing (stop)"
                                                                         : "record";
  // Uses the same bounds as TrainingSession::Reversal, so an index the dummy has no move for reads
  // "Off" and does nothing.
  const bool hasReversal =
      options.reversal >= 0 && static_cast<size_t>(options.reversal) < dummyMoves.size();
  // The marker is placed by position, so these lines must keep the order in which row() maps row_
  // to a Row; otherwise it would point at one option while another changes.
  const std::string rows[kRows] = {
      fmt::format("Dummy        < {} >", DummyActionName(options.action)),
      fmt::format("CPU level    < {} >", CpuTierName(options.cpuTier)),
      fmt::format("Guard        < {} >", GuardModeName(options.guard)),
      fmt::format("Reversal     < {} >",
                  hasReversal ? dummyMoves[static_cast<size_t>(options.reversal)] : "Off"),
      fmt::format("Record slot  < {} > {}", options.slot + 1, recordState),
      recording == DummyRecording::Mode::Playing
          ? std::string("Playback     playing (stop)")
          : fmt::format("Playback     play slot {}", options.slot + 1),
      fmt::format("Position     < {} >", StartPositionName(options.position)),
      fmt::format("Gauge        < {} >", options.fullGauge ? "Full" : "Normal"),
      fmt::format("Show boxes   < {} >", options.showBoxes ? "On" : "Off"),
      fmt::format("Frame data   < {} >", options.showFrameData ? "On" : "Off"),
      "Reset positions",
      "Close"};
  std::string text = "TRAINING\n";
  for (int i = 0; i < kRows; ++i) text += (i == row_ ? "> " : "  ") + rows[i] + "\n";
  return text;
}

}  // namespace rb
