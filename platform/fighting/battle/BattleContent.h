#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fighting/battle/CpuContent.h"
#include "fighting/battle/PlayerInput.h"

namespace rb::fighting {

/// Positions and speeds in the simulation are integers in sub-units: 1/1000 of a stage pixel.
/// Content files give pixels (fractions allowed); the loader rounds them to sub-units once.
inline constexpr int32_t kSubUnits = 1000;

/// A rectangle relative to a fighter's origin (the middle of its feet) while facing right:
/// `x` is the edge nearer the back, `y` the bottom edge above the ground.
struct Box {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

/// A box present during move frames `from`..`to` (inclusive, frame 1 is the first of the move).
struct FrameBox {
  int16_t from = 0, to = 0;
  Box box;
};

/// How a hit may be blocked: high standing, low crouching, mid either way; a throw cannot be.
enum class Guard : uint8_t { High, Mid, Low, Throw };

/// Where a move can be started: standing, crouching (down held), either on the ground, or in a
/// jump.
enum class Stance : uint8_t { Stand, Crouch, Ground, Air };

/// What starts a move: its buttons (all of them held with one newly pressed, or any one of them
/// newly pressed) and an optional motion in numpad notation relative to facing (236 is
/// down, down-forward, forward), each step found within `leniency` frames of the next.
struct MoveInput {
  PlayerInput buttons = 0;
  bool anyButton = false;
  std::array<uint8_t, 8> motion{};
  uint8_t motionLength = 0;
  uint8_t leniency = 5;
  Stance stance = Stance::Stand;
};

/// Where a hit leaves its target once it lands from the air: on its feet at once (None, for a
/// fighter hit out of a jump by a move that is no knockdown), down briefly (Soft) or down long
/// (Hard).
enum class Knockdown : uint8_t { None, Soft, Hard };

/// Move frames `from`..`to` (inclusive); empty when `to` < `from`.
struct FrameWindow {
  int16_t from = 0, to = -1;
  bool Contains(int frame) const { return frame >= from && frame <= to; }
};

/// A move may be cancelled into the listed moves (indices into the fighter's moves) once it hit
/// or was blocked, as allowed, during frames `from`..`to`.
struct CancelRule {
  std::vector<int16_t> into;
  bool onHit = true, onBlock = false;
  int16_t from = 0, to = 0;
};

/// Forward speed the move gives its fighter during frames `from`..`to` (a rush, a step).
struct Advance {
  int16_t from = 0, to = 0;
  int32_t speed = 0;
};

/// A projectile launched on `frame`; it hits with its move's damage and stun, once.
struct ProjectileContent {
  int16_t frame = 0;
  int16_t lifetime = 0;
  int32_t speed = 0;
  Box box;
};

struct MoveContent {
  std::string name;
  std::string displayName;  // what the game shows of it (a super's freeze); the name if unset
  MoveInput input;
  int16_t startup = 0, active = 0, recovery = 0;
  std::vector<FrameBox> hitBoxes;
  std::vector<FrameBox> hurtBoxes;  // replace the fighter's own box during their frames
  FrameWindow strikeInvulnerable;   // hits and projectiles pass through
  FrameWindow throwInvulnerable;    // throws miss
  FrameWindow armor;                // the first hit in it deals its damage but no stun
  int16_t hitEvery = 0;             // hits again this many frames after a hit; 0: hits once
  int16_t landingRecovery = 0;      // an air move: frames stuck on landing while it is running
  int32_t damage = 0, chip = 0;     // per hit
  int16_t hitstop = 0, hitstun = 0, blockstun = 0;
  Guard guard = Guard::Mid;
  int32_t pushback = 0;                   // ground knockback speed, sub-units per frame
  int32_t airKnockX = 0, airKnockY = 0;   // launch or air-hit speeds
  bool launches = false;                  // the opponent goes up and can be juggled
  Knockdown knockdown = Knockdown::None;  // the opponent goes down and cannot be juggled
  int16_t juggleCost = 1;
  std::vector<CancelRule> cancels;
  std::vector<Advance> advances;
  bool hasProjectile = false;
  ProjectileContent projectile;
  int32_t gaugeOnHit = 0, gaugeOnWhiff = 0, gaugeCost = 0;
  int32_t throwRange = 0;
  bool antiAir = false;  // a hint for the CPU opponent
  int32_t reach = 0;     // furthest forward edge of its hit boxes (computed by the loader)

  int16_t Total() const { return static_cast<int16_t>(startup + active + recovery); }
  int16_t FirstActive() const { return static_cast<int16_t>(startup + 1); }
  int16_t LastActive() const { return static_cast<int16_t>(startup + active); }
};

struct DashContent {
  int16_t frames = 0;
  int32_t speed = 0;
};

struct FighterContent {
  std::string name;
  int32_t life = 1000;
  int32_t gaugeMax = 1000;
  int32_t walkForward = 0, walkBack = 0;
  DashContent dashForward, dashBack;
  int32_t jumpUp = 0, gravity = 0, jumpForward = 0;
  int16_t preJump = 0;  // frames on the ground, throwable, between pressing up and leaving it
  int32_t pushWidth = 0, pushHeight = 0;
  Box standHurt, crouchHurt;
  std::vector<MoveContent> moves;
  /// Move indices in the order they are tried against the input: longer motions first, then
  /// more buttons, then file order, so 236+P wins over P and LP+LK over LP.
  std::vector<int16_t> inputOrder;

  int FindMove(std::string_view moveName) const;
};

struct StageContent {
  std::string name;
  int32_t left = 0, right = 0;  // where fighters' origins may go
  int32_t startDistance = 0;    // between the fighters at a round's start
};

/// The rules every fight shares (content/battle.json).
struct BattleRules {
  int16_t introFrames = 90;
  int16_t koPauseFrames = 120;
  int16_t knockdownFrames = 40;      // a hard knockdown: frames on the floor
  int16_t softKnockdownFrames = 20;  // a soft knockdown (a launcher's juggle, an air hit)
  int16_t wakeThrowProtection = 6;   // frames after getting up that throws miss
  int16_t counterHitstun = 4;        // extra stun of a hit in the target's startup
  int16_t counterDamagePercent = 120;
  int16_t throwEscapeFrames = 7;
  int16_t inputBufferFrames = 3;  // an unused press stays usable this many frames
  int16_t dashWindow = 10;
  int16_t juggleLimit = 4;
  int32_t friction = 500;      // sub-units per frame taken off a grounded fighter's slide
  int16_t scalingFromHit = 3;  // the hit of a combo where damage scaling begins
  int16_t scalingStep = 10;    // percent taken off per hit from there
  int16_t scalingMinimum = 30;
  int16_t defaultRounds = 3;
  int16_t defaultRoundSeconds = 99;
};

/// Everything a fight reads and never writes: both fighters (the same one twice for a mirror
/// match), the stage, the rules, the CPU's tier table, and a fingerprint of the parsed files for
/// replays.
struct BattleContent {
  std::array<FighterContent, 2> fighters;
  StageContent stage;
  BattleRules rules;
  CpuContent cpu;
  uint64_t fingerprint = 0;
};

}  // namespace rb::fighting
