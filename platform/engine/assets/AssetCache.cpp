/*
 * Keeps one non-owning, process-wide cache pointer; Current throws while SetCurrent has installed
 * none.
 */
#include "engine/assets/AssetCache.h"

#include <stdexcept>

namespace rb {
namespace {
AssetCache* current = nullptr;
}

AssetCache& AssetCache::Current() {
  if (!current) throw std::logic_error("no Engine is running");
  return *current;
}

void AssetCache::SetCurrent(AssetCache* cache) { current = cache; }

}  // namespace rb
