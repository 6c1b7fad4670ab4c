#pragma once

namespace rb {

/// Progress of a background scene load. Progress stops at 0.9 until activation is allowed;
/// isDone turns true once the new scene is active.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  bool failed = false;
};

}  // namespace rb
