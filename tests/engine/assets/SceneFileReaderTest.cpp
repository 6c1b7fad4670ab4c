/*
 * Feeds scene texts, good and broken, to the stepwise reader and to the ordinary whole-text
 * parser, and requires the same outcome from both. The reader is stepped until done and only then
 * asked for its document.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/SceneFileReader.h"

namespace rb {
namespace {

// Nested(3) gives "[[[]]]".
std::string Nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// Whatever the text, parsing it an entry at a time gives what parsing it at once gives: the same
// value, the same repeated key, the same error; and a plain scene takes one step an entry.
TEST(SceneFileReaderTest, ParsesAsTheWholeTextParsesAnEntryAStep) {
  struct Case {
    const char* label;
    std::string text;
    int steps;  // steps to done; 0 for any
  };
  // A plain list takes one step an entry and one more for the end: two entries take 3, an empty
  // list 1. In the deep entries, the outer object and list use two levels, so kMaxDepth - 2 more
  // just fit and kMaxDepth - 1 do not.
  const Case cases[] = {
      {"plain", R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "parent": 1}]})", 3},
      {"empty list", "{\"objects\": []}\n", 1},
      {"white space and CRLF", "\r\n { \"objects\" :\r\n [\r\n {\"id\": 1} ,\r\n 7 ] \r\n}\r\n", 3},
      {"brackets and quotes in strings",
       R"({"objects": [{"name": "a]b,c}\"[{"}, {"name": "\\"}, {"name": ","}]})", 4},
      {"repeated key in an entry", R"({"objects": [{"id": 1}, {"id": 2, "id": 3}]})", 3},
      {"deep entry", "{\"objects\": [" + Nested(JsonDocument::kMaxDepth - 2) + "]}", 2},
      {"too deep entry", "{\"objects\": [" + Nested(JsonDocument::kMaxDepth - 1) + "]}", 0},
      {"trailing comma", R"({"objects": [{"id": 1},]})", 0},
      {"broken entry", "{\"objects\": [{\"id\": 1},\n{\"id\" 2}]}", 0},
      {"unclosed", R"({"objects": [{"id": 1})", 0},
      {"another key after", R"({"objects": [], "extra": 1})", 0},
      {"repeated list", R"({"objects": [{"id": 1}], "objects": []})", 0},
      {"another key first", R"({"extra": 1, "objects": [{"id": 1}]})", 0},
      {"an array", R"([{"id": 1}])", 0},
      {"nothing", "", 0},
      {"text after", R"({"objects": []} x)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string wholeError;
    std::optional<JsonDocument> whole = JsonDocument::Parse(c.text, wholeError);
    SceneFileReader reader(c.text);
    int steps = 0;
    // The cap turns a reader that never finishes into a failed assertion instead of a hang.
    while (!reader.done() && steps < 100) {
      reader.Step();
      ++steps;
    }
    ASSERT_TRUE(reader.done());
    if (c.steps) {
      EXPECT_EQ(steps, c.steps);
    }
    std::string error;
    std::optional<JsonDocument> read = reader.Take(error);
    ASSERT_EQ(read.has_value(), whole.has_value()) << error << " / " << wholeError;
    // When both refuse the text, the messages must match and there is no document to compare.
    if (!whole) {
      EXPECT_EQ(error, wholeError);
      continue;
    }
    EXPECT_EQ(read->root(), whole->root());
    EXPECT_EQ(read->duplicateKey(), whole->duplicateKey());
    // Line numbers must count from the start of the whole text, not from the entry.
    EXPECT_EQ(read->LineOf("/objects/1"), whole->LineOf("/objects/1"));
  }
}

}  // namespace
}  // namespace rb
