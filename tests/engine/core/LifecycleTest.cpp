#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Objects.h"
#include "engine/core/Scheduler.h"

#include "engine/assets/FieldCodec.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// Shared by the tests and cleared when a fixture registers its types. It lives outside the engine,
// so it can still be read after the engine is destroyed.
std::vector<std::string> calls;

/// Records every hook it receives as "name:Hook".
class Recorder : public Behaviour {
 public:
  // The field lets scene text set `label`, and the action lets Invoke find Ping by its name.
  static void Register(TypeRegistry& r) {
    r.Register<Recorder>("Recorder")
        .Field("label", &Recorder::label)
        .Action("Ping", &Recorder::Ping);
  }
  void Awake() override { calls.push_back(label + ":Awake"); }
  void OnEnable() override { calls.push_back(label + ":OnEnable"); }
  void Start() override { calls.push_back(label + ":Start"); }
  void Update() override { calls.push_back(label + ":Update"); }
  void LateUpdate() override { calls.push_back(label + ":LateUpdate"); }
  void FixedUpdate() override { calls.push_back(label + ":FixedUpdate"); }
  void OnDisable() override { calls.push_back(label + ":OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ":OnDestroy"); }
  void Ping() { calls.push_back(label + ":Ping"); }
  // Used by tests that add a Recorder without naming it, which then log as "r:Ping" and so on.
  std::string label = "r";
};

/// Runs a sequence that records each step with the frame it ran in.
class Stepper : public Behaviour {
 public:
  void Start() override { StartCoroutine(Run()); }
  Sequence Child() {
    steps.push_back("child@" + std::to_string(Time::frameCount()));
    co_await nextFrame();
    steps.push_back("child-end@" + std::to_string(Time::frameCount()));
  }
  Sequence Run() {
    steps.push_back("start@" + std::to_string(Time::frameCount()));
    co_await nextFrame();
    steps.push_back("next@" + std::to_string(Time::frameCount()));
    co_await seconds(0.1);
    steps.push_back("0.1s@" + std::to_string(Time::frameCount()));
    co_await endOfFrame();
    steps.push_back("eof@" + std::to_string(Time::frameCount()));
    // The child begins in the same frame as this wait, and Run goes on in the frame the child
    // ends: child@7, child-end@8, done@8.
    co_await Child();
    steps.push_back("done@" + std::to_string(Time::frameCount()));
  }
  std::vector<std::string> steps;
};

/// On Awake, notes whether it can already see a Recorder (one that comes later in the scene file).
class Seeker : public Behaviour {
 public:
  void Awake() override {
    calls.push_back(FindObjectOfType<Recorder>() ? "seeker:found" : "seeker:missing");
  }
};

/// Counts the frames its sequence has seen.
class Ticker : public Behaviour {
 public:
  void Start() override { StartCoroutine(Tick()); }
  Sequence Tick() {
    while (true) {
      // The wait comes before the count, so the frame that runs Start is not counted.
      co_await nextFrame();
      ++ticks;
    }
  }
  int ticks = 0;
};

/// Deactivates its own object from inside its sequence, then waits once more in the way `wait`
/// names: the sequence ends there and never runs on.
class SelfDeactivator : public Behaviour {
 public:
  void Start() override { StartCoroutine(Run()); }
  Sequence Run() {
    co_await nextFrame();
    gameObject().SetActive(false);
    ++steps;  // it runs on until it waits
    if (wait == "nextFrame") co_await nextFrame();
    if (wait == "seconds") co_await seconds(0.01);
    if (wait == "endOfFrame") co_await endOfFrame();
    // Reached only if the sequence outlives its wait, which would leave `steps` at 2 instead of 1.
    ++steps;
  }
  std::string wait;
  int steps = 0;
};

/// Its sequence stops `target`'s sequences on the first frame after it starts.
class TickerStopper : public Behaviour {
 public:
  void Start() override { StartCoroutine(Run()); }
  Sequence Run() {
    co_await nextFrame();
    target->StopAllCoroutines();
  }
  // Must be set before the first frame, as the sequence uses it without a check.
  Ticker* target = nullptr;
};

/// Notes, on each OnDisable, whether the world said it was tearing down.
class TearDownProbe : public Behaviour {
 public:
  void OnDisable() override {
    calls.push_back(gameObject().name() +
                    (gameObject().world().tearingDown() ? ":teardown" : ":play"));
  }
};

/// Counts its physics steps; has no Update or LateUpdate of its own.
class StepCounter : public Behaviour {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

/// Notes, with the frame, when each of its sequences goes on after waiting once in the way it
/// names, and when its Ping action is called.
class HeldWaitProbe : public Behaviour {
 public:
  Sequence WaitOnce(std::string kind) {
    if (kind == "nextFrame") co_await nextFrame();
    if (kind == "seconds") co_await seconds(0.1);
    if (kind == "endOfFrame") co_await endOfFrame();
    notes.push_back(kind + "@" + std::to_string(Time::frameCount()));
  }
  void Ping() { notes.push_back("ping@" + std::to_string(Time::frameCount())); }
  std::vector<std::string> notes;
};

class LifecycleTest : public test::EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& r) override {
    EngineFixture::RegisterTypes(r);
    Recorder::Register(r);
    r.Register<Stepper>("Stepper");
    r.Register<Seeker>("Seeker");
    r.Register<Ticker>("Ticker");
    r.Register<SelfDeactivator>("SelfDeactivator");
    r.Register<TickerStopper>("TickerStopper");
    r.Register<TearDownProbe>("TearDownProbe");
    r.Register<StepCounter>("StepCounter");
    r.Register<HeldWaitProbe>("HeldWaitProbe").Action("Ping", &HeldWaitProbe::Ping);
    calls.clear();
  }
};

TEST_F(LifecycleTest, SceneObjectsRunHooksInFrameOrder) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "Recorder", "label": "a"}]},
    {"id": 2, "name": "B", "active": false, "components": [{"type": "Recorder", "label": "b"}]}
  ]})"));
  // B is inactive in the scene, so it gets no hook at all until it is activated.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  calls.clear();
  Frames(1);  // 0.02 s: one physics step
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));

  calls.clear();
  Find("B")->SetActive(true);  // first activation wakes it
  EXPECT_EQ(calls, (std::vector<std::string>{"b:Awake", "b:OnEnable"}));
  calls.clear();
  // Disabling already runs OnDisable, so deactivating the object straight after must not run it a
  // second time.
  Find("B")->GetComponent<Recorder>()->SetEnabled(false);
  Find("B")->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:OnDisable"}));
}

