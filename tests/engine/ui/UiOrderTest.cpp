#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiOrder.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// Two root canvases drawn in sortingOrder (the later one first), a nested canvas that is no root,
// three levels of layouts, an element without a layout between two that have one, an inactive
// branch, and a canvas hung under a layout that is not a canvas.
constexpr const char* kUi = R"({"objects": [
  {"id": 1, "name": "Late", "components": [{"type": "Canvas", "sortingOrder": 1},
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
  {"id": 2, "name": "Panel", "parent": 1, "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [-20, -20]}]},
  {"id": 3, "name": "Row", "parent": 2, "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
     "sizeDelta": [0, 40], "anchoredPosition": [0, -10]}]},
  {"id": 4, "name": "Label", "parent": 3, "components": [
    {"type": "RectTransform", "sizeDelta": [50, 20], "anchoredPosition": [5, 0]}]},
  {"id": 5, "name": "Group", "parent": 2},
  {"id": 6, "name": "InGroup", "parent": 5, "components": [
    {"type": "RectTransform", "sizeDelta": [30, 30]}]},
  {"id": 7, "name": "Hidden", "parent": 1, "active": false, "components": [{"type": "RectTransform"}]},
  {"id": 8, "name": "UnderHidden", "parent": 7, "components": [{"type": "RectTransform"}]},
  {"id": 9, "name": "Inner", "parent": 2, "components": [{"type": "Canvas", "sortingOrder": -5},
    {"type": "RectTransform", "sizeDelta": [10, 10]}]},
  {"id": 10, "name": "Early", "components": [{"type": "Canvas"}]},
  {"id": 11, "name": "Frame", "components": [
    {"type": "RectTransform", "anchorMin": [0.25, 0.25], "anchorMax": [0.75, 0.75], "sizeDelta": [0, 0]}]},
  {"id": 12, "name": "Hung", "parent": 11, "components": [{"type": "Canvas"},
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 60]}]},
  {"id": 13, "name": "InHung", "parent": 12, "components": [{"type": "RectTransform"}]}
]})";

class UiOrderTest : public test::EngineFixture {
 protected:
  // The names in draw order; each rectangle must be what RectTransform::CanvasRect works out
  // by walking up from the element.
  std::vector<std::string> RefreshAndCheckRects() {
    std::vector<std::string> names;
    for (const UiElement& e : order_.Refresh(engine_->world())) {
      names.push_back(e.object->name());
      EXPECT_EQ(e.layout, e.object->GetComponent<RectTransform>()) << e.object->name();
      if (!e.layout) continue;
      const Rect expected = e.layout->CanvasRect();
      EXPECT_FLOAT_EQ(e.rect.x, expected.x) << e.object->name();
      EXPECT_FLOAT_EQ(e.rect.y, expected.y) << e.object->name();
      EXPECT_FLOAT_EQ(e.rect.width, expected.width) << e.object->name();
      EXPECT_FLOAT_EQ(e.rect.height, expected.height) << e.object->name();
    }
    return names;
  }
  UiOrder order_;
};

TEST_F(UiOrderTest, OnePassGivesTheDrawOrderAndEveryRectangleAsTheLayoutsSay) {
  ASSERT_TRUE(LoadSceneText(kUi));
  const std::vector<std::string> order = {"Early", "Hung",  "InHung", "Late",    "Panel",
                                          "Row",   "Label", "Group",  "InGroup", "Inner"};
  EXPECT_EQ(RefreshAndCheckRects(), order);
  // Moving a layout moves everything under it at the next refresh; nothing is kept from before.
  Find("Late/Panel")->GetComponent<RectTransform>()->anchoredPosition = {100, -30};
  Find("Frame")->GetComponent<RectTransform>()->sizeDelta = {40, 0};
  Find("Late/Hidden")->SetActive(true);
  const std::vector<std::string> shown = {"Early",   "Hung",  "InHung", "Late",
                                          "Panel",   "Row",   "Label",  "Group",
                                          "InGroup", "Inner", "Hidden", "UnderHidden"};
  EXPECT_EQ(RefreshAndCheckRects(), shown);
}

// An object with several canvases is one root, placed by its first canvas; a hierarchy far
// deeper than the call stack allows a recursive walk is collected whole, in order.
TEST_F(UiOrderTest, ManyCanvasesOnOneObjectAndDeepHierarchiesAreOneRootEach) {
  World& world = engine_->world();
  GameObject& multi = world.CreateGameObject("Multi");
  for (int order : {3, -1, 7}) multi.AddComponent<Canvas>().sortingOrder = order;
  world.CreateGameObject("Under", &multi.transform());
  GameObject& deep = world.CreateGameObject("Deep");
  deep.AddComponent<Canvas>().sortingOrder = 5;
  constexpr int kDepth = 100'000;
  Transform* parent = &deep.transform();
  for (int i = 0; i < kDepth; ++i) parent = &world.CreateGameObject("d", parent).transform();
  const std::vector<UiElement>& elements = order_.Refresh(world);
  ASSERT_EQ(elements.size(), 3u + kDepth);
  EXPECT_EQ(elements[0].object, &multi);
  EXPECT_EQ(elements[1].object->name(), "Under");
  EXPECT_EQ(elements[2].object, &deep);
  EXPECT_EQ(elements.back().object, &parent->gameObject());
}

}  // namespace
}  // namespace rb
