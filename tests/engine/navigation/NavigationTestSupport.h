#pragma once
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/MeshRenderer.h"

#include "tests/support/EngineFixture.h"

namespace rb::test {

/// An engine with a navigation surface and helpers that place walkable ground, obstacles and
/// agents made from the built-in primitives.
class NavigationFixture : public EngineFixture {
 protected:
  NavMeshSurface& Surface() {
    return engine_->world().CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
  }
  /// A flat square of `size` metres centred on `centre` (the Plane primitive is 10 m).
  GameObject& Ground(const glm::vec3& centre, float size, int area = NavMesh::kWalkableArea) {
    return Piece("Ground", "Plane", centre, glm::vec3(size / 10.0f, 1, size / 10.0f), area);
  }
  /// A box standing on the ground at `centre` (x, z) with `size`, an obstacle by default.
  GameObject& Box(const glm::vec3& centre, const glm::vec3& size,
                  int area = NavMesh::kNotWalkableArea) {
    return Piece("Box", "Cube", centre + glm::vec3(0, size.y * 0.5f, 0), size, area);
  }
  NavMeshAgent& Agent(const std::string& name, const glm::vec3& position) {
    GameObject& go = engine_->world().CreateGameObject(name);
    go.transform().SetPosition(position);
    return go.AddComponent<NavMeshAgent>();
  }
  NavigationSystem& navigation() { return engine_->navigation(); }

 private:
  GameObject& Piece(const std::string& name, const std::string& mesh, const glm::vec3& position,
                    const glm::vec3& scale, int area) {
    GameObject& go = engine_->world().CreateGameObject(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(scale);
    go.AddComponent<MeshRenderer>().SetMeshName(mesh);
    go.AddComponent<NavMeshModifier>().area = area;
    return go;
  }
};

}  // namespace rb::test
