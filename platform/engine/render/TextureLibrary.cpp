#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>

namespace rb {
namespace {

glm::u8vec4 Rgb(float r, float g, float b) {
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {byte(r), byte(g), byte(b), 255};
}

// A fully saturated colour around the hue wheel, h in 0..1.
glm::vec3 Hue(float h) {
  glm::vec3 c{std::abs(h * 6 - 3) - 1, 2 - std::abs(h * 6 - 2), 2 - std::abs(h * 6 - 4)};
  return glm::clamp(c, 0.0f, 1.0f);
}

// One spectator in a frame: a shirt of the frame's colour, a head, and arms whose height depends
// on the frame, so playing the frames in order makes the crowd cheer.
glm::u8vec4 CrowdPixel(int frame, int x, int y) {
  const int size = TextureLibrary::kCrowdFrameSize;
  const glm::vec3 back = glm::mix(Hue(frame / 8.0f), glm::vec3(0.15f), 0.7f);
  const glm::vec3 shirt = Hue(std::fmod(frame / 8.0f + 0.5f, 1.0f));
  const glm::vec3 skin{0.93f, 0.76f, 0.6f};
  const float cx = size * 0.5f + (frame % 2 == 0 ? -3.0f : 3.0f);
  const float px = x + 0.5f, py = y + 0.5f;
  // Head.
  const float headY = size * 0.3f - (frame % 4) * 1.5f;
  if (std::hypot(px - cx, py - headY) < size * 0.12f) return Rgb(skin.r, skin.g, skin.b);
  // Body from the shoulders down.
  const float shoulders = headY + size * 0.14f;
  if (py > shoulders && std::abs(px - cx) < size * 0.17f) return Rgb(shirt.r, shirt.g, shirt.b);
  // Arms: raised by frame (0 down … 3 straight up), one on each side.
  const float armTop = shoulders - (frame % 4) * size * 0.09f;
  const float armX = size * 0.22f;
  if (py > armTop && py < shoulders + size * 0.25f && std::abs(std::abs(px - cx) - armX) < 3.0f) {
    return Rgb(skin.r, skin.g, skin.b);
  }
  // Frames of the bottom row wear a scarf.
  if (frame >= TextureLibrary::kCrowdColumns && py > shoulders && py < shoulders + 5 &&
      std::abs(px - cx) < size * 0.2f) {
    return Rgb(1.0f, 1.0f, 1.0f);
  }
  return Rgb(back.r, back.g, back.b);
}

}  // namespace

std::shared_ptr<const Texture> TextureLibrary::Get(AssetCache& cache, const std::string& name,
                                                   std::string& error) {
  return cache.Get<Texture>(name, error);
}

std::shared_ptr<Texture> TextureLibrary::Build(AssetCache& cache, const std::string& name,
                                               std::string& error) {
  if (name == "checker") return std::make_shared<Texture>(Checker());
  if (name == "crowd") return std::make_shared<Texture>(Crowd());
  if (name.empty() || name.find("..") != std::string::npos) {
    error = "bad texture name '" + name + "'";
    return nullptr;
  }
  const auto path = cache.contentDir() / "textures" / (name + ".png");
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    error = "no texture '" + name + "' (not generated and no " + path.string() + ")";
    return nullptr;
  }
  auto loaded = Texture::Load(path.string());
  if (!loaded) {
    error = "texture '" + name + "' could not be read from " + path.string();
    return nullptr;
  }
  return std::make_shared<Texture>(std::move(*loaded));
}

Texture TextureLibrary::Checker() {
  auto texture = Texture::Generate(64, 64, [](int x, int y) {
    return ((x / 8 + y / 8) % 2 == 0) ? glm::u8vec4(230, 230, 230, 255)
                                      : glm::u8vec4(60, 60, 70, 255);
  });
  return std::move(*texture);
}

Texture TextureLibrary::Crowd() {
  constexpr int size = kCrowdFrameSize;
  auto texture = Texture::Generate(size * kCrowdColumns, size * kCrowdRows, [](int x, int y) {
    const int frame = (y / size) * kCrowdColumns + x / size;
    return CrowdPixel(frame, x % size, y % size);
  });
  return std::move(*texture);
}

Vector2 TextureLibrary::CrowdFrameOffset(int index) {
  const int count = kCrowdColumns * kCrowdRows;
  index = ((index % count) + count) % count;
  const int column = index % kCrowdColumns;
  const int row = index / kCrowdColumns;
  // uv v = 0 is the bottom of the image while rows count from the top.
  return {static_cast<float>(column) / kCrowdColumns,
          static_cast<float>(kCrowdRows - 1 - row) / kCrowdRows};
}

}  // namespace rb
