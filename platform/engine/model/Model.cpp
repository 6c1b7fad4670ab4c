/*
 * Turns the component's model name into child objects on waking: the asset cache returns the
 * parsed model or an error to log, and an empty name does nothing at all.
 */
#include "engine/model/Model.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"
#include "engine/model/GltfModel.h"

namespace rb {

void Model::Register(TypeRegistry& r) { r.Register<Model>("Model").Field("model", &Model::model); }

void Model::Awake() {
  if (model.empty()) return;
  std::string error;
  std::shared_ptr<GltfModel> asset = AssetCache::Current().Get<GltfModel>(model, error);
  if (!asset) {
    Log::Error("model", "{}", error);
    return;
  }
  asset->Build(gameObject());
}

}  // namespace rb
