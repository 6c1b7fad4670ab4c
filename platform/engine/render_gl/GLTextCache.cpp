/*
 * Turns strings into GL textures with SDL_ttf and keeps them between frames. Get looks a key up
 * and, on first sight, opens a font through Font and has Rasterise draw the fill and, if asked,
 * the outline. A text that yields no fill stays cached too, so it is not retried each frame.
 * ReleaseUnused goes by the frame number Get last stamped on an entry, so both must be given the
 * same counter. Fonts stay open until the destructor.
 */
#include "engine/render_gl/GLTextCache.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "engine/core/Log.h"

#include "engine/render_gl/GLTextureCache.h"

namespace rb {

GLTextCache::GLTextCache(std::string fontPath, std::string monoFontPath)
    : fontPath_(std::move(fontPath)), monoFontPath_(std::move(monoFontPath)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Error("text", "cannot start SDL_ttf: {}", TTF_GetError());
}

GLTextCache::~GLTextCache() {
  for (auto& [key, entry] : entries_) {
    glDeleteTextures(1, &entry.fill);
    glDeleteTextures(1, &entry.outline);
  }
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (auto& [face, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (ttfReady_) TTF_Quit();
}

size_t GLTextCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.text);
  for (int v : {k.pixelSize, k.wrapWidth, k.outline, k.align, k.mono ? 1 : 0}) {
    h ^= std::hash<int>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  }
  return h;
}

TTF_Font* GLTextCache::Font(bool mono, int pixelSize, int outline) {
  // The outline is part of the key because it is set on the font itself, so fill and outline use
  // separate handles. A failed open leaves null in the map, so it is logged once and not tried
  // again.
  auto [it, inserted] = fonts_.try_emplace({mono, pixelSize, outline}, nullptr);
  if (inserted && ttfReady_) {
    const std::string& path = mono ? monoFontPath_ : fontPath_;
    it->second = TTF_OpenFont(path.c_str(), pixelSize);
    if (it->second == nullptr) {
      Log::Error("text", "cannot open font '{}': {}", path, TTF_GetError());
    } else {
      TTF_SetFontOutline(it->second, outline);
      TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
    }
  }
  return it->second;
}

GLuint GLTextCache::Rasterise(TTF_Font* font, const Key& key, int wrapWidth, int& width,
                              int& height) {
  TTF_SetFontWrappedAlign(font, key.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                : key.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_LEFT);
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
      font, key.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
  if (surface == nullptr) {
    Log::Error("text", "cannot draw text \"{}\": {}", key.text, TTF_GetError());
    return 0;
  }
  // RGBA32 is red, green, blue, alpha in memory order on any machine, matching the GL_RGBA bytes
  // UploadRgba sends.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (rgba == nullptr) {
    Log::Error("text", "cannot convert text surface: {}", SDL_GetError());
    return 0;
  }
  width = rgba->w;
  height = rgba->h;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  // SDL may pad rows, making pitch larger than width * 4, while UploadRgba expects tightly packed
  // ones.
  for (int y = 0; y < height; ++y) {
    std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(width) * 4, pixels.data() + static_cast<size_t>(y) * width * 4);
  }
  SDL_FreeSurface(rgba);
  GLuint id = 0;
  glGenTextures(1, &id);
  GLTextureCache::UploadRgba(id, width, height, pixels.data());
  // UploadRgba left the texture bound, so these apply to it. There are no mipmaps, and GL's
  // default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

const GLTextCache::GpuText* GLTextCache::Get(const Key& key, uint64_t frame) {
  auto [it, inserted] = entries_.try_emplace(key);
  GpuText& entry = it->second;
  entry.lastUsed = frame;
  // A text of nothing but spaces and line breaks has no ink: it is not drawn (SDL_ttf cannot
  // render a text of line breaks only).
  const bool blank = std::all_of(key.text.begin(), key.text.end(), [](char c) {
    return std::isspace(static_cast<unsigned char>(c));
  });
  if (inserted && !blank) {
    if (TTF_Font* font = Font(key.mono, key.pixelSize, 0)) {
      entry.fill = Rasterise(font, key, key.wrapWidth, entry.width, entry.height);
    }
    if (entry.fill != 0 && key.outline > 0) {
      // A wrap of 200 with outline 3 becomes 206, but 0 must stay 0 or unwrapped text would get a
      // very narrow wrap. If this raster fails, the fill is still returned and outline stays 0.
      if (TTF_Font* font = Font(key.mono, key.pixelSize, key.outline)) {
        // The outlined font is wider by the outline on each side; widen the wrap to match so
        // both break at the same words.
        const int wrap = key.wrapWidth > 0 ? key.wrapWidth + 2 * key.outline : 0;
        entry.outline = Rasterise(font, key, wrap, entry.outlineWidth, entry.outlineHeight);
      }
    }
  }
  return entry.fill != 0 ? &entry : nullptr;
}

void GLTextCache::ReleaseUnused(uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Adding on the left avoids unsigned underflow in the first frames. An entry last used in
    // frame 100 survives frame 220 and goes in frame 221.
    if (it->second.lastUsed + kKeepFrames < frame) {
      glDeleteTextures(1, &it->second.fill);
      glDeleteTextures(1, &it->second.outline);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rb
