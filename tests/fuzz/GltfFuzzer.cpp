// Feeds each input to the glTF reader as a model file (.glb when it starts with the binary
// magic, else .gltf text): it must refuse what does not hold together, and what it takes must
// keep its promises (indices and joints in range, clips that sample).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "engine/assets/AssetCache.h"
#include "engine/model/GltfModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rb::AssetCache cache("");
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  std::string error;
  auto model = rb::GltfModel::FromBytes(cache, "fuzz.glb", "fuzz.glb",
                                        std::span<const unsigned char>(data, size), binary, error);
  if (!model) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();  // one line
    return 0;
  }
  for (const auto& entry : model->meshes()) {
    const rb::Mesh& mesh = *entry.mesh;
    for (std::uint32_t i : mesh.Indices()) {
      if (i >= mesh.Positions().size()) std::abort();
    }
  }
  for (const auto& node : model->nodes()) {
    if (node.mesh < 0 || node.skin < 0) continue;
    const rb::Mesh& mesh = *model->meshes()[static_cast<size_t>(node.mesh)].mesh;
    if (mesh.MaxJoint() >=
        static_cast<int>(model->skins()[static_cast<size_t>(node.skin)].joints.size())) {
      std::abort();
    }
  }
  for (const rb::AnimationClip& clip : model->clips()) {
    for (const rb::TransformTrack& track : clip.tracks) {
      for (float t : {0.0f, clip.length * 0.5f, clip.length}) {
        if (track.property == rb::TrackProperty::LocalRotation) {
          (void)track.SampleRotation(t);
        } else {
          (void)track.SampleVector(t);
        }
      }
    }
  }
  return 0;
}
