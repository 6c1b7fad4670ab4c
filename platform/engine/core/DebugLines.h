#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace rb {

/// World-space lines that diagnostic views draw over the scene (collider shapes, the navigation
/// mesh and agent paths). A system fills its layer while the layer is shown; the renderer draws
/// the lines of the frame and clears them. Headless runs never switch a layer on.
class DebugLines {
 public:
  enum class Layer { Colliders, Navigation };
  static constexpr int kLayerCount = 2;

  struct Line {
    glm::vec3 from;
    glm::vec3 to;
    glm::vec4 color;
  };

  bool IsShown(Layer layer) const { return shown_[Index(layer)]; }
  void SetShown(Layer layer, bool shown) { shown_[Index(layer)] = shown; }
  void Toggle(Layer layer) { SetShown(layer, !IsShown(layer)); }
  /// True when any layer is shown: systems skip gathering otherwise.
  bool anyShown() const;

  void Add(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
  /// The twelve edges of a box given by its eight corners (bit 0 x, bit 1 y, bit 2 z).
  void AddBox(const std::array<glm::vec3, 8>& corners, const glm::vec4& color);
  const std::vector<Line>& lines() const { return lines_; }
  /// Drops this frame's lines and keeps the memory.
  void Clear() { lines_.clear(); }

  /// The running engine's lines (EngineContext); throws std::logic_error when none runs.
  static DebugLines& Current();

 private:
  static int Index(Layer layer) { return static_cast<int>(layer); }
  std::array<bool, kLayerCount> shown_{};
  std::vector<Line> lines_;
};

}  // namespace rb
