#pragma once
#include <array>
#include <cstdint>
#include <type_traits>

#include "fighting/battle/BattleContent.h"
#include "fighting/battle/PlayerInput.h"

namespace rb::fighting {

/// PCG32 (O'Neill): 64-bit state, 32-bit output. Lives inside the battle state so a restored
/// state draws the same numbers again.
struct Pcg32 {
  uint64_t state = 0;
  uint64_t increment = 1;

  void Seed(uint64_t seed);
  uint32_t Next();
  /// A number in [0, bound) (bound > 0), without modulo bias.
  uint32_t Below(uint32_t bound);
  /// True with `percent` chance in a hundred.
  bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
};

enum class RoundPhase : uint8_t { Intro, Fight, Ko, TimeOut, MatchOver };
enum class Controller : uint8_t { Human, Cpu };
enum class CpuTier : uint8_t { Easy, Normal, Hard, Expert };

/// One side of the match set-up. Life and damage percent come from the game's fighter records
/// (MakeSetup fills the content's life and 100 %).
struct SideSetup {
  int32_t life = 0;
  int32_t damagePercent = 100;
  Controller controller = Controller::Human;
  CpuTier tier = CpuTier::Normal;
  uint16_t reserved = 0;  // keeps the block free of padding bytes for the hash
};

struct MatchSetup {
  uint64_t seed = 0;
  std::array<SideSetup, 2> sides{};
  int32_t totalRounds = 3;
  int32_t roundFrames = 99 * 60;

