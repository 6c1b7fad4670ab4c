#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

/// A parsed JSON file that can tell the line of every key and array item, so that loaders can
/// name the line of a bad value. It keeps its text and finds a line when asked (only faults ask).
class JsonDocument {
 public:
  JsonDocument() = default;
  /// Deepest nesting of arrays and objects accepted. Scene files need a handful of levels; the
  /// limit keeps a hostile file from costing memory and time with the square of its depth.
  static constexpr std::size_t kMaxDepth = 256;
  /// Largest file ReadFile reads; the biggest scene is a few hundred kilobytes.
  static constexpr std::size_t kMaxFileBytes = 32u << 20;

  /// Parses `text`; on a syntax error, or nesting deeper than kMaxDepth, returns nullopt and sets
  /// `error` to "N: reason" (N the line).
  static std::optional<JsonDocument> Parse(std::string_view text, std::string& error);
  /// Reads and parses `file`; nullopt with `error` set to `notFound` when it does not exist, to
  /// "FILE is not a regular file" (or is too large: kMaxFileBytes, or cannot be read), or to
  /// "FILE:N: reason" when it does not parse.
  static std::optional<JsonDocument> ReadFile(const std::filesystem::path& file,
                                              std::string_view notFound, std::string& error);

  const nlohmann::json& root() const { return root_; }
  /// Moves the parsed value out, leaving null: a loader done with a big document takes it to
  /// free it a part at a time.
  nlohmann::json TakeRoot();
  /// Line (from 1) of the value at a JSON pointer such as "/objects/2/components/0/speed"; for
  /// a pointer not recorded, the line of its nearest recorded ancestor.
  int LineOf(const std::string& pointer) const;
  /// A JSON pointer with one more step.
  static std::string Child(const std::string& pointer, std::string_view key);
  static std::string Child(const std::string& pointer, size_t index);
  /// The pointer of the first key that appears twice in its object (the second time), if any.
  /// The value kept is the last one; loaders refuse such a file rather than guess.
  const std::optional<std::string>& duplicateKey() const { return duplicateKey_; }

 private:
  friend class SceneFileReader;  // parses a scene's object list an item at a time
  class Builder;
  class LineFinder;

  /// A document of `text` whose parse gave `root` and `duplicateKey`.
  JsonDocument(std::string text, nlohmann::json root, std::optional<std::string> duplicateKey);
  /// Parses `text` into `out` as the value at `pointer`, `depth` levels down in a document, as
  /// Parse would there (a repeated key is named by its whole pointer); false when it does not
  /// parse, goes too deep or, within its depth, holds anything after the value.
  static bool ParseValue(std::string_view text, const std::string& pointer, size_t depth,
                         nlohmann::json& out, std::optional<std::string>& duplicateKey);

  std::string text_;
  nlohmann::json root_;
  std::optional<std::string> duplicateKey_;
};

}  // namespace rb
