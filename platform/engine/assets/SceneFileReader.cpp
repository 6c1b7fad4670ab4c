/*
 * Cuts a scene text into the entries of its object list and parses one per step, falling back to a
 * single parse of the whole text when the shape or an entry is not as expected. The constructor
 * reads the opening and leaves position_ before the first entry; Step then finds where an entry
 * ends, parses that slice into objects_ and moves position_ on. At the list's closing bracket the
 * collected entries become the document. Take belongs after done() turns true, since document_ and
 * error_ are filled by the last step.
 */
#include "engine/assets/SceneFileReader.h"

#include <string_view>
#include <utility>

namespace rb {
namespace {

constexpr std::string_view kHead = "\"objects\"";
// An entry of the object list sits in the root object and the list: two levels down.
constexpr size_t kEntryDepth = 2;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

SceneFileReader::SceneFileReader(std::string text) : text_(std::move(text)) {
  plain_ = ReadHead();
}

size_t SceneFileReader::SkipSpace(size_t at) const {
  while (at < text_.size() && IsSpace(text_[at])) ++at;
  return at;
}

bool SceneFileReader::ReadHead() {
  size_t at = SkipSpace(0);
  if (at == text_.size() || text_[at] != '{') return false;
  at = SkipSpace(at + 1);
  if (text_.compare(at, kHead.size(), kHead) != 0) return false;
  at = SkipSpace(at + kHead.size());
  if (at == text_.size() || text_[at] != ':') return false;
  at = SkipSpace(at + 1);
  if (at == text_.size() || text_[at] != '[') return false;
  position_ = at + 1;
  return true;
}

bool SceneFileReader::ReadTail(size_t at) {
  at = SkipSpace(at);
  if (at == text_.size() || text_[at] != '}') return false;
  return SkipSpace(at + 1) == text_.size();
}

// In {"a":"x,]"},{ the comma and bracket inside the string are passed over, and the comma after
// the first closing brace is returned. Bracket kinds are not matched against each other here;
// ParseValue judges the slice.
size_t SceneFileReader::EntryEnd(size_t at) const {
  int depth = 0;
  bool inString = false;
  for (; at < text_.size(); ++at) {
    const char c = text_[at];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++at;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return at;
      --depth;
    } else if (c == ',' && depth == 0) {
      return at;
    }
  }
  return std::string::npos;
}

void SceneFileReader::ParseWhole() {
  document_ = JsonDocument::Parse(text_, error_);
  done_ = true;
}

void SceneFileReader::Step() {
  if (done_) return;
  if (!plain_) return ParseWhole();
  const size_t start = SkipSpace(position_);
  // A "]" straight after a comma is not taken as the list's end: it leaves an empty slice below,
  // which is no JSON value, so the whole text is parsed instead.
  if (start < text_.size() && text_[start] == ']' && !entryDue_) {
    if (!ReadTail(start + 1)) return ParseWhole();
    // Assigned, not listed in braces: an initializer list would copy every entry.
    nlohmann::json root = nlohmann::json::object();
    root["objects"] = std::move(objects_);
    document_.emplace(JsonDocument(std::move(text_), std::move(root), std::move(duplicateKey_)));
    done_ = true;
    return;
  }
  const size_t end = EntryEnd(start);
  nlohmann::json entry;
  if (end == std::string::npos ||
      !JsonDocument::ParseValue(std::string_view(text_).substr(start, end - start),
                                JsonDocument::Child("/objects", objects_.size()), kEntryDepth,
                                entry, duplicateKey_)) {
    // Entries gathered so far are not used again: the parse starts over from the beginning of the
    // text, so an error is reported for the text as a whole.
    plain_ = false;
    return ParseWhole();
  }
  objects_.push_back(std::move(entry));
  entryDue_ = text_[end] == ',';
  // Without a comma position_ stays on the closing character, where the next step looks for the
  // list's end.
  position_ = entryDue_ ? end + 1 : end;
}

float SceneFileReader::progress() const {
  // done_ comes first because a finished step may have moved text_ away.
  if (done_ || text_.empty()) return 1.0f;
  return static_cast<float>(position_) / static_cast<float>(text_.size());
}

std::optional<JsonDocument> SceneFileReader::Take(std::string& error) {
  if (!document_) error = error_;
  return std::move(document_);
}

}  // namespace rb