TEST_F(LifecycleTest, AwakeSeesObjectsLaterInTheSameScene) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "S", "components": [{"type": "Seeker"}]},
    {"id": 2, "name": "R", "components": [{"type": "Recorder", "label": "r"}]}
  ]})"));
  // The Seeker finds R before R's own Awake, so the whole scene is built before the first hook
  // runs.
  EXPECT_EQ(calls, (std::vector<std::string>{"seeker:found", "r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, EndOfRunDisablesAndDestroysEveryObject) {
  ASSERT_TRUE(LoadSceneText(
      R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Recorder", "label": "a"}]}]})"));
  Frames(1);
  calls.clear();
  // Destroying the engine ends the run, which must give the objects their closing hooks.
  engine_.reset();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsEmptyAfterwards) {
  GameObject& parent = CreateGameObject("P");
  GameObject& child = CreateGameObject("C");
  child.transform().SetParent(&parent.transform());
  child.AddComponent<Recorder>().label = "c";
  Ref<GameObject> parentRef(&parent), childRef(&child);
  Ref<Recorder> recorder(child.GetComponent<Recorder>());
  Frames(1);
  calls.clear();

  // Only the parent is destroyed by name; the child and its Recorder must go with it and empty
  // their Refs too.
  Destroy(parent);
  EXPECT_TRUE(parentRef) << "still alive until the end of the frame";
  Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorder);
  EXPECT_EQ(calls.back(), "c:OnDestroy");
}

TEST_F(LifecycleTest, DestroyingMostObjectsKeepsTheRestInOrderAndRunning) {
  constexpr int kCount = 300;  // enough for the world and the scheduler to compact their lists
  for (int i = 0; i < kCount; ++i) CreateGameObject(fmt::format("o{}", i)).AddComponent<Ticker>();
  Frames(2);
  for (GameObject* root : engine_->world().Roots()) {
    // Keeps the objects whose number is a multiple of 3: o0, o3, o6 and so on, 100 of the 300.
    // Destruction waits for the end of the frame, so the objects are still there while the loop
    // runs.
    if (std::stoi(root->name().substr(1)) % 3 != 0) Destroy(*root);
  }
  Frames(1);
  Frames(3);
  std::vector<Ticker*> left = FindObjectsOfType<Ticker>();
  ASSERT_EQ(left.size(), static_cast<size_t>(kCount / 3));
  EXPECT_EQ(engine_->world().objectCount(), static_cast<size_t>(kCount / 3));
  EXPECT_EQ(engine_->scheduler().runningCount(), static_cast<size_t>(kCount / 3));
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(left[i]->gameObject().name(), fmt::format("o{}", 3 * i)) << "creation order kept";
    // Six frames have run (2 + 1 + 3), and the first one just started the sequence, which leaves 5
    // ticks.
    EXPECT_EQ(left[i]->ticks, 5);
  }
  GameObject& late = CreateGameObject("late");
  // A new object must still go to the end after the lists have been compacted.
  EXPECT_EQ(engine_->world().Roots().back(), &late);
}

