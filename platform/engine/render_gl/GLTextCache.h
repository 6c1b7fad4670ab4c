#pragma once
#include <SDL2/SDL_ttf.h>
#include <cstdint>
#include <epoxy/gl.h>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace rb {

/// Text rasterised by SDL_ttf into white-on-transparent GL textures (tinted when drawn), cached by
/// content and pixel size. Entries unused for kKeepFrames frames are freed.
class GLTextCache {
 public:
  /// Frames an unused entry is kept.
  static constexpr uint64_t kKeepFrames = 120;

  /// What a piece of text looks like at raster resolution.
  struct Key {
    std::string text;
    int pixelSize = 0;  ///< em size in drawable pixels
    int wrapWidth = 0;  ///< drawable pixels; 0 breaks only at "\n"
    int outline = 0;    ///< outline thickness in drawable pixels; 0 for none
    int align = 0;      ///< line alignment of wrapped text: 0 left, 1 centre, 2 right
    bool mono = false;  ///< the monospaced face
    bool operator==(const Key&) const = default;
  };
  /// The rasterised text: the glyphs, and (with an outline) the glyphs grown by `outline` pixels.
  struct GpuText {
    GLuint fill = 0;
    int width = 0;  ///< size of the fill texture in pixels
    int height = 0;
    GLuint outline = 0;  ///< 0 without an outline
    int outlineWidth = 0;
    int outlineHeight = 0;
    uint64_t lastUsed = 0;
  };

  /// Opens nothing yet; fonts load per face and size on first use. Logs when SDL_ttf cannot
  /// start.
  GLTextCache(std::string fontPath, std::string monoFontPath);
  ~GLTextCache();
  GLTextCache(const GLTextCache&) = delete;
  GLTextCache& operator=(const GLTextCache&) = delete;

  /// The rasterised text for `key`, marked used in `frame`; null when it cannot be drawn (logged
  /// once while the entry is cached).
  const GpuText* Get(const Key& key, uint64_t frame);
  /// Frees entries not used in the last kKeepFrames frames before `frame`.
  void ReleaseUnused(uint64_t frame);
  /// Number of cached entries.
  size_t Size() const { return entries_.size(); }

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  TTF_Font* Font(bool mono, int pixelSize, int outline);
  GLuint Rasterise(TTF_Font* font, const Key& key, int wrapWidth, int& width, int& height);

  std::string fontPath_;
  std::string monoFontPath_;
  bool ttfReady_ = false;
  std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
  std::unordered_map<Key, GpuText, KeyHash> entries_;
};

}  // namespace rb
