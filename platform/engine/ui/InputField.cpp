/*
 * Holds the text of an input box and edits it at the end only. Typed characters pass from Append
 * through SetText, which cuts them to the limit, counting UTF-8 code points, not bytes.
 */
#include "engine/ui/InputField.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {
namespace {

// Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts
// once.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Cuts `s` to at most `limit` code points.
std::string Cut(const std::string& s, int limit) {
  if (limit <= 0) return s;
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // The count rises only on a byte that starts a code point, so the cut never splits one: limit
    // 2 on "abc" stops at index 2 and keeps "ab".
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 &&
        count++ == static_cast<size_t>(limit)) {
      return s.substr(0, i);
    }
  }
  return s;
}

}  // namespace

void InputField::Register(TypeRegistry& r) {
  r.Register<InputField>("InputField")
      .Property("text", &InputField::text, &InputField::SetText)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("placeholder", &InputField::placeholder)
      .Field("interactable", &InputField::interactable)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Action("SetText", &InputField::SetText)
      .Action("EndEdit", &InputField::EndEdit);
}

void InputField::SetText(const std::string& value) { text_ = Cut(value, characterLimit); }

void InputField::Append(const std::string& typed) {
  if (!interactable) return;
  if (characterLimit > 0 && CodePoints(text_) >= static_cast<size_t>(characterLimit)) return;
  SetText(text_ + typed);
}

void InputField::Backspace() {
  if (!interactable || text_.empty()) return;
  // Steps back over continuation bytes to the one that starts the last character.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
}

void InputField::EndEdit() { onEndEdit.Invoke(); }

}  // namespace rb
