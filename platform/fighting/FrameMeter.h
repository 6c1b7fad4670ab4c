#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "fighting/battle/Battle.h"

namespace rb {

/// What a fighter spent one frame doing, as training's frame meter shows it.
enum class FrameKind : uint8_t { Idle, Startup, Active, Recovery, Stun };

/// Both players' frames of the latest exchange, one cell a frame: a move's startup, active and
/// recovery frames, the frames spent in hit stun, block stun, a throw or a knockdown, and the
/// free frames in between. An exchange starts when either side leaves the idle state after both
/// were idle for kGap frames; the meter holds the last kCells frames of it.
class FrameMeter {
 public:
  static constexpr size_t kCells = 70;
  static constexpr int kGap = 12;

  /// After every step.
  void Observe(const fighting::BattleState& state, const fighting::BattleContent& content);
  void Reset() { *this = FrameMeter{}; }
  /// What `fighter` is doing on this frame.
  static FrameKind KindOf(const fighting::FighterState& fighter,
                          const fighting::FighterContent& content);

  /// The cells of `side` so far, oldest first.
  const std::array<FrameKind, kCells>& cells(size_t side) const { return cells_[side]; }
  size_t length() const { return length_; }
  /// Both rows as text (one line a side), a block where a cell is of `kind`, a space elsewhere:
  /// one text per kind, each in its own colour, drawn over each other in a fixed-width font.
  std::string Layer(FrameKind kind) const;

 private:
  std::array<std::array<FrameKind, kCells>, 2> cells_{};
  size_t length_ = 0;
  int idleFor_ = kGap;  // frames both sides have been idle
};

}  // namespace rb
