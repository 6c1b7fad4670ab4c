#include "engine/assets/JsonDocument.h"

#include <iterator>
#include <vector>

#include "engine/core/FileReader.h"

namespace rb {
namespace {

/// Walks the text and counts the lines the parser has read so far.
class LineCountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  LineCountingIterator(const char* p, int* line) : p_(p), line_(line) {}
  reference operator*() const { return *p_; }
  LineCountingIterator& operator++() {
    if (*p_ == '\n') ++*line_;
    ++p_;
    return *this;
  }
  LineCountingIterator operator++(int) {
    auto copy = *this;
    ++*this;
    return copy;
  }
  bool operator==(const LineCountingIterator& o) const { return p_ == o.p_; }
  bool operator!=(const LineCountingIterator& o) const { return p_ != o.p_; }

 private:
  const char* p_;
  int* line_;
};

}  // namespace

std::string JsonDocument::Child(const std::string& pointer, std::string_view key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return pointer + "/" + escaped;
}

std::string JsonDocument::Child(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

/// Builds the DOM from parser events. Lines are not written down here: a loader asks for one only
/// when it reports a fault, and LineOf finds it by reading the text again.
class JsonDocument::Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  /// Builds into `root`; the value is the one at `pointer`, `depth` levels down in its document
  /// (the root itself: "" and 0).
  Builder(nlohmann::json& root, std::optional<std::string>& duplicateKey, const int& line,
          std::string pointer = {}, size_t depth = 0)
      : root_(root),
        duplicateKey_(duplicateKey),
        line_(line),
        pointer_(std::move(pointer)),
        depth_(depth) {}

  bool null() override { return Value(nullptr); }
  bool boolean(bool v) override { return Value(v); }
  bool number_integer(number_integer_t v) override { return Value(v); }
  bool number_unsigned(number_unsigned_t v) override { return Value(v); }
  bool number_float(number_float_t v, const string_t&) override { return Value(v); }
  bool string(string_t& v) override { return Value(v); }
  bool binary(binary_t& v) override { return Value(nlohmann::json::binary(v)); }

  bool start_object(std::size_t) override { return Open(nlohmann::json::object()); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(nlohmann::json::array()); }
  bool end_array() override { return Close(); }

  bool key(string_t& k) override {
    Frame& f = stack_.back();
    if (!duplicateKey_ && f.value->contains(k)) duplicateKey_ = PathTo(k);
    f.key = k;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // Keep the parser's own column and reason, drop its exception prefix.
    std::string what = e.what();
    const size_t column = what.find("column");
    const size_t reason = what.find("] ");
    if (column != std::string::npos) {
      error = std::to_string(line_) + ": syntax error at " + what.substr(column);
    } else {
      // A number too large for a double, say.
      error = std::to_string(line_) + ": " +
              (reason == std::string::npos ? what : what.substr(reason + 2));
    }
    return false;
  }

  std::string error;

 private:
  struct Frame {
    nlohmann::json* value;
    std::string key;  // in an object, the key of the value to come
  };

  // The pointer of `key` in the innermost open object: each open container is the last item of
  // its array parent, or the member under its object parent's current key.
  std::string PathTo(std::string_view key) const {
    std::string path = pointer_;
    for (size_t i = 0; i + 1 < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      path = f.value->is_array() ? Child(path, f.value->size() - 1) : Child(path, f.key);
    }
    return Child(path, key);
  }

  nlohmann::json* Place(nlohmann::json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = stack_.back();
    if (f.value->is_array()) {
      f.value->push_back(std::move(v));
      return &f.value->back();
    }
    nlohmann::json& slot = (*f.value)[f.key];
    slot = std::move(v);
    return &slot;
  }

  bool Value(nlohmann::json v) {
    Place(std::move(v));
    return true;
  }
  // Refuses a level beyond kMaxDepth before placing anything of it.
  bool Open(nlohmann::json container) {
    if (depth_ + stack_.size() == kMaxDepth) {
      error = std::to_string(line_) + ": nested deeper than " + std::to_string(kMaxDepth) +
              " levels of arrays and objects";
      return false;
    }
    stack_.push_back({Place(std::move(container)), {}});
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  nlohmann::json& root_;
  std::optional<std::string>& duplicateKey_;
  const int& line_;
  std::string pointer_;
  size_t depth_;
  std::vector<Frame> stack_;
};

/// Reads a parsed text again, following the pointer of each key and array item, and keeps the
/// line of the deepest one that is `target` or an ancestor of it.
class JsonDocument::LineFinder : public nlohmann::json_sax<nlohmann::json> {
 public:
  LineFinder(std::string target, const int& line) : target_(std::move(target)), line_(line) {}

  bool null() override { return Item(); }
  bool boolean(bool) override { return Item(); }
  bool number_integer(number_integer_t) override { return Item(); }
  bool number_unsigned(number_unsigned_t) override { return Item(); }
  bool number_float(number_float_t, const string_t&) override { return Item(); }
  bool string(string_t&) override { return Item(); }
  bool binary(binary_t&) override { return Item(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    Level& l = stack_.back();
    l.member = Child(l.path, k);
    return Record(l.member);
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

  int line() const { return found_; }

 private:
  struct Level {
    std::string path;
    bool array;
    size_t items = 0;
    std::string member;  // in an object, the pointer of the member being read
  };

  // Keeps the line of `path` when it is the target or, until the target is met, an ancestor of
  // it. A key that appears twice counts at its second appearance, so the text is read to its end.
  bool Record(const std::string& path) {
    if (path == target_) {
      found_ = line_;
      exact_ = true;
    } else if (!exact_ && target_.size() > path.size() &&
               target_.compare(0, path.size(), path) == 0 && target_[path.size()] == '/') {
      found_ = line_;
    }
    return true;
  }
  // The pointer of the value starting now; array items are recorded here, object members at
  // their key.
  std::string Enter() {
    if (stack_.empty()) return {};
    Level& l = stack_.back();
    if (!l.array) return l.member;
    std::string path = Child(l.path, l.items++);
    Record(path);
    return path;
  }
  bool Item() {
    Enter();
    return true;
  }
  bool Open(bool array) {
    stack_.push_back({Enter(), array, 0, {}});
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  std::string target_;
  const int& line_;
  std::vector<Level> stack_;
  int found_ = 1;
  bool exact_ = false;
};

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string& error) {
  JsonDocument doc;
  doc.text_ = text;
  int line = 1;
  Builder builder(doc.root_, doc.duplicateKey_, line);
  LineCountingIterator first(text.data(), &line);
  LineCountingIterator last(text.data() + text.size(), &line);
  if (!nlohmann::json::sax_parse(first, last, &builder)) {
    error = builder.error.empty() ? std::to_string(line) + ": not valid JSON" : builder.error;
    return std::nullopt;
  }
  return doc;
}

bool JsonDocument::ParseValue(std::string_view text, const std::string& pointer, size_t depth,
                              nlohmann::json& out, std::optional<std::string>& duplicateKey) {
  int line = 1;
  Builder builder(out, duplicateKey, line, pointer, depth);
  return nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
}

JsonDocument::JsonDocument(std::string text, nlohmann::json root,
                           std::optional<std::string> duplicateKey)
    : text_(std::move(text)), root_(std::move(root)), duplicateKey_(std::move(duplicateKey)) {}

nlohmann::json JsonDocument::TakeRoot() { return std::move(root_); }

int JsonDocument::LineOf(const std::string& pointer) const {
  int line = 1;
  LineFinder finder(pointer, line);
  LineCountingIterator first(text_.data(), &line);
  LineCountingIterator last(text_.data() + text_.size(), &line);
  nlohmann::json::sax_parse(first, last, &finder);
  return finder.line();
}

}  // namespace rb

namespace rb {

std::optional<JsonDocument> JsonDocument::ReadFile(const std::filesystem::path& file,
                                                   std::string_view notFound, std::string& error) {
  std::string text, problem;
  switch (FileReader::Read(file, kMaxFileBytes, text, problem)) {
    case FileReader::Status::Missing:
      error = notFound;
      return std::nullopt;
    case FileReader::Status::Refused:
      error = file.string() + " " + problem;
      return std::nullopt;
    case FileReader::Status::Read:
      break;
  }
  std::string parseError;
  auto doc = Parse(text, parseError);
  if (!doc) error = file.string() + ":" + parseError;
  return doc;
}

}  // namespace rb
