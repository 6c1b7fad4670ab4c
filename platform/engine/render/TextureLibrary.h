#pragma once
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

#include "engine/assets/AssetCache.h"
#include "engine/render/Texture.h"

namespace rb {

/// Textures by name. Two are generated: "checker" (8×8 light and dark squares) and "crowd" (a
/// sprite sheet of 4 columns × 2 rows of spectators, every frame different). Any other name is
/// content/textures/NAME.png. Each is made once per asset cache and shared.
class TextureLibrary {
 public:
  /// Columns of the "crowd" sheet.
  static constexpr int kCrowdColumns = 4;
  /// Rows of the "crowd" sheet.
  static constexpr int kCrowdRows = 2;
  /// Width and height of one "crowd" frame in pixels.
  static constexpr int kCrowdFrameSize = 64;

  /// The texture called `name`; nullptr with `error` set when it is neither generated nor a
  /// readable PNG.
  static std::shared_ptr<const Texture> Get(AssetCache& cache, const std::string& name,
                                            std::string& error);
  /// Makes the texture called `name` (used by the asset cache on first use).
  static std::shared_ptr<Texture> Build(AssetCache& cache, const std::string& name,
                                        std::string& error);
  /// The 64×64 checker texture.
  static Texture Checker();
  /// The crowd sprite sheet.
  static Texture Crowd();
  /// The uv offset of crowd frame `index` (0..7, row by row from the top-left); the uv scale of
  /// one frame is (1/kCrowdColumns, 1/kCrowdRows).
  static Vector2 CrowdFrameOffset(int index);
};

/// Textures in the asset cache come from TextureLibrary.
template <>
struct AssetLoader<Texture> {
  /// Makes the named texture.
  static std::shared_ptr<Texture> Load(AssetCache& cache, const std::string& name,
                                       std::string& error) {
    return TextureLibrary::Build(cache, name, error);
  }
};

}  // namespace rb
