/*
 * Turns a primitive's name into a shared mesh by asking the asset cache, whose Mesh loader calls
 * back into Build.
 */
#include "engine/render/MeshLibrary.h"

namespace rb {

std::shared_ptr<const Mesh> MeshLibrary::Get(AssetCache& cache, const std::string& name,
                                             std::string& error) {
  return cache.Get<Mesh>(name, error);
}

std::shared_ptr<Mesh> MeshLibrary::Build(const std::string& name, std::string& error) {
  if (name == "Cube") return std::make_shared<Mesh>(Mesh::Cube());
  if (name == "Sphere") return std::make_shared<Mesh>(Mesh::Sphere());
  if (name == "Capsule") return std::make_shared<Mesh>(Mesh::Capsule());
  if (name == "Cylinder") return std::make_shared<Mesh>(Mesh::Cylinder());
  if (name == "Plane") return std::make_shared<Mesh>(Mesh::Plane());
  if (name == "Quad") return std::make_shared<Mesh>(Mesh::Quad());
  // Matching is exact, so "cube" ends here. A new primitive needs its name in this message as
  // well.
  error = "unknown mesh '" + name + "' (expected Cube, Sphere, Capsule, Cylinder, Plane or Quad)";
  return nullptr;
}

}  // namespace rb