TEST_F(LifecycleTest, ObjectsSwitchedOnLateGetTheHooksTheirClassHas) {
  // Half of them start switched off, as closed panels do: the update lists drop those of a class
  // without Update or LateUpdate, and they still get their physics steps once switched on.
  constexpr int kCount = 200;
  std::vector<StepCounter*> counters;
  for (int i = 0; i < kCount; ++i) {
    GameObject& go = CreateGameObject(fmt::format("o{}", i));
    counters.push_back(&go.AddComponent<StepCounter>());
    if (i % 2) go.SetActive(false);
    Recorder& recorder = go.AddComponent<Recorder>();
    recorder.label = go.name();
  }
  Frames(5);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(counters[static_cast<size_t>(i)]->steps, i % 2 ? 0 : 5) << i;
  }
  for (int i = 1; i < kCount; i += 2)
    counters[static_cast<size_t>(i)]->gameObject().SetActive(true);
  calls.clear();
  Frames(3);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(counters[static_cast<size_t>(i)]->steps, i % 2 ? 3 : 8) << i;
  }
  // A class that has the hooks keeps them for its late ones too.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "o1:Update"), 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "o1:LateUpdate"), 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "o1:FixedUpdate"), 3);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  Ref<GameObject> ref(&CreateGameObject("X"));
  Destroy(*ref, 0.5f);
  // 0.48 s is 24 frames; the 25th reaches 0.5 s and the object goes.
  RunFor(0.48);
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SequencesWaitAndNest) {
  GameObject& go = CreateGameObject("S");
  Stepper& s = go.AddComponent<Stepper>();
  Frames(10);
  // Started in frame 1's Start; 0.1 s after frame 2 is frame 7 (0.14 s >= 0.04 + 0.1).
  EXPECT_EQ(s.steps, (std::vector<std::string>{"start@1", "next@2", "0.1s@7", "eof@7", "child@7",
                                               "child-end@8", "done@8"}));
}

TEST_F(LifecycleTest, SequenceEndsOnDeactivationButNotOnDisable) {
  GameObject& go = CreateGameObject("S");
  Stepper& s = go.AddComponent<Stepper>();
  Frames(1);
  // Disabling the behaviour leaves its sequence alone, so the step due in frame 2 is still
  // recorded.
  s.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(s.steps.back(), "next@2") << "a disabled behaviour's sequence keeps running";
  // Switching the object straight back on must not revive the sequence or call Start again.
  // Otherwise the 20 frames below would add a step such as the one due after 0.1 s.
  go.SetActive(false);
  go.SetActive(true);
  Frames(20);
  EXPECT_EQ(s.steps.back(), "next@2") << "deactivation ended it";
  EXPECT_EQ(engine_->scheduler().runningCount(), 0u);
}

TEST_F(LifecycleTest, SequenceThatDeactivatesItsObjectEndsAtItsNextWait) {
  for (const char* wait : {"nextFrame", "seconds", "endOfFrame"}) {
    SCOPED_TRACE(wait);
    // The object of the previous round stays in the world but inactive, so it adds nothing to the
    // running count.
    SelfDeactivator& s = CreateGameObject(wait).AddComponent<SelfDeactivator>();
    s.wait = wait;
    Frames(5);
    // One step is counted after the deactivation and none after the wait, whichever kind of wait
    // it is.
    EXPECT_EQ(s.steps, 1);
    EXPECT_EQ(engine_->scheduler().runningCount(), 0u);
  }
}

