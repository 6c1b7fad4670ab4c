/*
 * Places the boxes of a fighter's content on the stage for its current pose and tests boxes
 * against each other. The lookups read the move index and move frame from the fighter state, take
 * the first box whose inclusive frame range covers that frame, and pass it through ToWorld for
 * position and mirroring. An empty result means there is nothing to hit, or nothing to hit with,
 * on this frame.
 */
#include "fighting/battle/Boxes.h"

namespace rb::fighting {

Box ToWorld(const Box& box, int32_t x, int32_t y, int facing) {
  // Facing left mirrors the box around x: at x = 100, a box with x = 10 and w = 20 covers 70 to 90
  // instead of 110 to 130.
  int32_t left = facing >= 0 ? x + box.x : x - box.x - box.w;
  return Box{left, y + box.y, box.w, box.h};
}

bool Overlaps(const Box& a, const Box& b) {
  // The comparisons are strict, so boxes that merely share an edge do not overlap.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::optional<Box> CurrentHurtBox(const FighterState& fighter, const FighterContent& content) {
  if (fighter.knockdown > 0 || fighter.thrownFrames > 0 || fighter.throwingFrames > 0) {
    return std::nullopt;
  }
  if (fighter.move >= 0) {
    const MoveContent& move = content.moves[fighter.move];
    int frame = fighter.moveFrame;
    for (const FrameBox& box : move.hurtBoxes) {
      if (frame >= box.from && frame <= box.to) {
        return ToWorld(box.box, fighter.x, fighter.y, fighter.facing);
      }
    }
  }
  // Also reached during a move that has no hurt box for this frame.
  const Box& own = fighter.crouching && !fighter.airborne ? content.crouchHurt : content.standHurt;
  return ToWorld(own, fighter.x, fighter.y, fighter.facing);
}

bool StrikeInvulnerable(const FighterState& fighter, const FighterContent& content) {
  return fighter.move >= 0 &&
         content.moves[fighter.move].strikeInvulnerable.Contains(fighter.moveFrame);
}

bool ThrowInvulnerable(const FighterState& fighter, const FighterContent& content) {
  if (fighter.throwProtect > 0) return true;
  return fighter.move >= 0 &&
         content.moves[fighter.move].throwInvulnerable.Contains(fighter.moveFrame);
}

std::optional<Box> CurrentHitBox(const FighterState& fighter, const FighterContent& content) {
  if (fighter.move < 0) return std::nullopt;
  for (const FrameBox& box : content.moves[fighter.move].hitBoxes) {
    if (fighter.moveFrame >= box.from && fighter.moveFrame <= box.to) {
      return ToWorld(box.box, fighter.x, fighter.y, fighter.facing);
    }
  }
  return std::nullopt;
}

std::optional<Box> ProjectileBox(const FighterState& fighter, const FighterContent& content) {
  const ProjectileState& projectile = fighter.projectile;
  if (projectile.move < 0) return std::nullopt;
  return ToWorld(content.moves[projectile.move].projectile.box, projectile.x, projectile.y,
                 projectile.vx >= 0 ? 1 : -1);
}

}  // namespace rb::fighting
