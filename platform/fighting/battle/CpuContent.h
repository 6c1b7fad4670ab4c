#pragma once
#include <array>
#include <cstdint>

namespace rb::fighting {

/// How a CPU tier plays: how late it sees its opponent, and how often it guards when it is at a
/// disadvantage, punishes an opening, meets a jump with an anti-air, throws, techs a throw, jumps
/// in, uses an invincible reversal or a backdash against pressure, and cancels into specials.
/// Tiers differ in these only, never in a fighter's stats.
struct CpuTraits {
  int16_t delayFrames = 10;
  int16_t guardPercent = 50;
  int16_t punishPercent = 50;
  int16_t antiAirPercent = 50;
  int16_t throwPercent = 10;
  int16_t throwEscapePercent = 30;
  int16_t jumpInPercent = 5;
  int16_t reversalPercent = 0;
  int16_t backdashPercent = 0;
  int16_t pokePercent = 50;  // a poke timed for where the opponent will be, versus a random one
  bool cancelsOnHit = false;
  bool cancelsOnBlock = false;
  bool spendsGauge = false;
};

/// Distances (sub-units) the CPU plays by, the same for every tier.
struct CpuDistances {
  int32_t threatMargin = 0;      // added to an attack's reach when judging if it threatens
  int32_t projectileThreat = 0;  // a projectile this near is guarded
  int32_t zoningDistance = 0;    // beyond this it may fire a projectile
  int32_t jumpInNear = 0, jumpInFar = 0;  // the range it jumps in from
  int32_t spacing = 0;  // how far outside the opponent's reach it likes to stand
};

/// The CPU's table (content/battle.json): one row of traits per tier, Easy to Expert.
struct CpuContent {
  std::array<CpuTraits, 4> tiers{};
  CpuDistances distances;
};

}  // namespace rb::fighting
