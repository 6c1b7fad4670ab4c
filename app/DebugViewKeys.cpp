/*
 * Checks two keys in the animation step and toggles the debug line layer tied to each.
 */
#include "app/DebugViewKeys.h"

#include "engine/core/DebugLines.h"

#include "engine/input/InputState.h"

namespace rb {

void DebugViewKeys::OnAnimate(float) {
  if (input_.GetKeyDown("f3")) lines_.Toggle(DebugLines::Layer::Colliders);
  if (input_.GetKeyDown("f4")) lines_.Toggle(DebugLines::Layer::Navigation);
}

}  // namespace rb
