#pragma once
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/Mesh.h"

namespace rb::bench {

/// A village-sized static mesh for the physics and navigation benchmarks: rolling ground of
/// `cells`² quads (two triangles each) over `size` metres, with a grid of box houses standing on
/// it. The default is 51,200 ground triangles plus 64 houses.
inline Mesh VillageMesh(int cells = 160, float size = 200.0f) {
  std::vector<glm::vec3> positions;
  std::vector<uint32_t> indices;
  const float step = size / static_cast<float>(cells);
  const float half = size * 0.5f;
  auto height = [](float x, float z) { return 0.6f * std::sin(x * 0.07f) * std::cos(z * 0.05f); };
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float x = -half + static_cast<float>(i) * step;
      float z = -half + static_cast<float>(j) * step;
      positions.emplace_back(x, height(x, z), z);
    }
  const auto row = static_cast<uint32_t>(cells + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
      uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
      // Front faces point up (+Y): cross(b - a, c - a) for the winding below.
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  Mesh ground;
  ground.Set(std::move(positions), {}, {}, std::move(indices));

  static const Mesh house = Mesh::Cube(1.0f);
  std::vector<MeshPart> parts{{&ground, glm::mat4(1.0f)}};
  for (int hz = 0; hz < 8; ++hz)
    for (int hx = 0; hx < 8; ++hx) {
      glm::vec3 centre(-70.0f + 20.0f * static_cast<float>(hx), 2.0f,
                       -70.0f + 20.0f * static_cast<float>(hz));
      glm::mat4 placement = glm::translate(glm::mat4(1.0f), centre);
      parts.push_back({&house, glm::scale(placement, glm::vec3(6.0f, 5.0f, 8.0f))});
    }
  return Mesh::Merge(parts);
}

}  // namespace rb::bench
