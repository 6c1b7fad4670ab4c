#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "engine/assets/JsonDocument.h"

namespace rb {

/// Parses a scene file's text a part at a time, so that a background load keeps every frame
/// short. A file of the plain shape {"objects": [...]} is parsed one object entry a step; any
/// other text (a broken file among them) is parsed whole in one step. Either way the document,
/// or the error, is the one JsonDocument::Parse gives for the text.
class SceneFileReader {
 public:
  explicit SceneFileReader(std::string text);

  /// Parses the next object entry, or the whole text; nothing once done.
  void Step();
  bool done() const { return done_; }
  /// Fraction of the text parsed, 0..1.
  float progress() const;
  /// Once done: the document, or nullopt with `error` set as JsonDocument::Parse sets it.
  std::optional<JsonDocument> Take(std::string& error);

 private:
  /// Reads up to the first entry; false when the text does not open as {"objects": [.
  bool ReadHead();
  /// Reads the end after the list's "]"; false unless only "}" and white space follow.
  bool ReadTail(size_t at);
  size_t SkipSpace(size_t at) const;
  /// Where the value starting at `at` ends: the "," or "]" after it outside any string or
  /// bracket; npos when there is none.
  size_t EntryEnd(size_t at) const;
  /// Parses the whole text at once (the text is not of the plain shape, or an entry is broken).
  void ParseWhole();

  std::string text_;
  size_t position_ = 0;     // where the next entry (or the list's end) starts
  bool entryDue_ = false;   // after a ",": another entry must come
  nlohmann::json objects_ = nlohmann::json::array();
  std::optional<std::string> duplicateKey_;
  std::optional<JsonDocument> document_;
  std::string error_;
  bool plain_ = true;
  bool done_ = false;
};

}  // namespace rb
