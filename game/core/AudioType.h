#pragma once

namespace rb {

/// Kind of an audio entry.
enum class AudioType { Music = 0, Sound = 1 };

}  // namespace rb
