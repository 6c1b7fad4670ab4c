/*
 * Numbers objects from 1 and empties each one's shared token on destruction, so Refs read null.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace rb {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : liveness_(std::make_shared<Liveness>(Liveness{this})), id_(nextId++) {}

Object::~Object() { liveness_->object = nullptr; }

}  // namespace rb
