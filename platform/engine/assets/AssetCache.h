#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace rb {

/// Loads an asset type by name. Specialise with
/// `static std::shared_ptr<A> Load(AssetCache&, const std::string& name, std::string& error)`;
/// by default the asset class provides that function itself.
template <class A>
struct AssetLoader {
  static std::shared_ptr<A> Load(class AssetCache& cache, const std::string& name,
                                 std::string& error) {
    return A::Load(cache, name, error);
  }
};

/// Shared, named assets (templates, materials, sprites, sounds ...), loaded once from the content
/// folder or generated, then kept for the run. A name that cannot be had is remembered with its
/// error, so asking again every frame touches no file: it is not retried for the rest of the run,
/// unless an asset is put under that name.
class AssetCache {
 public:
  explicit AssetCache(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

  /// The asset of type A named `name`, loading it on first use; nullptr with `error` set when it
  /// cannot be had.
  template <class A>
  std::shared_ptr<A> Get(const std::string& name, std::string& error) {
    Key key(std::type_index(typeid(A)), name);
    if (auto it = assets_.find(key); it != assets_.end()) {
      return std::static_pointer_cast<A>(it->second);
    }
    if (auto it = failures_.find(key); it != failures_.end()) {
      error = it->second;
      return nullptr;
    }
    std::shared_ptr<A> asset = AssetLoader<A>::Load(*this, name, error);
    if (asset) {
      assets_[key] = asset;
    } else {
      failures_[key] = error;
    }
    return asset;
  }
  /// Adds an asset made in code under `name`.
  template <class A>
  void Put(const std::string& name, std::shared_ptr<A> asset) {
    Key key(std::type_index(typeid(A)), name);
    failures_.erase(key);
    assets_[key] = std::move(asset);
  }

  const std::filesystem::path& contentDir() const { return contentDir_; }

  /// The running engine's cache; throws std::logic_error when no engine is running.
  static AssetCache& Current();
  /// Installs the running engine's cache (null when it stops).
  static void SetCurrent(AssetCache* cache);

 private:
  std::filesystem::path contentDir_;
  using Key = std::pair<std::type_index, std::string>;
  std::map<Key, std::shared_ptr<void>> assets_;
  std::map<Key, std::string> failures_;  // names that could not be had, with their error
};

}  // namespace rb
