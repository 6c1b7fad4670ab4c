#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Text::Register(TypeRegistry& r) {
  r.Register<Text>("Text")
      .Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap);
}

}  // namespace rb
