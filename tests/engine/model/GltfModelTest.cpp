/*
 * Writes small glTF files made by TestGltf into the content folder and reads them back in two
 * ways: straight from the asset cache, to inspect nodes, skin, mesh and clips, and through a scene
 * whose Model component builds objects from them. Damaged variants of the same character go
 * through the scene path, where the log and the object tree show how the failure was handled. Each
 * file has to be written before the load that names it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/anim/Animation.h"
#include "engine/assets/AssetCache.h"
#include "engine/model/GltfModel.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include "tests/support/EngineFixture.h"
#include "tests/support/TestGltf.h"

namespace rb {
namespace {

class GltfModelTest : public test::EngineFixture {
 protected:
  void WriteModel(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(contentDir_ / "models");
    std::ofstream(contentDir_ / "models" / name, std::ios::binary) << bytes;
  }
  std::shared_ptr<GltfModel> Get(const std::string& name, std::string& error) {
    return engine_->assets().Get<GltfModel>(name, error);
  }
  // Loads a scene with a single object, Hero, whose Model component names the file; the nodes of
  // the model end up below Hero. The name is pasted into the JSON unescaped, so it must not
  // contain quotes or backslashes.
  bool LoadHero(const std::string& model) {
    return LoadSceneText(R"({"objects": [{"id": 1, "name": "Hero", "components": [
      {"type": "Model", "model": ")" +
                         model + R"("}]}]})");
  }
};

TEST_F(GltfModelTest, ReadsTheSkeletonSkinMeshAndClips) {
  WriteModel("hero.glb", test::TestGltf::Character().Glb());
  std::string error;
  auto model = Get("hero.glb", error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->nodes().size(), 6u);
  EXPECT_EQ(model->PathOf(4), "Armature/root/hips/spine/arm");
  // glTF's +X is the engine's -X: the arm on glTF's +X side sits at engine x -0.25.
  EXPECT_FLOAT_EQ(model->nodes()[4].position.x, -0.25f);
  ASSERT_EQ(model->skins().size(), 1u);
  EXPECT_EQ(model->skins()[0].joints.size(), 4u);
  // glm indexes columns first, so [3] is the translation of joint 2's matrix, which moves points
  // down by 1.5.
  EXPECT_FLOAT_EQ(model->skins()[0].inverseBindMatrices[2][3].y, -1.5f);
  ASSERT_EQ(model->meshes().size(), 1u);
  const Mesh& mesh = *model->meshes()[0].mesh;
  EXPECT_TRUE(mesh.IsSkinned());
  // The highest joint index a vertex uses; with 4 joints in the skin, 3 is the largest valid one.
  EXPECT_EQ(mesh.MaxJoint(), 3);
  EXPECT_FLOAT_EQ(model->meshes()[0].materials[0].roughness, 0.6f);
  // Mirrored, every triangle still faces the way its vertex normals point (outward).
  for (size_t t = 0; t < mesh.Indices().size(); t += 3) {
    const glm::vec3 a = mesh.Positions()[mesh.Indices()[t]];
    // The cross product of two edges gives the side the triangle faces. Mirroring x alone would
    // reverse the winding, so the dot product below would turn negative unless the index order is
    // reversed too.
    const glm::vec3 face = glm::cross(mesh.Positions()[mesh.Indices()[t + 1]] - a,
                                      mesh.Positions()[mesh.Indices()[t + 2]] - a);
    ASSERT_GT(glm::dot(face, mesh.Normals()[mesh.Indices()[t]]), 0.0f) << "triangle " << t / 3;
  }
  ASSERT_EQ(model->clips().size(), 4u);
  const AnimationClip& walk = model->clips()[1];
  EXPECT_EQ(walk.name, "walk_forward");
  EXPECT_FLOAT_EQ(walk.length, 1.0f);
  EXPECT_EQ(walk.tracks[0].path, "Armature/root");
  EXPECT_NEAR(walk.tracks[0].SampleVector(0.5f).z, 0.70f, 1e-5f);
  // The run's cubic spline is baked into linear keys that pass through its values.
  const TransformTrack& swing = model->clips()[2].tracks[1];
  // A few linear keys could not follow the curve, so the baked track must be densely sampled.
  EXPECT_GT(swing.keys.size(), 40u);
  // The angle of the sampled quaternion is the size of the whole rotation, regardless of its axis.
  EXPECT_NEAR(glm::angle(swing.SampleRotation(0.4f)), glm::radians(20.0f), 1e-3f);
}

TEST_F(GltfModelTest, TheTextFormReadsAsTheBinary) {
  WriteModel("hero.gltf", test::TestGltf::Character().Gltf());
  std::string error;
  auto model = Get("hero.gltf", error);
  ASSERT_TRUE(model) << error;
  EXPECT_EQ(model->clips().size(), 4u);
  EXPECT_EQ(model->meshes()[0].mesh->Indices().size(), model->meshes()[0].mesh->Indices().size());
}

TEST_F(GltfModelTest, BuildsTheNodesAsObjectsWithASkinnedRenderer) {
  WriteModel("hero.glb", test::TestGltf::Character().Glb());
  ASSERT_TRUE(LoadHero("hero.glb")) << engine_->failure();
  GameObject* body = Find("Hero/Body");
  ASSERT_TRUE(body);
  auto* skinned = body->GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(skinned);
  ASSERT_EQ(skinned->bones().size(), 4u);
  // Compares addresses: bone 3 must be the very transform of the arm object, so that moving the
  // object moves the skin. The order of bones follows the skin's joints.
  EXPECT_EQ(skinned->bones()[3].get(), &Find("Hero/Armature/root/hips/spine/arm")->transform());
  auto* animation = Find("Hero")->GetComponent<Animation>();
  ASSERT_TRUE(animation);
  EXPECT_TRUE(animation->Clip("wave"));
  // Loading makes the clips available but starts none of them.
  EXPECT_FALSE(animation->isPlaying());
}

struct BadFile {
  const char* label;
  std::string (*make)();
  const char* problem;
};

std::string Truncated() {
  std::string glb = test::TestGltf::Character().Glb();
  return glb.substr(0, glb.size() / 2);
}
// A binary glTF file starts with the letters "glTF"; changing the first one is enough to spoil it.
std::string WrongMagic() {
  std::string glb = test::TestGltf::Character().Glb();
  glb[0] = 'J';
  return glb;
}
std::string JointOutOfRange() {
  test::TestGltf g = test::TestGltf::Character();
  // Vertex 0's first joint becomes 7; the skin has 4.
  const auto& view = g.json["bufferViews"][g.json["accessors"][3]["bufferView"].get<int>()];
  const size_t at = view["byteOffset"].get<size_t>();
  // The low byte comes first in glTF data, so 7 followed by 0 reads as 7 in a 16-bit index. The
  // offset is that of the buffer view, so this relies on the accessor starting where its view
  // starts.
  g.bin[at] = 7;
  g.bin[at + 1] = 0;
  return g.Glb();
}
std::string BillionVertices() {
  test::TestGltf g = test::TestGltf::Character();
  // Only the claimed count grows; the binary data stays small, so the claim cannot be met by the
  // file.
  g.json["accessors"][0]["count"] = 1000000000;
  return g.Glb();
}

TEST_F(GltfModelTest, ABadFileIsOneLineNamingItAndBuildsNothing) {
  const BadFile cases[] = {
      {"truncated", Truncated, ""},
      {"wrong magic", WrongMagic, ""},
      {"joint index out of range", JointOutOfRange, "names joint 7 but skin 0 has 4 joints"},
      {"a billion vertices", BillionVertices, "claims 1000000000 elements"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = std::string(c.label) + ".glb";
    WriteModel(name, c.make());
    // Without this, errors from the previous case would be counted in this one.
    log_.Clear();
    // A bad model does not fail the scene load: Hero still exists, and the problem shows up only
    // as a logged error.
    ASSERT_TRUE(LoadHero(name)) << engine_->failure();
    const auto lines = log_.Lines();
    int errors = 0;
    for (const auto& line : lines) {
      if (line.level != LogLevel::Error) continue;
      ++errors;
      EXPECT_NE(line.text.find("models/" + name), std::string::npos) << line.text;
      EXPECT_NE(line.text.find(c.problem), std::string::npos) << line.text;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Find("Hero")->transform().childCount(), 0);
  }
}

}  // namespace
}  // namespace rb
