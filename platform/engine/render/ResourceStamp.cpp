/*
 * Hands out ids from one atomic counter, to new and copied stamps alike.
 */
#include "engine/render/ResourceStamp.h"

#include <atomic>

namespace rb {
namespace {
uint64_t NextId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

ResourceStamp::ResourceStamp() : id_(NextId()) {}

ResourceStamp::ResourceStamp(const ResourceStamp&) : id_(NextId()) {}

ResourceStamp& ResourceStamp::operator=(const ResourceStamp& other) {
  // Self-assignment replaces nothing, so it must not cause another upload.
  if (this != &other) Touch();
  return *this;
}

}  // namespace rb
