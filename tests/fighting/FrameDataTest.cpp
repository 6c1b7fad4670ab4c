#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fighting/battle/ContentLoader.h"
#include "fighting/battle/FrameData.h"

namespace rb::fighting {
namespace {

/// The table's lines split into the cells under each header column.
class Table {
 public:
  explicit Table(const std::string& text) {
    std::istringstream in(text);
    std::getline(in, title_);
    std::getline(in, header_);
    for (std::string line; std::getline(in, line);) rows_.push_back(line);
  }

  /// The cell of `row` (a move's name) under `column`, trimmed: numbers end under the end of
  /// their header, the one-word text columns start under theirs.
  std::string Cell(const std::string& row, const std::string& column) const {
    const size_t at = header_.find(column);
    const bool text = column == "guard" || column == "invulnerable" || column == "cancels";
    const size_t next = header_.find_first_not_of(' ', at + column.size());
    const size_t from = text ? at : header_.find_last_not_of(' ', at - 1) + 1;
    const size_t to = text ? next : at + column.size();
    for (const std::string& line : rows_) {
      if (line.rfind(row + " ", 0) != 0) continue;
      std::string cell = line.substr(from, to == std::string::npos ? std::string::npos : to - from);
      size_t first = cell.find_first_not_of(' ');
      if (first == std::string::npos) return "";
      return cell.substr(first, cell.find_last_not_of(' ') - first + 1);
    }
    ADD_FAILURE() << "no row " << row;
    return "";
  }
  const std::vector<std::string>& Rows() const { return rows_; }
  const std::string& Header() const { return header_; }

 private:
  std::string title_, header_;
  std::vector<std::string> rows_;
};

std::string TableOf(const char* fighter) {
  std::string error;
  auto content = LoadBattleContent(RB_CONTENT_DIR, fighter, fighter, error);
  EXPECT_TRUE(content) << error;
  return content ? FrameDataTable(*content) : std::string();
}

TEST(FrameDataTest, TheTableMeasuresKnockdownsProjectilesAirAttacksAndShowsWindows) {
  struct Case {
    const char* fighter;
    const char* move;
    const char* column;
    const char* expected;
  };
  const Case cases[] = {
      {"kaede", "2HP", "on hit", "KD +35"},    // launcher: until the juggled side is up
      {"kaede", "throw", "on hit", "KD +32"},  // a throw's knockdown
      {"kaede", "236LP", "on hit", "+1"},       // a projectile fired point-blank
      {"kaede", "236LP", "on block", "-3"},
      {"kaede", "j.HK", "on block", "+3"},  // a deep jump-in, after landing recovery
      {"kaede", "j.HK", "on hit", "+8"},
      {"kaede", "236236P", "on block", "-10"},  // after the last of its hits
      {"kaede", "236236P", "damage", "4x89"},
      {"kaede", "236236P", "invulnerable", "strike 1-7"},
      {"kaede", "5LP", "cancels", "4-8"},
      {"brann", "2LK", "cancels", "6-10 hit"},
      {"rika", "623LP", "invulnerable", "strike 1-5"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.fighter) + " " + test.move + " " + test.column);
    EXPECT_EQ(Table(TableOf(test.fighter)).Cell(test.move, test.column), test.expected);
  }
}

TEST(FrameDataTest, EveryRowLinesUpWithTheHeader) {
  for (const char* fighter : {"brann", "dmitri", "kaede", "moku", "rika", "vesper"}) {
    SCOPED_TRACE(fighter);
    Table table(TableOf(fighter));
    // Right-aligned numbers end where their header ends; the text columns start where theirs do.
    for (const char* column : {"startup", "active", "recovery", "on hit", "on block", "damage"}) {
      size_t end = table.Header().find(column) + std::string(column).size() - 1;
      for (const std::string& row : table.Rows()) {
        ASSERT_GT(row.size(), end) << row;
        EXPECT_NE(row[end], ' ') << column << ": " << row;
        EXPECT_EQ(row[end + 1], ' ') << column << ": " << row;
      }
    }
    for (const char* column : {"guard", "invulnerable", "cancels"}) {
      size_t start = table.Header().find(column);
      for (const std::string& row : table.Rows()) {
        EXPECT_EQ(row[start - 1], ' ') << column << ": " << row;
        EXPECT_NE(row[start], ' ') << column << ": " << row;
      }
    }
  }
}

}  // namespace
}  // namespace rb::fighting