  /// Rounds a side must win to take the match: more than half of the total.
  int32_t WinsNeeded() const { return totalRounds / 2 + 1; }
};

/// The last `kFrames` frames of one player's input, indexed by the battle's frame number, and
/// which buttons of each frame's presses a move has already used.
struct InputHistory {
  static constexpr uint32_t kFrames = 128;
  std::array<PlayerInput, kFrames> held{};
  std::array<PlayerInput, kFrames> consumed{};
};

/// What a CPU opponent saw of its opponent on one frame; it acts on these a few frames late.
struct Observation {
  int32_t x = 0, y = 0, vx = 0, vy = 0;
  int32_t projectileX = 0;
  int16_t move = -1, moveFrame = 0;
  uint16_t flags = 0;  // kSeen* bits
  int16_t stun = 0;     // hitstun + blockstun + knockdown + landing recovery frames left
  int16_t hitstop = 0;
  int16_t preJump = 0;  // frames left before a jump leaves the ground
};
inline constexpr uint16_t kSeenAirborne = 1 << 0;
inline constexpr uint16_t kSeenProjectile = 1 << 1;
inline constexpr uint16_t kSeenValid = 1 << 2;
inline constexpr uint16_t kSeenCrouching = 1 << 3;
inline constexpr uint16_t kSeenThrown = 1 << 4;   // held in a throw, or holding one
inline constexpr uint16_t kSeenKnocked = 1 << 5;  // juggled or knocked down
inline constexpr uint16_t kSeenBlocking = 1 << 6; // in block stun

enum class CpuPlan : uint8_t { Idle, Approach, Retreat, Guard, Wait, JumpIn };

/// Reactions a CPU opponent decides once per thing its opponent does (a move, a jump): whether it
/// tried each, and whether the roll said yes.
inline constexpr uint8_t kReactPunish = 1 << 0;
inline constexpr uint8_t kReactAntiAir = 1 << 1;
inline constexpr uint8_t kReactGuard = 1 << 2;
inline constexpr uint8_t kReactReversal = 1 << 3;

/// A CPU opponent's memory: the delay line of observations and what it is doing now.
struct CpuMemory {
  static constexpr uint32_t kDelayLine = 32;
  std::array<Observation, kDelayLine> seen{};
  int16_t planFrames = 0;
  CpuPlan plan = CpuPlan::Idle;
  uint8_t freeFrames = 0;                // frames it has been able to act (up to 255)
  std::array<PlayerInput, 12> script{};  // inputs queued for the coming frames (a motion)
  uint8_t scriptLength = 0, scriptPos = 0;
  int16_t cancelFrom = -1;  // the move whose cancel it already decided on
  uint8_t rolled = 0;       // kReact* bits rolled for it
  uint8_t accepted = 0;     // kReact* bits whose roll said yes
  uint8_t guardHeight = 0;  // 1 (down-back) or 4 (back): how it guards the current plan
  uint8_t reserved = 0;     // keeps the block free of padding bytes for the hash
};

struct ProjectileState {
  int32_t x = 0, y = 0, vx = 0;
  int16_t move = -1;  // the move that fired it; -1 when there is none
  int16_t framesLeft = 0;
};

enum class Connect : uint8_t { None, Hit, Block };

struct FighterState {
  int32_t x = 0, y = 0, vx = 0, vy = 0;  // sub-units, sub-units per frame; y = 0 on the ground
  int32_t life = 0, gauge = 0;
  int32_t comboDamage = 0;  // scaled damage of the combo this fighter is taking
  int16_t move = -1, moveFrame = 0;
  int16_t hitstun = 0, blockstun = 0, hitstop = 0, knockdown = 0;
  int16_t thrownFrames = 0;    // held by a throw that can still be escaped
  int16_t throwingFrames = 0;  // holding the opponent in a throw
  int16_t comboHits = 0, juggle = 0;
  int16_t dashFrames = 0;
  int16_t connectFrame = 0;  // the move frame of the current move's last hit or block
  int16_t landing = 0;       // landing recovery frames left
  int16_t preJump = 0;       // frames left before leaving the ground
  int16_t throwProtect = 0;  // frames left after getting up in which throws miss
  int8_t facing = 1;
  int8_t jumpDirection = 0;          // -1, 0, +1: which way the pending jump goes
  Connect connect = Connect::None;   // what the current move did
  Knockdown fall = Knockdown::None;  // how the fighter goes down when it lands from a hit
  uint8_t airborne = 0, airHit = 0, crouching = 0, airMoveUsed = 0, blocking = 0;
  uint8_t armorUsed = 0;  // the current move's armor took its hit
  ProjectileState projectile;
  InputHistory input;
};

/// How the training dummy (side 2) guards: never (only as its input holds back), every attack,
/// every attack for a second after it was hit, or each attack by the toss of a coin.
enum class GuardMode : uint8_t { None, All, AfterFirstHit, Random };

/// Training's rules, off in a match. While active neither side is knocked out (life stays at 1
/// or more) nor timed out (the timer holds), and a side's life refills `refillDelay` frames after
/// its combo ends.
struct TrainingState {
  uint8_t active = 0;
  GuardMode guard = GuardMode::None;
  int16_t refillDelay = 0;
  std::array<int16_t, 2> refillIn{};  // frames until that side's life refills; 0: none pending
  int16_t guardFor = 0;               // after first hit: frames the dummy goes on guarding
  std::array<int16_t, 3> reserved{};  // keeps the state free of padding bytes for the hash
};

/// The whole fight as plain data: copy it to save, copy it back to restore. Stepped by Step at
/// 60 Hz; it holds no pointers, so a copy taken on one frame is valid on any other.
struct BattleState {
  Pcg32 random;
  MatchSetup setup;
  uint32_t frame = 0;       // steps since the match began
  int32_t timer = 0;        // frames left in the round
  int32_t phaseFrames = 0;  // frames left of the intro or of the KO / time-out pause
  int16_t round = 1;        // 1-based
  int16_t roundsPlayed = 0;
  std::array<int16_t, 2> roundsWon{};
  RoundPhase phase = RoundPhase::Intro;
  int8_t roundWinner = -1;  // of the round just ended: 0, 1, or -1 for a draw
  int8_t matchWinner = -1;  // once the match is over: 0, 1, or -1 for a draw
  uint8_t reserved = 0;     // keeps the block free of padding bytes for the hash
  std::array<FighterState, 2> fighters{};
  std::array<CpuMemory, 2> cpu{};
  TrainingState training{};
};

// The hash reads the state's bytes, so every byte must belong to a field.
static_assert(std::is_trivially_copyable_v<BattleState>);
static_assert(std::has_unique_object_representations_v<SideSetup>);
static_assert(std::has_unique_object_representations_v<MatchSetup>);
static_assert(std::has_unique_object_representations_v<Observation>);
static_assert(std::has_unique_object_representations_v<CpuMemory>);
static_assert(std::has_unique_object_representations_v<FighterState>);
static_assert(std::has_unique_object_representations_v<TrainingState>);
static_assert(std::has_unique_object_representations_v<BattleState>);

}  // namespace rb::fighting