TEST_F(LifecycleTest, SequenceStoppedByAnEarlierOneInTheSamePassDoesNotRun) {
  TickerStopper& stopper = CreateGameObject("S").AddComponent<TickerStopper>();
  Ticker& ticker = CreateGameObject("T").AddComponent<Ticker>();
  stopper.target = &ticker;
  Frames(1);  // both start; the stopper's sequence began first, so it runs first in a pass
  ASSERT_EQ(ticker.ticks, 0);
  Frames(3);
  EXPECT_EQ(ticker.ticks, 0) << "stopped before its turn in frame 2's pass";
  // The Ticker's sequence was stopped and the stopper's own ran to its end, so none is left.
  EXPECT_EQ(engine_->scheduler().runningCount(), 0u);
}

TEST_F(LifecycleTest, InvokeCallsActionByNameAfterDelay) {
  GameObject& go = CreateGameObject("I");
  Recorder& r = go.AddComponent<Recorder>();
  r.Invoke("Ping", 0.1f);
  // An unknown action name is reported in the log when the call is due and doesn't stop the run.
  r.Invoke("Missing", 0.0f);
  // Drops the hooks logged while the Recorder was added, before time moves on.
  calls.clear();
  // Four frames make 0.08 s, short of the 0.1 s delay; the two more below reach 0.12 s, and the
  // action must have run exactly once.
  RunFor(0.08);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:Ping"), 0);
  RunFor(0.04);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r:Ping"), 1);
  EXPECT_TRUE(log_.Contains("has no action 'Missing'"));
}

// A behaviour type knows, from its registration, the per-frame hooks it does not override, so the
// world never lists its objects for them; a hook overridden in a base between counts as its own.
TEST_F(LifecycleTest, ABehaviourTypeKnowsTheHooksItLacks) {
  struct LateStepCounter : StepCounter {
    void LateUpdate() override {}
  };
  EXPECT_EQ(HooksLacked<Ticker>(), 1 | 2 | 4);
  EXPECT_EQ(HooksLacked<StepCounter>(), 2 | 4);
  EXPECT_EQ(HooksLacked<LateStepCounter>(), 2);
  EXPECT_EQ(HooksLacked<Recorder>(), 0);
  EXPECT_EQ(engine_->registry().Find("StepCounter")->hooksLacked, 2 | 4);
}

// Waits and delayed calls begun while the scheduler holds them begin when it lets them go, as if
// begun then; a sequence stopped and calls cancelled meanwhile never run.
TEST_F(LifecycleTest, HeldWaitsAndCallsBeginWhenReleased) {
  HeldWaitProbe& probe = CreateGameObject("P").AddComponent<HeldWaitProbe>();
  HeldWaitProbe& cancelled = CreateGameObject("C").AddComponent<HeldWaitProbe>();
  Frames(1);
  Scheduler& scheduler = engine_->scheduler();
  scheduler.HoldNewWaits(true);
  for (const char* kind : {"seconds", "nextFrame", "endOfFrame"}) {
    probe.StartCoroutine(probe.WaitOnce(kind));
  }
  const SequenceId stopped = probe.StartCoroutine(probe.WaitOnce("nextFrame"));
  probe.Invoke("Ping", 0.1f);
  cancelled.Invoke("Ping", 0.0f);
  scheduler.HoldNewWaits(false);
  probe.StopCoroutine(stopped);
  cancelled.CancelInvoke();
  Frames(10);
  EXPECT_TRUE(probe.notes.empty()) << "nothing held goes on until released";
  const int released = static_cast<int>(Time::frameCount());
  scheduler.ReleaseHeld();
  Frames(6);
  auto at = [&](const char* what, int frame) {
    return std::string(what) + "@" + std::to_string(released + frame);
  };
  EXPECT_EQ(probe.notes, (std::vector<std::string>{at("nextFrame", 1), at("endOfFrame", 1),
                                                   at("seconds", 5), at("ping", 5)}));
  EXPECT_TRUE(cancelled.notes.empty());
  EXPECT_EQ(scheduler.runningCount(), 0u);
}

