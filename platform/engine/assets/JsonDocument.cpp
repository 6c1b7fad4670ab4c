#include "engine/assets/JsonDocument.h"

#include <iterator>
#include <vector>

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

/// Builds the DOM from parser events and records the line of each key and array item.
class JsonDocument::Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  Builder(JsonDocument& doc, const int& line) : doc_(doc), line_(line) {}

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
    f.key = k;
    f.keyPath = Child(f.path, k);
    if (!doc_.duplicateKey_ && f.value->contains(k)) doc_.duplicateKey_ = f.keyPath;
    doc_.lines_[f.keyPath] = line_;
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
    std::string path;
    std::string key;      // in an object, the key of the value to come
    std::string keyPath;  // and its pointer
  };

  // Places `v` in the current container; `path`, when given, receives its pointer. Only the
  // containers need theirs, so a plain value builds no pointer text beyond its line's key.
  nlohmann::json* Place(nlohmann::json v, std::string* path) {
    if (stack_.empty()) {
      doc_.root_ = std::move(v);
      doc_.lines_[""] = line_;
      return &doc_.root_;
    }
    Frame& f = stack_.back();
    if (f.value->is_array()) {
      std::string at = Child(f.path, f.value->size());
      if (path) *path = at;
      doc_.lines_.emplace(std::move(at), line_);
      f.value->push_back(std::move(v));
      return &f.value->back();
    }
    // An object member, whose line key() has recorded.
    if (path) *path = std::move(f.keyPath);
    nlohmann::json& slot = (*f.value)[f.key];
    slot = std::move(v);
    return &slot;
  }

  bool Value(nlohmann::json v) {
    Place(std::move(v), nullptr);
    return true;
  }
  // Refuses a level beyond kMaxDepth before placing anything of it.
  bool Open(nlohmann::json container) {
    if (stack_.size() == kMaxDepth) {
      error = std::to_string(line_) + ": nested deeper than " + std::to_string(kMaxDepth) +
              " levels of arrays and objects";
      return false;
    }
    std::string path;
    nlohmann::json* value = Place(std::move(container), &path);
    stack_.push_back({value, std::move(path), {}, {}});
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  JsonDocument& doc_;
  const int& line_;
  std::vector<Frame> stack_;
};

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string& error) {
  JsonDocument doc;
  int line = 1;
  Builder builder(doc, line);
  LineCountingIterator first(text.data(), &line);
  LineCountingIterator last(text.data() + text.size(), &line);
  if (!nlohmann::json::sax_parse(first, last, &builder)) {
    error = builder.error.empty() ? std::to_string(line) + ": not valid JSON" : builder.error;
    return std::nullopt;
  }
  return doc;
}

int JsonDocument::LineOf(std::string pointer) const {
  while (true) {
    if (auto it = lines_.find(pointer); it != lines_.end()) return it->second;
    if (pointer.empty()) return 1;
    pointer.erase(pointer.rfind('/'));
  }
}

}  // namespace rb
