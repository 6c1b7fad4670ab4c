#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace rb {

/// The engine's subsystems, called in the order added. A hook may add or remove systems while
/// the list is walked: a removed one is skipped at once, an added one is first called on the next
/// walk. Walking allocates nothing.
class SystemList {
 public:
  void Add(EngineSystem& system) { systems_.push_back(&system); }
  void Remove(EngineSystem& system) {
    auto it = std::find(systems_.begin(), systems_.end(), &system);
    if (it == systems_.end()) return;
    if (walking_ > 0) {
      *it = nullptr;  // compacted when the outermost walk ends
      holes_ = true;
    } else {
      systems_.erase(it);
    }
  }
  bool Contains(const EngineSystem& system) const {
    return std::find(systems_.begin(), systems_.end(), &system) != systems_.end();
  }

  /// Calls `call(EngineSystem&)` for every system present when the walk starts and still there.
  template <class Call>
  void ForEach(Call&& call) {
    ++walking_;
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (EngineSystem* system = systems_[i]) call(*system);
    }
    if (--walking_ == 0 && holes_) {
      std::erase(systems_, nullptr);
      holes_ = false;
    }
  }

 private:
  std::vector<EngineSystem*> systems_;
  int walking_ = 0;
  bool holes_ = false;
};

}  // namespace rb
