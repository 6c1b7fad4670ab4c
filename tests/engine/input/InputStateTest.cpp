/*
 * Feeds key, button, pointer and axis input into a fresh InputState and checks what its queries
 * answer frame by frame. Queued events are read after a BeginFrame, which also ends the edges of
 * the frame before, so the order of queueing, BeginFrame and checking matters. Held state and axis
 * values carry over between frames, unlike edges.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace rb {
namespace {

TEST(InputStateTest, EdgesLastOneFrameAndATapInOneFrameReportsBoth) {
  InputState input;
  input.QueueKey("Space", true);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("space")) << "key names ignore case";
  EXPECT_TRUE(input.GetKey("SPACE")) << "whichever way they are asked for";
  EXPECT_TRUE(input.GetKey("space"));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown("space"));
  EXPECT_TRUE(input.GetKey("space"));
  input.QueueKey("space", false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp("space"));
  EXPECT_FALSE(input.GetKey("space"));

  // Press and release fall in the same frame, so both edges are reported although the button ends
  // up not held.
  input.QueueButton("Jump", true);
  input.QueueButton("Jump", false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  EXPECT_FALSE(input.GetButtonDown("jump")) << "button names are exact";
  EXPECT_TRUE(input.GetButtonUp("Jump"));
  EXPECT_FALSE(input.GetButton("Jump"));

  input.QueueKey("a", false);  // releasing a key that is not held is no edge
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyUp("a"));
}

TEST(InputStateTest, ConsumedEdgesAreGoneForTheRestOfTheFrameAndHeldInputStaysHeld) {
  InputState input;
  input.BindButton("Cancel", {"escape"});
  input.QueueKey("escape", true);
  // A press and release in one frame leave both a down and an up edge for ConsumeEdges to clear.
  input.QueuePointerButton(0, true);
  input.QueuePointerButton(0, false);
  input.BeginFrame();
  ASSERT_TRUE(input.GetButtonDown("Cancel"));
  input.ConsumeEdges();
  EXPECT_FALSE(input.GetKeyDown("escape"));
  EXPECT_FALSE(input.GetButtonDown("Cancel"));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.FirstKeyDown().empty());
  EXPECT_TRUE(input.GetKey("escape"));
  EXPECT_TRUE(input.GetButton("Cancel"));
  input.BeginFrame();
  EXPECT_FALSE(input.GetButtonDown("Cancel")) << "the held key is no new press";
  input.QueueKey("escape", false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetButtonUp("Cancel")) << "a later release is the game's again";
}

TEST(InputStateTest, AxesKeepTheirValueUntilSetAgain) {
  InputState input;
  // An axis nobody has set reads 0.
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  input.SetAxis("Mouse X", 0.5f);
  input.BeginFrame();
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.5f);
}

}  // namespace
}  // namespace rb
