/*
 * Checks how pads get their numbers, first on PadSlots alone and then through InputState, where
 * the number becomes part of the key name. A device id lasts for one plugging, while the identity
 * is what ties a returning pad to its old number. In InputState, connecting and disconnecting
 * answer with the number at once, but padChanges reports them after the next BeginFrame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/input/PadSlots.h"

namespace rb {
namespace {

// One plugging or unplugging: device id, identity (empty: unplug), and the number expected.
struct Event {
  int device;
  std::string identity;
  // For an unplugging this is the number the device had, or 0 if it was not plugged in.
  int number;
};

TEST(PadSlotsTest, PadsAreNumberedByConnectionOrderAndGetTheirNumberBack) {
  const struct {
    const char* name;
    std::vector<Event> events;
  } cases[] = {
      {"first plugged is pad 1, second pad 2", {{7, "A", 1}, {3, "B", 2}}},
      {"a plugged pad keeps its number when the one before leaves",
       {{7, "A", 1}, {3, "B", 2}, {7, "", 1}, {3, "B", 2}}},
      {"a pad plugged in again gets its number back",
       {{7, "A", 1}, {3, "B", 2}, {3, "", 2}, {9, "B", 2}}},
      {"both gone, they come back in the other order, each to its own",
       {{7, "A", 1}, {3, "B", 2}, {7, "", 1}, {3, "", 2}, {5, "B", 2}, {6, "A", 1}}},
      {"a new pad takes the lowest free number, the old one a new number when back",
       {{7, "A", 1}, {3, "B", 2}, {7, "", 1}, {8, "C", 1}, {9, "A", 3}}},
      {"the same device twice keeps its number", {{7, "A", 1}, {7, "A", 1}, {3, "B", 2}}},
      {"unplugging a device never plugged changes nothing", {{4, "", 0}, {7, "A", 1}}},
      {"two pads of one model and no serial: the first back takes the lower number",
       {{1, "M", 1}, {2, "M", 2}, {1, "", 1}, {2, "", 2}, {3, "M", 1}, {4, "M", 2}}},
  };
  for (const auto& c : cases) {
    // Each case needs its own PadSlots, because numbers are remembered after a pad leaves and
    // would leak into the next case.
    PadSlots slots;
    for (size_t i = 0; i < c.events.size(); ++i) {
      const Event& e = c.events[i];
      const int got =
          e.identity.empty() ? slots.Disconnect(e.device) : slots.Connect(e.device, e.identity);
      EXPECT_EQ(got, e.number) << c.name << ", event " << i;
      if (!e.identity.empty()) {
        EXPECT_TRUE(slots.IsConnected(e.number)) << c.name << ", event " << i;
        EXPECT_EQ(slots.NumberOf(e.device), e.number) << c.name << ", event " << i;
      } else {
        // The number stays reserved for the identity, but the device id no longer leads to it.
        EXPECT_EQ(slots.NumberOf(e.device), 0) << c.name << ", event " << i;
      }
    }
  }
}

// Frame by frame: each pad's keys carry its number, the key without a number is held while any
// pad holds it, and an unplugged pad lets go of what it held.
TEST(PadSlotsTest, EachPadHasItsOwnKeysAndTheMenusSeeAnyPad) {
  InputState input;
  input.BindButton("Submit", {"return", "pad a"});
  EXPECT_EQ(input.ConnectPad(10, "A"), 1);
  EXPECT_EQ(input.ConnectPad(11, "B"), 2);
  EXPECT_TRUE(input.padChanges().empty()) << "reported from the next frame";
  input.BeginFrame();
  ASSERT_EQ(input.padChanges().size(), 2u);
  EXPECT_EQ(input.padChanges()[1].pad, 2);
  EXPECT_TRUE(input.padChanges()[1].connected);

  // Device 11 is pad 2, so the queued key is "pad2 a".
  input.QueueKey(InputState::PadKey(input.PadNumber(11), "pad a"), true);
  input.BeginFrame();
  EXPECT_TRUE(input.padChanges().empty());
  EXPECT_TRUE(input.GetKeyDown("pad2 a"));
  EXPECT_FALSE(input.GetKey("pad1 a"));
  EXPECT_TRUE(input.GetKeyDown("pad a")) << "any pad's";
  EXPECT_TRUE(input.GetButtonDown("Submit"));
  EXPECT_EQ(input.FirstKeyDown(), "pad a") << "bindings name the input without its pad";
  EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad);

  // Pad 1's own key has a down edge, but "pad a" was already held through pad 2, so it has none,
  // and FirstKeyDown stays empty.
  input.QueueKey("pad a", true);  // no number: pad 1
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("pad1 a"));
  EXPECT_FALSE(input.GetKeyDown("pad a")) << "pad 2 holds it already";
  EXPECT_TRUE(input.FirstKeyDown().empty());

  // The stick press is queued before the unplugging in the same frame, so the disconnect has to
  // drop this pending press as well as the held "pad2 a".
  input.QueueKey("stick2 left", true);
  EXPECT_EQ(input.DisconnectPad(11), 2);
  input.BeginFrame();
  ASSERT_EQ(input.padChanges().size(), 1u);
  EXPECT_EQ(input.padChanges()[0].pad, 2);
  EXPECT_FALSE(input.padChanges()[0].connected);
  EXPECT_FALSE(input.IsPadConnected(2));
  EXPECT_FALSE(input.GetKey("pad2 a"));
  EXPECT_FALSE(input.GetKey("stick2 left"));
  EXPECT_TRUE(input.GetKey("pad a")) << "pad 1 still holds it";
  EXPECT_TRUE(input.GetButton("Submit"));
  // Pad 1 is now the last holder, so its release also ends "pad a" and the Submit button bound to
  // it.
  input.QueueKey("pad1 a", false);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp("pad a"));
  EXPECT_FALSE(input.GetButton("Submit"));

  EXPECT_EQ(input.ConnectPad(12, "B"), 2) << "pad B back as pad 2";
  EXPECT_EQ(input.DisconnectPad(99), 0);
}

TEST(PadSlotsTest, PadKeyNames) {
  EXPECT_EQ(InputState::PadKey(2, "pad a"), "pad2 a");
  EXPECT_EQ(InputState::PadKey(1, "stick left"), "stick1 left");
  // The number may be left out or have two digits, and letter case is ignored.
  for (const char* key : {"pad a", "pad2 a", "stick left", "Stick12 up", "pad leftshoulder"}) {
    EXPECT_TRUE(InputState::IsPadKey(key)) << key;
  }
  // Rejected are a missing input name, the number 0, a non-digit, four digits, and words that
  // merely start with or contain "pad".
  for (const char* key : {"p", "pad", "pad0 a", "pad2", "padx a", "pad1234 a", "keypad 1", "a"}) {
    EXPECT_FALSE(InputState::IsPadKey(key)) << key;
  }
}

}  // namespace
}  // namespace rb
