/*
 * Looks up the object's model file in the cached manifest and switches each listed piece on or
 * off. Model, manifest and entry are needed in that order; when one is absent an error is logged
 * and no piece is touched.
 */
#include "game/effects/ManifestOutfit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"
#include "engine/model/Model.h"

#include "engine/model/ModelManifest.h"

namespace rb {

void ManifestOutfit::Register(TypeRegistry& r) {
  r.Register<ManifestOutfit>("ManifestOutfit").Field("clip", &ManifestOutfit::clip);
}

void ManifestOutfit::Start() {
  const Model* model = gameObject().GetComponent<Model>();
  if (!model) {
    Log::Error("effects", "ManifestOutfit on '{}' has no Model to dress", gameObject().name());
    return;
  }
  std::string error;
  auto manifest = AssetCache::Current().Get<ModelManifest>(ModelManifest::kName, error);
  if (!manifest) {
    Log::Error("effects", "{}", error);
    return;
  }
  const ModelManifest::Entry* entry = manifest->Find(model->model);
  if (!entry) {
    Log::Error("effects", "ManifestOutfit on '{}': the model manifest lists no '{}'",
               gameObject().name(), model->model);
    return;
  }
  // The pieces are children of the model's top node, the object's child.
  for (const std::string& piece : entry->pieces) {
    auto prop = entry->propClips.find(piece);
    // A prop is judged by its clip alone, even if it is also listed as worn; other pieces go by
    // the worn list. With clip "hammering", a prop mapped to "hammering" is shown and one mapped
    // to "sawing" is hidden.
    const bool shown = prop != entry->propClips.end()
                           ? prop->second == clip
                           : std::ranges::find(entry->worn, piece) != entry->worn.end();
    for (Transform* top : transform().children()) {
      // A listed name that is not found under a child is passed over silently.
      if (Transform* found = top->Find(piece)) found->gameObject().SetActive(shown);
    }
  }
}

}  // namespace rb
