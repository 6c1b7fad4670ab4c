/*
 * Registers the label's fields under text names, with the text itself going through its getter and
 * setter because it is private.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void Text::Register(TypeRegistry& r) {
  r.Register<Text>("Text")
      .Property("text", &Text::text, &Text::SetText)
      .Field("fontSize", &Text::fontSize)
      .Field("font", &Text::font)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap);
}

}  // namespace rb
