#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rb {

class AssetCache;

/// What the model generator says of the models it wrote (content/models/manifest.json), by model
/// file: the pieces a model carries that a scene may show or hide (clothing of every slot,
/// bare-skin regions, props), the ones it wears by default, and the clip each prop is held in.
class ModelManifest {
 public:
  /// The manifest's name in the asset cache.
  static constexpr const char* kName = "models/manifest.json";

  struct Entry {
    std::vector<std::string> pieces;
    std::vector<std::string> worn;
    std::map<std::string, std::string> propClips;  // prop → the clip it is used in
  };

  /// Reads content/`name`; nullptr with `error` naming the file and what is wrong.
  static std::shared_ptr<ModelManifest> Load(AssetCache& cache, const std::string& name,
                                             std::string& error);

  /// The entry of a model file ("fighters/kaede.glb"), or null when the manifest lists none.
  const Entry* Find(const std::string& file) const;

 private:
  std::map<std::string, Entry> entries_;
};

}  // namespace rb
