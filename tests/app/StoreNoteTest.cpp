/*
 * Draws the note into a UI list at two moments and compares the collected text, first with the
 * full message and then with nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/UiDrawList.h"

#include "app/StoreNote.h"

namespace rb {
namespace {

std::string TextsOf(const UiDrawList& list) {
  std::string texts;
  list.ForEach([](const UiQuad&) {}, [&](const UiText& t) { texts += t.text; });
  return texts;
}

TEST(StoreNoteTest, SaysProgressWillNotBeSavedForTheFirstSecondsOnly) {
  StoreNote note;
  UiDrawList frame;
  note.OnFrameBegin(1.0);
  note.AppendUi(frame);
  EXPECT_EQ(TextsOf(frame), StoreNote::kText);
  // Without clearing, the first frame's text would still be collected below.
  frame.Clear();
  note.OnFrameBegin(StoreNote::kSeconds);
  note.AppendUi(frame);
  EXPECT_EQ(TextsOf(frame), "");
}

}  // namespace
}  // namespace rb
