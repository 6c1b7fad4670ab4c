#pragma once
#include <array>
#include <string>
#include <string_view>

namespace rb {

/// The current rendering quality level, one of six (0 lowest … 5 highest). The renderer reads it
/// every frame; what each level draws is the renderer's table.
class QualityLevelState {
 public:
  static constexpr int kLevelCount = 6;
  static constexpr std::array<std::string_view, kLevelCount> kNames = {
      "Very Low", "Low", "Medium", "High", "Very High", "Ultra"};

  /// Switches to `index`; an index outside 0..5 is logged and ignored.
  void Set(int index, bool applyExpensiveChanges);
  int level() const { return level_; }
  /// Whether the last switch asked for expensive changes (such as anti-aliasing) to apply.
  bool expensiveChangesApplied() const { return applyExpensive_; }
  /// Number of switches so far.
  int switchCount() const { return switches_; }

 private:
  int level_ = 5;
  bool applyExpensive_ = true;
  int switches_ = 0;
};

/// The running engine's quality level, for behaviours.
class QualitySettings {
 public:
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static int GetQualityLevel();
  static std::array<std::string_view, QualityLevelState::kLevelCount> names() {
    return QualityLevelState::kNames;
  }
};

}  // namespace rb
