#pragma once

namespace rb {

class Collider;
class DebugLines;

/// Adds the collider's outline to the Colliders layer: boxes as boxes, spheres and capsules as
/// three circles (capsules with their side lines), meshes as their bounds; triggers in green,
/// solid colliders in orange.
void DrawCollider(const Collider& collider, DebugLines& lines);

}  // namespace rb
