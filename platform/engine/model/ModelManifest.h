#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rb {

class AssetCache;

/// What the model generator says of the models it wrote (content/models/manifest.json), by model
/// file: the pieces a model carries that a scene may show or hide (clothing of every slot,
/// bare-skin regions, props), the ones it wears by default, the clip each prop is held in, and of
/// a fighter: its clothing slots' pieces, the bare-skin regions each piece covers, the clip and
/// timing of each move and the clip each battle pose plays.
class ModelManifest {
 public:
  /// The manifest's name in the asset cache.
  static constexpr const char* kName = "models/manifest.json";

  /// A fighter move's clip: startup until activeStart, active until activeEnd, recovery until
  /// end, in seconds of the clip; an untimed one (a throw) plays on its own.
  struct MoveClip {
    std::string clip;
    bool timed = false;
    float activeStart = 0;
    float activeEnd = 0;
    float end = 0;
  };

  struct Entry {
    std::vector<std::string> pieces;
    std::vector<std::string> worn;
    std::map<std::string, std::string> propClips;  // prop → the clip it is used in
    std::map<std::string, std::vector<std::string>> slots;   // clothing slot → its pieces
    std::map<std::string, std::vector<std::string>> covers;  // piece → bare-skin regions it hides
    std::map<std::string, MoveClip> moves;                   // move name → its clip
    std::map<std::string, std::string> battleClips;          // battle pose → the clip playing it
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
