#include <gtest/gtest.h>

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonDocument.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

/// Writes each of its hooks, with the frame, to the test's journal: the first Update, and what
/// its Start begins (a sequence waiting for the next frame, one waiting for the end of a frame
/// and then a time, a delayed call) as it comes.
class Journal : public Behaviour {
 public:
  static void Register(TypeRegistry& r) {
    r.Register<Journal>("Journal")
        .Field("replaceScene", &Journal::replaceScene)
        .Action("Invoked", &Journal::Invoked);
  }
  void Awake() override {
    Write("Awake");
    if (!replaceScene.empty()) SceneManager::Current().LoadScene(replaceScene);
  }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override {
    Write("Start");
    StartCoroutine(NextFrameEcho());
    StartCoroutine(TimedEcho());
    Invoke("Invoked", 0.05f);
  }
  void Update() override {
    if (updates++ == 0) Write("Update");
  }
  void Invoked() { Write("Invoked"); }

  static std::vector<std::string>* lines;
  static std::vector<int>* frames;
  std::string replaceScene;
  int updates = 0;

 private:
  Sequence NextFrameEcho() {
    co_await nextFrame();
    Write("NextFrame");
  }
  Sequence TimedEcho() {
    co_await endOfFrame();
    Write("EndOfFrame");
    co_await seconds(0.03);
    Write("Waited");
  }
  void Write(const char* hook) {
    lines->push_back(gameObject().name() + " " + hook);
    frames->push_back(static_cast<int>(Time::frameCount()));
  }
};
std::vector<std::string>* Journal::lines = nullptr;
std::vector<int>* Journal::frames = nullptr;

// A scene of `count` objects in families of four (a root, two children, a grandchild), every
// fifth root inactive and every third object with a Journal; `extra` goes on object 1's Journal.
std::string FamilyScene(int count, const std::string& extra = {}) {
  std::string json = "{\"objects\": [\n";
  for (int id = 1; id <= count; ++id) {
    if (id > 1) json += ",\n";
    const int root = id - (id - 1) % 4;
    const int parent = id == root ? 0 : id % 4 == 0 ? id - 1 : root;
    json += fmt::format(R"({{"id": {}, "name": "o{}")", id, id);
    if (parent) json += fmt::format(R"(, "parent": {})", parent);
    if (id == root && root % 5 == 0) json += R"(, "active": false)";
    json += fmt::format(R"(, "position": [{}, 0, 1])", id);
    if (id % 3 == 1) {
      json += R"(, "components": [{"type": "Journal")" + (id == 1 ? extra : "") + "}]";
    }
    json += "}";
  }
  return json + "\n]}\n";
}

class SlicedLoadTest : public test::EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& registry) override {
    EngineFixture::RegisterTypes(registry);
    Journal::Register(registry);
  }
  void SetUp() override {
    EngineFixture::SetUp();
    Journal::lines = &lines_;
    Journal::frames = &frames_;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Journal::lines = nullptr;
    Journal::frames = nullptr;
  }
  /// Every read of the load clock takes 1 ms: each frame's 4 ms budget wakes a few parts.
  void UseSlowClock() {
    engine_->scenes().SetLoadClock([t = 0.0]() mutable { return t += 0.001; });
  }
  /// Each object's name, active flags, parent, position and Journal (with its updates).
  std::string Describe() {
    std::string out;
    for (GameObject* go : engine_->world().Roots()) Describe(*go, out);
    return out;
  }
  void Describe(GameObject& go, std::string& out) {
    out += fmt::format("{} {}{} {:.1f}", go.name(), go.activeSelf(), go.activeInHierarchy(),
                       go.transform().position().x);
    if (auto* journal = go.GetComponent<Journal>()) out += fmt::format(" j{}", journal->updates);
    out += "\n";
    for (Transform* child : go.transform().children()) Describe(child->gameObject(), out);
  }

  std::vector<std::string> lines_;
  std::vector<int> frames_;
};

