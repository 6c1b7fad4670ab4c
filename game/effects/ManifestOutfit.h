#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Dresses a shipped model as the generator's manifest (ModelManifest) says when it starts: of
/// the pieces the manifest lists for the file of the object's Model (clothing of every slot,
/// bare-skin regions, props) it leaves on only the worn ones and the props held in `clip`, and
/// switches the others off. A model the manifest does not list is one logged line, left as built.
///   {"type": "ManifestOutfit", "clip": "hammering"}
class ManifestOutfit : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  void Start() override;

  /// The clip the model plays; its props are shown.
  std::string clip;
};

}  // namespace rb
