/*
 * Checks how InputReader finds moves and dashes in a recorded stream of per-frame inputs. Each
 * test writes a History with Hold, then puts a question to a reader set at the newest frame.
 * Readers are made anew for each question, so the mark that a press was used has to live in the
 * shared InputHistory.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fighting/battle/InputReader.h"

namespace rb::fighting {
namespace {

/// A history written frame by frame from held numpad directions, relative to `facing`.
struct History {
  explicit History(int facing) : facing(facing) {}
  void Hold(int numpad, int frames, PlayerInput buttons = 0) {
    for (int i = 0; i < frames; ++i) {
      // The buttons go down on the last frame of the hold only, so a press lands on the newest
      // recorded frame.
      InputReader::Record(history, next++,
                          FromNumpad(numpad, facing) | (i + 1 == frames ? buttons : 0));
    }
  }
  // Needs at least one recorded frame: with next still 0, next - 1 wraps to the largest uint32_t.
  InputReader Reader() { return InputReader(history, next - 1, facing); }

  InputHistory history;
  uint32_t next = 0;
  int facing;
};

MoveInput QuarterCircleForward(uint8_t leniency) {
  MoveInput input;
  input.buttons = kInputLP;
  input.motion = {2, 3, 6};
  input.motionLength = 3;
  input.leniency = leniency;
  return input;
}

TEST(InputReaderTest, MotionsTriggerOnlyWithinTheirLeniency) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> holds;  // direction, frames; the last frame presses LP
    int facing;
    uint8_t leniency;
    bool triggers;
  };
  // The frame counts in the names leave out the neutral start: 4 + 4 + 2 = 10, and 10 + 10 + 10 =
  // 30.
  const Case cases[] = {
      {"236 over 10 frames", {{5, 2}, {2, 4}, {3, 4}, {6, 2}}, 1, 5, true},
      {"236 over 10 frames facing left", {{5, 2}, {2, 4}, {3, 4}, {6, 2}}, -1, 5, true},
      {"236 over 30 frames", {{5, 2}, {2, 10}, {3, 10}, {6, 10}}, 1, 5, false},
      {"236 over 30 frames, wide window", {{5, 2}, {2, 10}, {3, 10}, {6, 10}}, 1, 12, true},
      {"263 is not 236", {{5, 2}, {2, 3}, {6, 3}, {3, 3}}, 1, 5, false},
      {"214 is not 236", {{5, 2}, {2, 3}, {1, 3}, {4, 3}}, 1, 5, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    History history(test.facing);
    for (size_t i = 0; i < test.holds.size(); ++i) {
      auto [direction, frames] = test.holds[i];
      history.Hold(direction, frames, i + 1 == test.holds.size() ? kInputLP : 0);
    }
    EXPECT_EQ(history.Reader().TakeMove(QuarterCircleForward(test.leniency), 0), test.triggers);
  }
}

TEST(InputReaderTest, APressStartsOneMoveAndStaysUsableForTheBufferOnly) {
  MoveInput jab;
  jab.buttons = kInputLP;
  History history(1);
  history.Hold(5, 3);
  history.Hold(5, 1, kInputLP);  // frame 3
  EXPECT_TRUE(history.Reader().TakeMove(jab, 0));
  EXPECT_FALSE(history.Reader().TakeMove(jab, 0)) << "the press was used";
  history.Hold(5, 3);
  // The press is at frame 3 and the newest frame is 6, so its age of 3 fits the buffer and only
  // the used mark can refuse it.
  EXPECT_FALSE(history.Reader().TakeMove(jab, 3)) << "a used press stays used in the buffer";

  History buffered(1);
  buffered.Hold(5, 1, kInputLP);  // frame 0
  buffered.Hold(5, 3);
  EXPECT_TRUE(buffered.Reader().TakeMove(jab, 3)) << "three frames old";
  History late(1);
  late.Hold(5, 1, kInputLP);
  late.Hold(5, 4);
  EXPECT_FALSE(late.Reader().TakeMove(jab, 3)) << "four frames old";

  // Held is not pressed: keeping LP down does not start it again.
  History held(1);
  held.Hold(5, 1, kInputLP);
  EXPECT_TRUE(held.Reader().TakeMove(jab, 0));
  InputReader::Record(held.history, held.next++, kInputLP);
  EXPECT_FALSE(held.Reader().TakeMove(jab, 0));
}

TEST(InputReaderTest, DashNeedsTwoTapsWithinTheWindow) {
  struct Case {
    int gap;  // neutral frames between the taps
    bool dashes;
  };
  // The second tap begins gap + 2 frames after the first one began: 4, 8 and 14 frames, against a
  // window of 10.
  for (Case test : {Case{2, true}, Case{6, true}, Case{12, false}}) {
    History history(1);
    history.Hold(5, 2);
    history.Hold(6, 2);
    history.Hold(5, test.gap);
    history.Hold(6, 1);
    EXPECT_EQ(history.Reader().DashTapped(6, 10), test.dashes) << test.gap;
  }
}

}  // namespace
}  // namespace rb::fighting
