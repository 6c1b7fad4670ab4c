#pragma once
#include <array>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"

namespace rb {

/// The mixer group a voice plays on; each has its own volume (music and effects settings).
enum class AudioBus { Music, Effects };
template <>
struct EnumNames<AudioBus> {
  static constexpr std::array<std::string_view, 2> names = {"Music", "Effects"};
};

}  // namespace rb
