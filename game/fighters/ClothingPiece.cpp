#include "game/fighters/ClothingPiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void ClothingPiece::Register(TypeRegistry& r) {
  r.Register<ClothingPiece>("ClothingPiece").Field("parts", &ClothingPiece::parts);
}

void ClothingPiece::OnEnable() { ShowParts(true); }

void ClothingPiece::OnDisable() {
  // When everything goes away the parts may already be gone; nothing is left to hide.
  if (!gameObject().world().tearingDown()) ShowParts(false);
}

void ClothingPiece::ShowParts(bool show) {
  for (const Ref<GameObject>& part : parts) {
    if (part) part->SetActive(show);
  }
}

}  // namespace rb
