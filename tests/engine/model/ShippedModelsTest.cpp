#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/assets/AssetCache.h"
#include "engine/model/GltfModel.h"

namespace rb {
namespace {

// The generated characters in content/models, each against what the generator's manifest says
// it wrote: every file reads with the engine's loader, with the manifest's skeleton, clips and
// clip lengths, and every mesh the manifest names (a fighter's clothing pieces) is a node.
nlohmann::json ShippedManifest() {
  std::ifstream in(std::string(RB_CONTENT_DIR) + "/models/manifest.json");
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(ShippedModelsTest, EveryModelReadsWithTheManifestsSkeletonClipsAndPieces) {
  const nlohmann::json manifest = ShippedManifest();
  ASSERT_FALSE(manifest.is_discarded()) << "content/models/manifest.json does not parse";
  ASSERT_TRUE(manifest.contains("models"));
  ASSERT_FALSE(manifest["models"].empty());
  AssetCache cache(RB_CONTENT_DIR);
  for (const nlohmann::json& entry : manifest["models"]) {
    const std::string file = entry.at("file").get<std::string>();
    SCOPED_TRACE(file);
    std::string error;
    auto model = cache.Get<GltfModel>(file, error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->skins().size(), 1u);
    EXPECT_EQ(static_cast<int>(model->skins()[0].joints.size()), entry.at("joints").get<int>());

    std::set<std::string> clips;
    for (const AnimationClip& clip : model->clips()) clips.insert(clip.name);
    for (const nlohmann::json& clip : entry.at("clips")) {
      const std::string name = clip.at("name").get<std::string>();
      ASSERT_TRUE(clips.count(name)) << "no clip " << name;
      for (const AnimationClip& read : model->clips()) {
        if (read.name == name) {
          EXPECT_NEAR(read.length, clip.at("duration").get<float>(), 1e-3f) << name;
        }
      }
    }

    std::set<std::string> nodes;
    for (const GltfModel::Node& node : model->nodes()) nodes.insert(node.name);
    if (entry.contains("slots")) {
      for (const auto& [slot, pieces] : entry["slots"].items()) {
        for (const nlohmann::json& piece : pieces) {
          EXPECT_TRUE(nodes.count(piece.get<std::string>())) << slot << ": " << piece;
        }
      }
    }
    for (const nlohmann::json& worn : entry.value("worn", nlohmann::json::array())) {
      EXPECT_TRUE(nodes.count(worn.get<std::string>())) << "worn " << worn;
    }
  }
}

}  // namespace
}  // namespace rb
