#include "engine/render/RenderAssets.h"

#include "engine/core/Log.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace rb {

std::shared_ptr<const Mesh> RenderAssets::MeshNamed(const std::string& name) {
  std::string error;
  auto mesh = MeshLibrary::Get(cache_, name, error);
  if (!mesh) ReportOnce("MeshRenderer: " + error);
  return mesh;
}

std::shared_ptr<const Texture> RenderAssets::TextureNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string error;
  auto texture = TextureLibrary::Get(cache_, name, error);
  if (!texture) ReportOnce("Texture: " + error);
  return texture;
}

void RenderAssets::ReportOnce(const std::string& message) {
  if (reported_.insert(message).second) Log::Error(message);
}

}  // namespace rb
