/*
 * Folds bytes one at a time into a running hash, so the order of Add calls matters, but splitting
 * the same bytes across several calls does not.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rb::fighting {

/// 64-bit FNV-1a, for the content fingerprint.
class Fnv1a {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value_ = (value_ ^ bytes[i]) * 1099511628211ull;
    }
  }
  void Add(std::string_view text) { Add(text.data(), text.size()); }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 14695981039346656037ull;
};

}  // namespace rb::fighting
