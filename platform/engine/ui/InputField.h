#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace rb {

class TypeRegistry;

/// A UI text box the player types into.
class InputField : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);

  const std::string& text() const { return text_; }
  /// Replaces the text, cut to characterLimit when that is above 0.
  void SetText(const std::string& value);
  /// Adds typed characters at the end (respecting the limit).
  void Append(const std::string& typed);
  /// Removes the last character (a whole UTF-8 sequence).
  void Backspace();
  /// Ends editing and calls onEndEdit.
  void EndEdit();

  int characterLimit = 0;
  std::string placeholder;
  bool interactable = true;
  EventList onEndEdit;

 private:
  std::string text_;
};

}  // namespace rb