// A big scene loaded in the background is woken and then started over several frames, and ends
// as the same scene loaded at once: the same objects, the same hooks in the same order (every
// Start after every Awake, every first Update after every Start, what the Starts began after
// that), and the same frames run from the frame of its first updates, the load's last.
TEST_F(SlicedLoadTest, ASceneStartedInPartsEndsAsOneStartedAtOnce) {
  constexpr int kObjects = 6000;
  WriteScene("empty", R"({"objects": []})");
  WriteScene("big", FamilyScene(kObjects));
  WriteSceneList(R"(["empty", "big"])");

  ASSERT_TRUE(LoadSceneText(R"({"objects": []})", "start"));
  Frames(1);
  ASSERT_TRUE(engine_->scenes().LoadScene("big"));
  Frames(6);
  const std::vector<std::string> atOnceHooks = lines_;
  const std::string atOnce = Describe();

  lines_.clear();
  frames_.clear();
  ASSERT_TRUE(engine_->scenes().LoadScene(0));
  Frames(1);
  UseSlowClock();
  std::shared_ptr<AsyncOperation> op = engine_->scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  int frames = 0;
  while (!op->isDone && !op->failed && frames < 5000) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(op->isDone);
  Frames(4);
  EXPECT_EQ(lines_, atOnceHooks);
  EXPECT_EQ(Describe(), atOnce);

  // The Awakes and the Starts were each spread over frames.
  for (const char* hook : {" Awake", " Start"}) {
    std::vector<int> inFrame(static_cast<size_t>(frames_.back() + 1), 0);
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].ends_with(hook)) ++inFrame[static_cast<size_t>(frames_[i])];
    }
    int total = 0, mostInAFrame = 0;
    for (int n : inFrame) {
      total += n;
      mostInAFrame = std::max(mostInAFrame, n);
    }
    EXPECT_GT(total, 300) << hook;
    EXPECT_LT(mostInAFrame, total / 3) << hook << " run in parts, not in one frame";
  }
}

// A background load reads only the file when it starts; a broken entry near its end fails the
// load in a later frame, with the message the load at once gives.
TEST_F(SlicedLoadTest, ABackgroundLoadParsesItsFileInTheFramesThatFollow) {
  std::string broken = FamilyScene(400);
  broken.insert(broken.rfind('}'), ", \"name\" 3");
  std::string syntax;
  ASSERT_FALSE(JsonDocument::Parse(broken, syntax));
  WriteScene("empty", R"({"objects": []})");
  WriteScene("broken", broken);
  WriteSceneList(R"(["empty", "broken"])");
  ASSERT_TRUE(LoadSceneText(R"({"objects": []})", "start"));
  Frames(1);
  UseSlowClock();
  std::shared_ptr<AsyncOperation> op = engine_->scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op) << engine_->failure();
  int frames = 0;
  while (!op->failed && frames < 1000) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(op->failed);
  EXPECT_GT(frames, 3);
  // As a load at once (JsonDocument::ReadFile) names it.
  EXPECT_EQ(engine_->failure(), (contentDir_ / "scenes" / "broken.json").string() + ":" + syntax);
}

// An Awake in a scene being woken in parts that loads another scene: the new scene replaces the
// first whole, and nothing of the first starts.
TEST_F(SlicedLoadTest, AHookThatReplacesTheSceneEndsTheWaking) {
  WriteScene("empty", R"({"objects": []})");
  WriteScene("big", FamilyScene(1000, R"(, "replaceScene": "other")"));
  WriteScene("other", R"({"objects": [{"id": 1, "name": "Other", "components": [
    {"type": "Journal"}]}]})");
  WriteSceneList(R"(["empty", "big"])");
  ASSERT_TRUE(LoadSceneText(R"({"objects": []})", "start"));
  Frames(1);
  UseSlowClock();
  std::shared_ptr<AsyncOperation> op = engine_->scenes().LoadSceneAsync(1);
  ASSERT_TRUE(op);
  for (int frames = 0; frames < 2000 && engine_->scenes().activeSceneName() != "other"; ++frames) {
    Frames(1);
  }
  Frames(3);
  EXPECT_EQ(engine_->scenes().activeSceneName(), "other");
  ASSERT_NE(Find("Other"), nullptr);
  EXPECT_EQ(Find("o1"), nullptr);
  EXPECT_EQ(engine_->world().objectCount(), 1u);
  EXPECT_EQ(std::count(lines_.begin(), lines_.end(), "o1 Start"), 0);
  EXPECT_EQ(std::count(lines_.begin(), lines_.end(), "Other Start"), 1);
}

}  // namespace
}  // namespace rb
