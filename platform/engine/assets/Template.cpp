/*
 * Keeps a template as raw text or as a parsed document and builds copies of it in a world. Load
 * reads the file and stores its text; Document parses that text when RootObject or Instantiate
 * first needs it, whereas FromText parses before it returns. A copy is made by SceneBuilder,
 * gathered under one root, placed, and only then started. The parsed document is shared with the
 * builder, so later copies need no new parse.
 */
#include "engine/assets/Template.h"

#include <fmt/format.h>

#include "engine/core/EngineContext.h"
#include "engine/core/FileReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneBuilder.h"

namespace rb {

std::shared_ptr<Template> Template::FromText(const std::string& name, const std::string& text,
                                             std::string& error) {
  std::string parseError;
  auto doc = JsonDocument::Parse(text, parseError);
  if (!doc) {
    error = name + ":" + parseError;
    return nullptr;
  }
  // The constructor is private, which rules out make_shared here.
  return std::shared_ptr<Template>(
      new Template(name, name, std::make_shared<const JsonDocument>(std::move(*doc)), {}));
}

std::shared_ptr<Template> Template::Load(AssetCache& cache, const std::string& name,
                                         std::string& error) {
  std::filesystem::path file = cache.contentDir() / "templates" / (name + ".json");
  std::string text, problem;
  switch (FileReader::Read(file, JsonDocument::kMaxFileBytes, text, problem)) {
    case FileReader::Status::Missing:
      error = "template '" + name + "' not found (" + file.string() + ")";
      return nullptr;
    case FileReader::Status::Refused:
      error = file.string() + " " + problem;
      return nullptr;
    case FileReader::Status::Read:
      break;
  }
  // The null document marks the text as not parsed yet; Document fills it in.
  return std::shared_ptr<Template>(new Template(name, file.string(), nullptr, std::move(text)));
}

const std::shared_ptr<const JsonDocument>& Template::Document() const {
  // broken_ stops a failed parse from being repeated on the emptied text and logged again.
  if (doc_ || broken_) return doc_;
  std::string error;
  auto doc = JsonDocument::Parse(text_, error);
  // Swapping with a temporary gives the buffer back, where clear() may keep its capacity. The text
  // is not needed again whether the parse worked or not.
  std::string().swap(text_);
  if (doc) {
    doc_ = std::make_shared<const JsonDocument>(std::move(*doc));
  } else {
    broken_ = true;
    Log::Error(fmt::format("Template '{}' cannot be used: {}:{}", name_, file_, error));
  }
  return doc_;
}

const nlohmann::json* Template::RootObject() const {
  if (!Document()) return nullptr;
  const nlohmann::json& root = doc_->root();
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) return nullptr;
  // Entries that are not objects are passed over, and a null "parent" counts as none. The returned
  // pointer leads into doc_, so it must not be used after the document is gone.
  for (const nlohmann::json& object : root["objects"]) {
    if (object.is_object() && (!object.contains("parent") || object["parent"].is_null()))
      return &object;
  }
  return nullptr;
}

GameObject* Template::Instantiate(World& world, AssetCache& assets, const Vector3& position,
                                  const Quaternion& rotation, Transform* parent) const {
  if (!Document()) return nullptr;
  SceneBuilder builder(world, assets, file_, doc_, world.currentScene());
  if (!builder.Finish()) {
    Log::Error("Instantiate failed: " + builder.error());
    return nullptr;
  }
  std::vector<GameObject*> objects = builder.TakeObjects();
  GameObject* root = nullptr;
  for (GameObject* go : objects) {
    // The first object without a parent becomes the root. Later ones are attached before the root
    // is placed, so its position and rotation carry them along.
    if (!go->transform().parent()) {
      if (!root) {
        root = go;
      } else {
        go->transform().SetParent(&root->transform(), false);  // extra roots hang off the first
      }
    }
  }
  if (!root) return nullptr;
  // The root has no parent at this point, so these local values are also its world placement,
  // which SetParent then keeps when a parent is given.
  root->transform().SetLocalPosition(position);
  root->transform().SetLocalRotation(rotation);
  if (parent) root->transform().SetParent(parent, true);
  // Starts the hooks last, so that they find the copy joined together and in its final place.
  world.StartLifecycle(objects);
  return root;
}

GameObject* Instantiate(const Template& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  return original.Instantiate(*EngineContext::Current().world, AssetCache::Current(), position,
                              rotation, parent);
}

}  // namespace rb
