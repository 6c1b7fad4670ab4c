/*
 * Plays keyframed clips on small scenes written as JSON text and checks poses, event calls, log
 * lines and load errors. LoadMover builds the "Mover" scene with a Recorder and an Animation;
 * RunFor or Frames then advances the engine in steps of frameTime, the player poses the transforms
 * and calls the Recorder's actions, and the tests read the results back through Mover, Player and
 * Calls. Scenes name types and actions as strings, so registration has to come before loading.
 * Wrap modes, event order and bad clip data are tables over the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

#include "engine/anim/Animation.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

/// Writes down every event that reaches it, as "name" or "name:arg".
class Recorder : public Behaviour {
 public:
  void Mark(const std::string& label) { calls.push_back(label); }
  void Tick() { calls.push_back("tick"); }
  // The cast drops the fraction, so 3 is recorded as "amount:3" and 2.5 as "amount:2".
  void Amount(float value) { calls.push_back("amount:" + std::to_string(static_cast<int>(value))); }
  // Destroys the object this behaviour sits on while its own handler is still running, so nothing
  // may touch a member after the call.
  void Vanish() { gameObject().world().DestroyImmediate(gameObject()); }
  void Halt() {
    calls.push_back("halt");
    GetComponent<Animation>()->Stop();
  }
  std::vector<std::string> calls;
};

class AnimationClipTest : public test::EngineFixture {
 protected:
  // Overriding replaces the fixture's own registration, so that is called first. The strings given
  // to Action are the names that a clip's "action" must match.
  void RegisterTypes(TypeRegistry& r) override {
    EngineFixture::RegisterTypes(r);
    r.Register<Recorder>("Recorder")
        .Action("Mark", &Recorder::Mark)
        .Action("Tick", &Recorder::Tick)
        .Action("Amount", &Recorder::Amount)
        .Action("Vanish", &Recorder::Vanish)
        .Action("Halt", &Recorder::Halt);
  }

  /// A scene of one object "Mover" (children Lid and Arm/Forearm) playing `clips` from the start.
  void LoadMover(const std::string& clips, const std::string& wrapMode = "Default") {
    // `clips` goes in as raw JSON and must be an array; `wrapMode` is the player's own and gets
    // its quotes here. ASSERT_TRUE needs a void function and leaves only this one, not the calling
    // test.
    ASSERT_TRUE(LoadSceneText(R"({"objects": [
      {"id": 1, "name": "Mover", "components": [{"type": "Recorder"},
        {"type": "Animation", "playAutomatically": true, "wrapMode": ")" +
                              wrapMode + R"(", "clips": )" + clips + R"(}]},
      {"id": 2, "name": "Lid", "parent": 1},
      {"id": 3, "name": "Arm", "parent": 1},
      {"id": 4, "name": "Forearm", "parent": 3}]})"))
        << engine_->failure();
  }
  /// A one-second clip moving x from 0 to 10, then the given events.
  static std::string Slide(const std::string& wrapMode, const std::string& events = "[]") {
    // Since x covers 10 units in one second, x / 10 is the clip time being shown: at 0.3 s x is 3.
    return R"([{"name": "slide", "length": 1, "wrapMode": ")" + wrapMode +
           R"(", "tracks": [{"property": "localPosition", "keys": [
             {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}],
             "events": )" +
           events + "}]";
  }
  Transform& Mover() { return Find("Mover")->transform(); }
  Animation& Player() { return *Find("Mover")->GetComponent<Animation>(); }
  std::vector<std::string>& Calls() { return Find("Mover")->GetComponent<Recorder>()->calls; }
};

struct Sample {
  double at;  // seconds of play
  float x;
};

// A key's "interpolation" rules the stretch from that key to the next: EaseInOut on the key at 1 s
// shapes 1 s to 2 s, and Step on the key at 2 s holds x at 0 until 3 s.
TEST_F(AnimationClipTest, MovesTheObjectAlongItsKeysLinearEasedAndStepped) {
  // 0 → 10 linear, 10 → 0 eased, then a step from 0 to 4 at 3 s.
  LoadMover(R"([{"name": "path", "tracks": [{"property": "localPosition", "keys": [
    {"time": 0, "value": [0, 0, 0]},
    {"time": 1, "value": [10, 0, 0], "interpolation": "EaseInOut"},
    {"time": 2, "value": [0, 1, 0], "interpolation": "Step"},
    {"time": 3, "value": [4, 2, 0]}]}]}])");
  frameTime = 0.05;
  // 1.25 s is a quarter of the way through the eased fall from 10 to 0, hence 10 - 10 *
  // EaseInOut(0.25); 1.5 s is its middle, where x is 5.
  const std::vector<Sample> samples = {{0.25, 2.5f}, {0.5, 5},
                                       {1.0, 10},    {1.25, 10 - 10 * EaseInOut(0.25f)},
                                       {1.5, 5},     {1.75, 10 * (1 - EaseInOut(0.75f))},
                                       {2.5, 0},     {2.95, 0}};
  double played = 0;
  for (const Sample& s : samples) {
    // RunFor takes a duration while `at` counts from the start, so the time already played is
    // taken off.
    RunFor(s.at - played);
    played = s.at;
    EXPECT_NEAR(Mover().localPosition().x, s.x, 1e-3) << "at " << s.at << " s";
  }
  EXPECT_NEAR(Mover().localPosition().y, 1, 1e-4) << "y steps only at the last key";
  // Goes from 2.95 s to 3.05 s, past the last key; the clip gives no "length" and ends there.
  RunFor(0.1);
  EXPECT_NEAR(Mover().localPosition().x, 4, 1e-4) << "the last key holds after the step";
  EXPECT_FALSE(Player().isPlaying()) << "a clip without wrap mode plays once";
}

struct WrapCase {
  const char* clipMode;
  const char* playerMode;
  double run;
  float x;
  bool playing;
};

class AnimationWrapTest : public AnimationClipTest,
                          public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AnimationWrapTest, HonoursTheWrapMode) {
  const WrapCase& c = GetParam();
  LoadMover(Slide(c.clipMode), c.playerMode);
  frameTime = 0.1;
  RunFor(c.run);
  EXPECT_NEAR(Mover().localPosition().x, c.x, 1e-3);
  EXPECT_EQ(Player().isPlaying(), c.playing);
}

// Loop at 1.3 s shows clip time 0.3, so x is 3. PingPong at 1.3 s is on its way back at 2 - 1.3 =
// 0.7, so x is 7, and at 2.3 s it runs forward again at 0.3. ClampForever holds 10 yet still
// counts as playing. A clip on "Default" takes the player's mode; with both on "Default" it plays
// once.
INSTANTIATE_TEST_SUITE_P(Table, AnimationWrapTest,
                         ::testing::Values(WrapCase{"Once", "Default", 1.5, 10, false},
                                           WrapCase{"Default", "Default", 1.5, 10, false},
                                           WrapCase{"Loop", "Default", 1.3, 3, true},
                                           WrapCase{"Default", "Loop", 2.3, 3, true},
                                           WrapCase{"PingPong", "Default", 1.3, 7, true},
                                           WrapCase{"PingPong", "Default", 2.3, 3, true},
                                           WrapCase{"ClampForever", "Default", 1.5, 10, true}),
                         [](const auto& info) {
                           // The index keeps the names apart: PingPong with Default is in the
                           // table twice, and test names must be unique.
                           return std::string(info.param.clipMode) + info.param.playerMode +
                                  std::to_string(info.index);
                         });

struct EventCase {
  const char* label;
  const char* wrapMode;
  double frame;  // seconds per frame
  int frames;
  std::vector<std::string> calls;
};

class AnimationEventTest : public AnimationClipTest,
                           public ::testing::WithParamInterface<EventCase> {};

// The events are listed as 0.5, 0 and 1 s while the expected calls run start, mid, end, so they
// have to fire by time and not by place in the list.
TEST_P(AnimationEventTest, FiresEachEventOncePerPass) {
  const EventCase& c = GetParam();
  LoadMover(Slide(c.wrapMode, R"([{"time": 0.5, "action": "Mark", "arg": "mid"},
    {"time": 0, "action": "Mark", "arg": "start"}, {"time": 1, "action": "Mark", "arg": "end"}])"));
  engine_->time().maximumDeltaTime = 10;  // frames longer than the clip reach it whole
  frameTime = c.frame;
  Frames(c.frames);
  EXPECT_EQ(Calls(), c.calls);
}

// One 2.6 s frame on Loop covers two full passes and 0.6 s of a third, so its calls finish with
// "start", "mid". PingPong over 2.5 s turns at 1 s and at 2 s, and the event at each turning point
// fires once, not once per direction. ClampForever runs for 3 s without repeating "end" while it
// holds the pose.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimationEventTest,
    ::testing::Values(
        EventCase{"OnceInSmallSteps", "Once", 0.1, 15, {"start", "mid", "end"}},
        EventCase{"OnceInOneLongFrame", "Once", 3.0, 2, {"start", "mid", "end"}},
        EventCase{"LoopAcrossWraps",
                  "Loop",
                  0.1,
                  21,
                  {"start", "mid", "end", "start", "mid", "end", "start"}},
        EventCase{"LoopFrameOverTwoPasses",
                  "Loop",
                  2.6,
                  1,
                  {"start", "mid", "end", "start", "mid", "end", "start", "mid"}},
        EventCase{"PingPongBothWays",
                  "PingPong",
                  0.1,
                  25,
                  {"start", "mid", "end", "mid", "start", "mid"}},
        EventCase{"ClampForeverEndsOnce", "ClampForever", 0.3, 10, {"start", "mid", "end"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimationClipTest, EventArgumentsReachTheirActions) {
  LoadMover(Slide("Once", R"([{"time": 0.2, "action": "Tick"},
    {"time": 0.4, "action": "Amount", "arg": 3}, {"time": 0.6, "action": "Amount", "arg": 2.5}])"));
  frameTime = 0.1;
  RunFor(1.2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"tick", "amount:3", "amount:2"}))
      << "an int reaches a float action too";
}

// Half a second of play puts x at 5. The paused second adds nothing, though it would have passed
// the event at 0.7 s. After Resume, 0.3 s more reaches 0.8 s, so x is 8 and the tick has fired.
TEST_F(AnimationClipTest, PauseHoldsPoseAndEventsUntilResume) {
  LoadMover(Slide("Once", R"([{"time": 0.7, "action": "Tick"}])"));
  frameTime = 0.1;
  RunFor(0.5);
  Player().Pause();
  RunFor(1.0);
  EXPECT_NEAR(Mover().localPosition().x, 5, 1e-3);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(Player().isPlaying()) << "paused, not stopped";
  Player().Resume();
  RunFor(0.3);
  EXPECT_NEAR(Mover().localPosition().x, 8, 1e-3);
  EXPECT_EQ(Calls(), std::vector<std::string>{"tick"});
}

TEST_F(AnimationClipTest, ChildTracksPoseDescendantsAndFindAReplacedChild) {
  LoadMover(R"([{"name": "open", "wrapMode": "Loop", "length": 2, "tracks": [
    {"path": "Lid", "property": "localRotation", "keys": [
      {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [-90, 0, 0]}]},
    {"path": "Arm/Forearm", "property": "localScale", "keys": [
      {"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [1, 3, 1]}]}]}])");
  frameTime = 0.1;
  RunFor(0.5);
  // Halfway to -90 degrees is -45, which reads back as 315.
  const Vector3 lid = Find("Mover/Lid")->transform().localEulerAngles();
  EXPECT_NEAR(lid.x, 360 - 45, 1e-2);
  EXPECT_NEAR(Find("Mover/Arm/Forearm")->transform().localScale().y, 2, 1e-4);
  EXPECT_NEAR(Mover().localPosition().x, 0, 0) << "no track moves the object itself";

  log_.Track("which is not below it");
  engine_->world().DestroyImmediate(*Find("Mover/Lid"));
  RunFor(0.2);
  // The new object has the same name under the same parent, so the path "Lid" leads to it. The
  // clip time ran on meanwhile: at 0.9 s the angle is -81, read back as 279.
  GameObject& replacement = engine_->world().CreateGameObject("Lid", &Mover());
  RunFor(0.2);  // at 0.9 s
  EXPECT_NEAR(replacement.transform().localEulerAngles().x, 360 - 81, 1e-2);
  EXPECT_EQ(log_.Count("which is not below it"), 1) << "reported once while the lid was gone";
}

TEST_F(AnimationClipTest, CrossFadeBlendsTheTracksByWeight) {
  LoadMover(R"([{"name": "left", "wrapMode": "Loop", "tracks": [{"property": "localPosition",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]},
    {"name": "right", "wrapMode": "Loop", "tracks": [{"property": "localPosition",
      "keys": [{"time": 0, "value": [10, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]}])");
  frameTime = 0.1;
  Frames(1);
  ASSERT_TRUE(Player().CrossFade("right", 1.0f));
  RunFor(0.5);
  EXPECT_NEAR(Mover().localPosition().x, 5, 1e-3) << "halfway through the fade";
  RunFor(0.6);
  EXPECT_NEAR(Mover().localPosition().x, 10, 1e-3);
  EXPECT_FALSE(Player().IsPlaying("left"));
}

// Both handlers act on the very player that is calling them, one by stopping it and one by
// destroying its object.
TEST_F(AnimationClipTest, HandlersMayStopThePlayerOrDestroyTheObject) {
  LoadMover(Slide("Loop", R"([{"time": 0.3, "action": "Halt"}, {"time": 0.6, "action": "Tick"}])"));
  frameTime = 0.5;
  Frames(1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"halt"}) << "the rest of the frame's events wait";
  EXPECT_FALSE(Player().isPlaying());

  LoadMover(
      Slide("Loop", R"([{"time": 0.3, "action": "Vanish"}, {"time": 0.6, "action": "Tick"}])"));
  Frames(2);
  EXPECT_EQ(Find("Mover"), nullptr);
}

TEST_F(AnimationClipTest, ReportsAMissingChildOrActionOnceAndPlaysOn) {
  LoadMover(R"([{"name": "broken", "wrapMode": "Loop", "length": 1,
    "tracks": [{"path": "Nope", "property": "localPosition", "keys": [{"time": 0, "value": [1, 0, 0]}]},
               {"property": "localPosition", "keys": [{"time": 0, "value": [0, 2, 0]}]}],
    "events": [{"time": 0.5, "action": "Unknown"}, {"time": 0.6, "action": "Tick", "arg": 1}]}])");
  log_.Track("which is not below it");
  log_.Track("an action that no behaviour of the object has");
  frameTime = 0.1;
  // Three passes of the one-second clip meet the missing child and the bad events again each time,
  // yet each problem is to be logged once.
  RunFor(3.0);
  EXPECT_EQ(
      log_.Count("Animation on 'Mover': clip 'broken' animates 'Nope', which is not below it"), 1);
  EXPECT_EQ(log_.Count("an action that no behaviour of the object has"), 2)
      << "one line for the unknown action and one for the argument Tick does not take";
  EXPECT_NEAR(Mover().localPosition().y, 2, 0) << "the good track still plays";
}

// `clips` is the raw JSON value of the field, and `expected` is a fragment to be found in the
// error line.
struct BrokenClip {
  const char* label;
  const char* clips;
  const char* expected;
};

class AnimationClipDataTest : public AnimationClipTest,
                              public ::testing::WithParamInterface<BrokenClip> {};

TEST_P(AnimationClipDataTest, BadClipDataFailsWithOneLineNamingThePlace) {
  const BrokenClip& c = GetParam();
  EXPECT_FALSE(LoadSceneText(std::string(R"({"objects": [{"id": 1, "name": "Chest", "components": [
      {"type": "Animation", "clips": )") +
                                 c.clips + "}]}]}",
                             "broken"));
  const std::string& failure = engine_->failure();
  EXPECT_NE(failure.find("broken.json:"), std::string::npos) << failure;
  EXPECT_NE(failure.find("object 'Chest' (id 1), component 'Animation', field 'clips'"),
            std::string::npos)
      << failure;
  EXPECT_NE(failure.find(c.expected), std::string::npos) << failure;
  EXPECT_EQ(failure.find('\n'), std::string::npos) << failure;
}

// Positions in the messages count from 0, so "key 1" is the second key, whose time 0.5 follows 1.
// ZeroLength gives neither a length nor any keys to take one from.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimationClipDataTest,
    ::testing::Values(
        BrokenClip{"NoName", R"([{"length": 1}])", "item 0: a clip needs a \"name\""},
        BrokenClip{"KeysOutOfOrder", R"([{"name": "open", "tracks": [{"property": "localScale",
           "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]}])",
                   "clip 'open': track 0: key 1: keys must be in rising time order"},
        BrokenClip{"BadProperty", R"([{"name": "open", "tracks": [{"property": "colour",
           "keys": [{"time": 0, "value": [1, 1, 1]}]}]}])",
                   "clip 'open': track 0: wrong type (expected one of: localPosition"},
        BrokenClip{"ShortValue", R"([{"name": "open", "tracks": [{"property": "localPosition",
           "keys": [{"time": 0, "value": [1, 1]}]}]}])",
                   "clip 'open': track 0: key 0: wrong type (expected an array of 3 numbers)"},
        BrokenClip{"NoKeys", R"([{"name": "open", "tracks": [{"property": "localPosition"}]}])",
                   "clip 'open': track 0: needs \"keys\""},
        BrokenClip{"UnknownInterpolation", R"([{"name": "open", "tracks": [{"property":
           "localPosition", "keys": [{"time": 0, "value": [0, 0, 0], "interpolation": "Cubic"}]}]}])",
                   "key 0: wrong type (expected one of: Linear, EaseInOut, Step)"},
        BrokenClip{"EventPastTheEnd", R"([{"name": "open", "length": 1,
           "events": [{"time": 2, "action": "Tick"}]}])",
                   "clip 'open': an event lies beyond the clip's length"},
        BrokenClip{"ZeroLength", R"([{"name": "open"}])",
                   "clip 'open': the length must be above 0"},
        BrokenClip{"UnknownField", R"([{"name": "open", "loop": true}])",
                   "item 0: unknown field \"loop\""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace rb