TEST_F(LifecycleTest, FindsByTagTypeAndPath) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Canvas"},
    {"id": 2, "name": "Wallet", "parent": 1, "active": false},
    {"id": 3, "name": "CoinsLabel", "parent": 2, "tag": "Rage", "components": [{"type": "Recorder"}]}
  ]})"));
  EXPECT_NE(Find("Canvas/Wallet/CoinsLabel"), nullptr) << "paths reach inactive objects";
  // CoinsLabel itself is not marked inactive; its parent Wallet is, and that is enough to hide it
  // from tag and type searches.
  EXPECT_EQ(FindWithTag("Rage"), nullptr) << "tags find active objects only";
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  // Passing true includes inactive objects in the search.
  EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
  Find("Canvas/Wallet")->SetActive(true);
  EXPECT_EQ(FindWithTag("Rage"), Find("Canvas/Wallet/CoinsLabel"));
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyPersistentObjects) {
  // The position in this list is the index LoadScene takes: 0 is "first" and 1 is "second".
  WriteSceneList(R"(["first", "second"])");
  WriteScene("first", R"({"objects": [{"id": 1, "name": "Keep"}, {"id": 2, "name": "Drop"}]})");
  WriteScene("second", R"({"objects": [{"id": 1, "name": "New"}]})");
  ASSERT_TRUE(engine_->scenes().LoadScene(0));
  EXPECT_NE(Find("Drop"), nullptr) << "before the first frame a load is active at once";
  // Takes Keep out of its scene before the switch, so unloading "first" removes Drop but not Keep.
  DontDestroyOnLoad(*Find("Keep"));
  Frames(1);
  ASSERT_TRUE(engine_->scenes().LoadScene(1));
  EXPECT_NE(Find("Drop"), nullptr) << "the switch happens at the end of the frame";
  Frames(1);
  EXPECT_NE(Find("Keep"), nullptr);
  EXPECT_EQ(Find("Drop"), nullptr);
  EXPECT_NE(Find("New"), nullptr);
  EXPECT_EQ(engine_->scenes().activeSceneIndex(), 1);
}

TEST_F(LifecycleTest, HooksKnowWhenASceneOrTheRunIsEnding) {
  const std::string scene = R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "TearDownProbe"}]},
    {"id": 2, "name": "B", "components": [{"type": "TearDownProbe"}]}]})";
  ASSERT_TRUE(LoadSceneText(scene, "one"));
  Frames(1);
  // Deactivating or destroying an object during play is not a teardown, so both of these log
  // ":play".
  Find("A")->SetActive(false);
  Destroy(*Find("B"));
  Frames(1);
  // Replacing "one" logs nothing, as its A is already inactive and its B is gone. Loading "three"
  // then takes down the untouched "two", which logs both with ":teardown".
  ASSERT_TRUE(LoadSceneText(scene, "two"));
  ASSERT_TRUE(LoadSceneText(scene, "three"));
  Find("A")->SetActive(false);
  // A was just deactivated and has had its OnDisable, so the end of the run logs B alone.
  engine_.reset();
  EXPECT_EQ(calls, (std::vector<std::string>{"A:play", "B:play", "A:teardown", "B:teardown",
                                             "A:play", "B:teardown"}));
}

TEST_F(LifecycleTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  std::string objects;
  for (int i = 1; i <= 10; ++i) {
    if (i > 1) objects += ',';
    // Doubled braces are literal ones in a format string, so this gives {"id": 1} and so on.
    objects += fmt::format(R"({{"id": {}}})", i);
  }
  WriteSceneList(R"(["a", "b"])");
  WriteScene("a", R"({"objects": []})");
  WriteScene("b", "{\"objects\": [" + objects + "]}");
  ASSERT_TRUE(engine_->scenes().LoadScene(0));
  // Every read of the load clock takes 1 ms, so a 4 ms budget builds a few objects per frame.
  engine_->scenes().SetLoadClock([t = 0.0]() mutable { return t += 0.001; });
  auto op = engine_->scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  // Holds the loaded scene back, so progress stops at 0.9 and the old scene stays active.
  op->allowSceneActivation = false;
  float last = 0;
  int frames = 0;
  // The small margin allows for float rounding near 0.9, and the limit of 100 frames keeps a stuck
  // load from hanging the test.
  while (op->progress < 0.9f - 1e-6f && frames < 100) {
    Frames(1);
    EXPECT_GE(op->progress, last);
    last = op->progress;
    ++frames;
  }
  EXPECT_GT(frames, 2) << "loading takes several frames";
  // Extra frames show that the load really waits for permission and doesn't finish by itself a
  // little later.
  Frames(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine_->scenes().activeSceneIndex(), 0);
  // With permission given, one frame is enough to finish the load and switch scenes.
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine_->scenes().activeSceneIndex(), 1);
}

}  // namespace
}  // namespace rb
