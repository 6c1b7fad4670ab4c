/*
 * Checks that a UI frame builder kept across frames draws the same as one created on the spot, for
 * a table of single changes to the world. Each test builds the same two canvases, lets the kept
 * builder draw them, applies one change and compares the two draw lists as text. The comparison is
 * repeated before any frame has run, after the frame that applies destructions and in the frames
 * that follow. Both builders share the same assets, so they differ just in what the kept one may
 * remember.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/RenderAssets.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrameBuilder.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// Everything a draw-list entry draws, one line each, so two lists compare as text.
std::string DescribeUiDrawList(const UiDrawList& list) {
  // Numbers print with the stream's default of six significant digits, so a smaller difference
  // between two lists does not count.
  std::ostringstream out;
  const auto rect = [&](const UiRect& r) {
    out << r.x << ',' << r.y << ',' << r.width << ',' << r.height << ' ';
  };
  const auto colour = [&](const glm::vec4& c) {
    out << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ' ';
  };
  list.ForEach(
      [&](const UiQuad& q) {
        out << "quad ";
        rect(q.rect);
        colour(q.color);
        // The texture prints as its address: two entries match when they share one texture object,
        // not when they hold equal pixels. The fill method goes out as a number.
        out << q.texture.get() << ' ' << static_cast<int>(q.fillMethod) << ' ' << q.fillAmount
            << '\n';
      },
      [&](const UiText& t) {
        out << "text '" << t.text << "' ";
        rect(t.rect);
        colour(t.color);
        out << t.fontSize << ' ' << t.outline << '\n';
      });
  return out.str();
}

// One change to the UI between frames.
struct UiFrameBuilderChange {
  const char* name;
  std::function<void(World&)> apply;
};
// GoogleTest finds this by argument-dependent lookup and shows the name for the parameter.
void PrintTo(const UiFrameBuilderChange& change, std::ostream* out) { *out << change.name; }

GameObject& UiFrameBuilderFind(World& world, const char* path) {
  GameObject* go = world.FindByPath(path);
  EXPECT_NE(go, nullptr) << path;
  return *go;
}

// The table is read when the tests are registered, before a world exists. For that reason the
// entries hold functions that look objects up by path when they run, and keep no pointers. Each
// test starts from a new scene, so no change builds on another.
const std::vector<UiFrameBuilderChange>& UiFrameBuilderChanges() {
  static const std::vector<UiFrameBuilderChange> changes = {
      {"Text",
       [](World& w) {
         UiFrameBuilderFind(w, "Menu/Left/Title").GetComponent<Text>()->SetText("Changed");
       }},
      {"Colour",
       [](World& w) {
         // The colour is assigned directly, with no setter call that could announce it, so the
         // kept builder has to notice the new value by itself. The sorting order and layout
         // changes below work the same way.
         UiFrameBuilderFind(w, "Menu/Left/Box").GetComponent<Image>()->color = {1, 0, 0, 1};
       }},
      {"Hidden", [](World& w) { UiFrameBuilderFind(w, "Menu/Left").SetActive(false); }},
      {"Shown", [](World& w) { UiFrameBuilderFind(w, "Menu/Right/Spare").SetActive(true); }},
      {"ImageDisabled",
       [](World& w) {
         UiFrameBuilderFind(w, "Menu/Left/Box").GetComponent<Image>()->SetEnabled(false);
       }},
      {"Reparent",
       [](World& w) {
         UiFrameBuilderFind(w, "Menu/Left/Box")
             .transform()
             .SetParent(&UiFrameBuilderFind(w, "Menu/Right").transform(), false);
       }},
      {"SiblingOrder",
       [](World& w) {
         // Leaving and coming back puts the first child last.
         Transform& box = UiFrameBuilderFind(w, "Menu/Left/Box").transform();
         // The parent has to be noted before the object is detached. The children of Left go from
         // Box, Title, Play to Title, Play, Box, so the box is now drawn over the other two.
         Transform* left = box.parent();
         box.SetParent(nullptr, false);
         box.SetParent(left, false);
       }},
      {"SortOrder",
       [](World& w) { UiFrameBuilderFind(w, "Menu").GetComponent<Canvas>()->sortingOrder = 5; }},
      {"LayoutMoved",
       [](World& w) {
         // Moves the panel from (-300, 0), and its children have to follow although none of their
         // own fields change.
         UiFrameBuilderFind(w, "Menu/Left").GetComponent<RectTransform>()->anchoredPosition = {40,
                                                                                               -25};
       }},
      {"LayoutResized",
       [](World& w) {
         UiFrameBuilderFind(w, "Menu/Right/Slider").GetComponent<RectTransform>()->sizeDelta = {300,
                                                                                                10};
       }},
      {"TransformMoved",
       [](World& w) {
         // Sets the transform's position and leaves the layout's fields alone. The test expects
         // the list to change, so a builder that watched the layout alone would miss this.
         UiFrameBuilderFind(w, "Menu/Right").transform().SetLocalPosition({12, 7, 0});
       }},
      {"TransformScaled",
       [](World& w) {
         UiFrameBuilderFind(w, "Menu/Left").transform().SetLocalScale({2, 0.5f, 1});
       }},
      {"SliderValue",
       [](World& w) {
         UiFrameBuilderFind(w, "Menu/Right/Slider").GetComponent<Slider>()->SetValue(0.8f);
       }},
      {"ComponentAdded",
       [](World& w) { UiFrameBuilderFind(w, "Menu/Right/Plain").AddComponent<Image>(); }},
      {"ComponentDestroyed",
       [](World& w) {
         GameObject& title = UiFrameBuilderFind(w, "Menu/Left/Title");
         // Destroys the component and keeps its object and layout. Destruction takes effect with a
         // frame, which is why the test compares once before and again after running one.
         w.Destroy(*title.GetComponent<Text>());
       }},
      {"ObjectCreated",
       [](World& w) {
         GameObject& row =
             w.CreateGameObject("Row", &UiFrameBuilderFind(w, "Menu/Left").transform());
         // The new row joins Left as its last child, so its text comes after Play's.
         row.AddComponent<RectTransform>().anchoredPosition = {0, -60};
         row.AddComponent<Text>().SetText("Row");
       }},
      {"ObjectDestroyed", [](World& w) { w.Destroy(UiFrameBuilderFind(w, "Menu/Left/Box")); }},
      {"CanvasAdded",
       [](World& w) {
         GameObject& top = w.CreateGameObject("Top");
         // An order of -1 is below Menu's 2 and Overlay's 3, so the new canvas goes in front of
         // the existing entries in the list instead of being added at the end.
         top.AddComponent<Canvas>().sortingOrder = -1;
         GameObject& cover = w.CreateGameObject("Cover", &top.transform());
         cover.AddComponent<RectTransform>();
         cover.AddComponent<Image>().color = {0, 0, 1, 1};
       }},
      {"CanvasDestroyed", [](World& w) { w.Destroy(UiFrameBuilderFind(w, "Overlay")); }},
  };
  return changes;
}

// Two canvases: "Menu" with a panel of a boxed, outlined image, a title and a button, and a
// panel with a slider, a plain element and an inactive spare; "Overlay" drawn after it.
class UiFrameBuilderTest : public test::EngineFixture,
                           public ::testing::WithParamInterface<UiFrameBuilderChange> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    assets_ = std::make_unique<RenderAssets>(engine_->assets());
    // Created before the scene's objects, so the kept builder has to pick up the whole UI as it
    // appears. The null third argument is the same for the fresh builder.
    kept_ = std::make_unique<UiFrameBuilder>(engine_->world(), *assets_, nullptr);
    World& world = engine_->world();
    GameObject& menu = world.CreateGameObject("Menu");
    // Starting at 2, below Overlay's 3, lets the "SortOrder" change to 5 swap the two canvases.
    menu.AddComponent<Canvas>().sortingOrder = 2;
    GameObject& left = Element("Left", menu, {-300, 0}, {400, 500});
    left.AddComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
    GameObject& box = Element("Box", left, {0, 100}, {200, 80});
    box.AddComponent<Image>();
    box.AddComponent<Outline>();
    Element("Title", left, {0, 200}, {300, 40}).AddComponent<Text>().SetText("Title");
    GameObject& play = Element("Play", left, {0, -100}, {200, 60});
    play.AddComponent<Button>();
    play.AddComponent<Text>().SetText("Play");
    GameObject& right = Element("Right", menu, {300, 0}, {400, 500});
    Element("Slider", right, {0, 0}, {200, 20}).AddComponent<Slider>();
    // Has a layout but nothing to draw, so the "ComponentAdded" change gives it its first image.
    Element("Plain", right, {0, -50}, {50, 50});
    GameObject& spare = Element("Spare", right, {0, 100}, {100, 30});
    spare.AddComponent<Text>().SetText("Spare");
    // Hidden after its text is set, so the "Shown" change has something to bring into the list.
    spare.SetActive(false);
    GameObject& overlay = world.CreateGameObject("Overlay");
    overlay.AddComponent<Canvas>().sortingOrder = 3;
    Element("Hint", overlay, {0, -300}, {600, 40}).AddComponent<Text>().SetText("Hint");
  }

  // Adds an object with a layout under the parent; anchors and pivot keep their defaults. Children
  // are drawn in the order they are created here, which the "SiblingOrder" change relies on.
  GameObject& Element(const char* name, GameObject& parent, Vector2 at, Vector2 size) {
    GameObject& go = engine_->world().CreateGameObject(name, &parent.transform());
    RectTransform& layout = go.AddComponent<RectTransform>();
    layout.anchoredPosition = at;
    layout.sizeDelta = size;
    return go;
  }

  // The draw list of the builder kept across frames and that of one made now must be the same.
  void ExpectKeptDrawsAsFresh(const char* when) {
    // AppendUi adds to the list it is given, so each builder gets an empty one of its own.
    UiDrawList kept;
    kept_->AppendUi(kept);
    // A new builder on each call has seen no earlier frame, so its list depends on the present
    // world alone and serves as the expected result.
    UiFrameBuilder freshBuilder(engine_->world(), *assets_, nullptr);
    UiDrawList fresh;
    freshBuilder.AppendUi(fresh);
    EXPECT_EQ(DescribeUiDrawList(kept), DescribeUiDrawList(fresh)) << when;
  }

  void TearDown() override {
    // The builder goes before the assets it refers to, and both go before the base teardown, since
    // they were made from the engine's world and assets.
    kept_.reset();
    assets_.reset();
    EngineFixture::TearDown();
  }

  std::unique_ptr<RenderAssets> assets_;
  std::unique_ptr<UiFrameBuilder> kept_;
};

// Whatever changes between frames shows in the next draw list exactly as a builder that starts
// afresh draws it: at once, after the frame that applies destructions, and in the frames after.
TEST_P(UiFrameBuilderTest, AChangeDrawsAsAFreshBuildWould) {
  Frames(2);
  UiDrawList before;
  // Draws once before the change, so that the kept builder has an earlier state to hold on to and
  // could show it wrongly later.
  kept_->AppendUi(before);
  ExpectKeptDrawsAsFresh("before the change");
  GetParam().apply(engine_->world());
  // No frame has run since the change, so the kept builder cannot count on a frame update to tell
  // it that something is different.
  ExpectKeptDrawsAsFresh("right after the change");
  Frames(1);
  UiDrawList after;
  kept_->AppendUi(after);
  // Guards the comparisons: if neither builder showed the change, their lists would still be equal
  // and the test would pass without proving anything. It waits for the frame above because a
  // destroyed object may be drawn until then.
  EXPECT_NE(DescribeUiDrawList(before), DescribeUiDrawList(after)) << "the change shows";
  for (int frame = 1; frame <= 3; ++frame) {
    // The first pass compares before running another frame, so it sees the same world as the list
    // above and checks that drawing an unchanged UI twice gives the same result. The temporary
    // string lives until the call returns, which keeps the pointer valid.
    ExpectKeptDrawsAsFresh(("frame " + std::to_string(frame) + " after the change").c_str());
    Frames(1);
  }
}

// The name of each change becomes the last part of its test's name, so it must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Changes, UiFrameBuilderTest, ::testing::ValuesIn(UiFrameBuilderChanges()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb
