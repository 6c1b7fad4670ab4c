#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "engine/render/UiRect.h"

namespace rb {

class UiDrawList;

/// The window's short notes (where a screenshot went, that progress will not be saved) all look
/// alike: a line of text centred on a coloured band. `band` is in reference pixels, origin
/// top-left.
void AppendFootNote(UiDrawList& out, const UiRect& band, const glm::vec4& bandColor,
                    std::string text, float fontSize);

}  // namespace rb
