#pragma once
#include <vector>

#include "core/Behaviour.h"
#include "core/Ref.h"
#include "ui/Image.h"

namespace rb {

class TypeRegistry;

/// A cut-scene placeholder: holds its set-up but plays nothing.
class CutScene : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  Ref<GameObject> cutScene;
  std::vector<Ref<GameObject>> interactiveObjects;
  float time = 0;
  Ref<Image> fadeImage;
  bool played = false;
};

}  // namespace rb
