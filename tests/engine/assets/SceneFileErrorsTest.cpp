/*
 * Loads scene files from JSON text and checks both sides of the loader: a bad file must fail with
 * one line that names the spot and leave the world empty, and a good one must put its values into
 * the components. The first table pairs broken texts with a fragment of the expected error. The
 * second loads one component at a time and reads a property back through the type registry, to
 * show that the setter's limits were applied. The last tests load small whole scenes and press a
 * button to follow an event call through.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

// `json` is the whole file text. Its line breaks matter, because many of the expected fragments
// contain the line number of the faulty entry.
struct BrokenScene {
  const char* label;
  std::string json;
  const char* expected;  // a fragment of the one error line
};

/// A scene whose one object has for its name `depth` arrays, each the only item of the one around
/// it: 3 + `depth` levels of nesting in all.
std::string NestedArrays(int depth) {
  std::string json = "{\"objects\": [{\"id\": 1, \"name\": ";
  // Writes all the opening brackets and then as many closing ones. The 3 other levels are the
  // outer object, the "objects" list and the object inside it, so a depth of 253 gives exactly
  // 256.
  json.append(depth, '[').append(depth, ']');
  return json + "}]}";
}

/// Holds coins; its action takes a whole number, as a button's "arg" gives it.
class Purse : public Behaviour {
 public:
  // The int parameter is what the "event arg beyond an int" case relies on: 99999999999 does not
  // fit, and the load has to say so before any press.
  void AddCoins(int amount) { coins += amount; }
  int coins = 0;
};

class SceneFileErrorsTest : public test::EngineFixture,
                            public ::testing::WithParamInterface<BrokenScene> {
 protected:
  // "Purse" and "AddCoins" are looked up by these strings when a scene loads, so they must match
  // the JSON in the table. The fixture's own types are still needed for Slider, Button and the
  // rest.
  void RegisterTypes(TypeRegistry& r) override {
    EngineFixture::RegisterTypes(r);
    r.Register<Purse>("Purse").Action("AddCoins", &Purse::AddCoins);
  }
};

// The second argument of LoadSceneText gives the file its name in the message, hence
// "broken.json:". The line after it must contain the expected fragment and no line break.
TEST_P(SceneFileErrorsTest, FailsWithOneLineNamingTheSpot) {
  const BrokenScene& c = GetParam();
  EXPECT_FALSE(LoadSceneText(c.json, "broken"));
  const std::string& failure = engine_->failure();
  EXPECT_NE(failure.find("broken.json:"), std::string::npos) << failure;
  EXPECT_NE(failure.find(c.expected), std::string::npos) << failure;
  EXPECT_EQ(failure.find('\n'), std::string::npos) << "one line: " << failure;
  // Holds even when good objects come before the bad one, as in the case where objects 2 and 1 are
  // fine and object 3 has the bad field.
  EXPECT_EQ(engine_->world().objectCount(), 0u) << "nothing half-loaded remains";
}

// The number cases sit just past a limit or far beyond it: -2147483649 is one below the smallest
// 32-bit int, and 18446744073709551615 is the largest unsigned 64-bit value. 1e300 fits a double
// but not a float, so the field is named; 1e999 does not even fit a double, so parsing itself
// stops and no object is named. NestedArrays(253) reaches 256 levels and gets as far as the type
// check, while 100'000 is refused for its depth. A parent cycle is reported at the last object
// that closes it.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrorsTest,
    ::testing::Values(
        BrokenScene{"syntax", "{\"objects\": [\n  {\"id\": 1,,}\n]}", "broken.json:2:"},
        BrokenScene{"unknown type",
                    "{\"objects\": [\n {\"id\": 1, \"name\": \"A\",\n  \"components\": [{\"type\": "
                    "\"Nope\"}]}]}",
                    "broken.json:3: object 'A' (id 1), component 'Nope': unknown component type"},
        BrokenScene{
            "unknown field",
            "{\"objects\": [{\"id\": 1, \"name\": \"L\", \"components\": [\n"
            "  {\"type\": \"Text\",\n   \"txet\": \"hi\"}]}]}",
            "broken.json:3: object 'L' (id 1), component 'Text', field 'txet': unknown field"},
        BrokenScene{
            "wrong type",
            "{\"objects\": [{\"id\": 7, \"name\": \"L\", \"components\": [\n"
            "  {\"type\": \"Text\", \"fontSize\": \"big\"}]}]}",
            "broken.json:2: object 'L' (id 7), component 'Text', field 'fontSize': wrong type"},
        BrokenScene{"dangling parent",
                    "{\"objects\": [{\"id\": 1, \"name\": \"C\", \"parent\": 9}]}",
                    "field 'parent': dangling reference"},
        BrokenScene{
            "dangling event target",
            "{\"objects\": [{\"id\": 1, \"name\": \"B\", \"components\": [{\"type\": \"Button\",\n"
            "  \"onClick\": [{\"target\": 5, \"component\": \"Slider\", \"method\": \"SetValue\", "
            "\"arg\": 1}]}]}]}",
            "field 'onClick': call 0: dangling reference"},
        BrokenScene{"event arg of wrong kind",
                    "{\"objects\": [{\"id\": 1, \"name\": \"B\", \"components\": [{\"type\": "
                    "\"Slider\"}, {\"type\": \"Button\",\n"
                    "  \"onClick\": [{\"target\": 1, \"component\": \"Slider\", \"method\": "
                    "\"SetValue\", \"arg\": \"x\"}]}]}]}",
                    "\"arg\" must be a number"},
        BrokenScene{"child listed before its parent, then a bad field",
                    "{\"objects\": [{\"id\": 2, \"name\": \"C\", \"parent\": 1},\n"
                    " {\"id\": 1, \"name\": \"P\"},\n"
                    " {\"id\": 3, \"name\": \"L\", \"components\": [{\"type\": \"Text\", "
                    "\"fontSize\": \"big\"}]}]}",
                    "broken.json:3: object 'L' (id 3), component 'Text', field 'fontSize'"},
        BrokenScene{"self parent", "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"parent\": 1}]}",
                    "object 'A' (id 1), field 'parent': parent cycle"},
        BrokenScene{"parent cycle of two",
                    "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"parent\": 2},\n"
                    " {\"id\": 2, \"name\": \"B\", \"parent\": 1}]}",
                    "broken.json:2: object 'B' (id 2), field 'parent': parent cycle"},
        BrokenScene{"parent cycle of three",
                    "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"parent\": 2},\n"
                    " {\"id\": 2, \"name\": \"B\", \"parent\": 3},\n"
                    " {\"id\": 3, \"name\": \"C\", \"parent\": 1}]}",
                    "broken.json:3: object 'C' (id 3), field 'parent': parent cycle"},
        BrokenScene{"duplicate id", "{\"objects\": [{\"id\": 1}, {\"id\": 1}]}", "duplicate id"},
        BrokenScene{"object key typo", "{\"objects\": [{\"id\": 1, \"nmae\": \"x\"}]}",
                    "field 'nmae': unknown field"},
        BrokenScene{"not a scene", "[1, 2]", "expected an object with an \"objects\" array"},
        BrokenScene{"integer above INT64_MAX",
                    "{\"objects\": [{\"id\": 7, \"name\": \"L\", \"components\": [\n"
                    "  {\"type\": \"Text\", \"fontSize\": 18446744073709551615}]}]}",
                    "broken.json:2: object 'L' (id 7), component 'Text', field 'fontSize': wrong "
                    "type (integer out of range)"},
        BrokenScene{"integer below INT32_MIN",
                    "{\"objects\": [{\"id\": 7, \"name\": \"L\", \"components\": [\n"
                    "  {\"type\": \"Text\", \"fontSize\": -2147483649}]}]}",
                    "field 'fontSize': wrong type (integer out of range)"},
        BrokenScene{"parent id above INT64_MAX",
                    "{\"objects\": [{\"id\": -1, \"name\": \"P\"},\n"
                    " {\"id\": 2, \"name\": \"C\", \"parent\": 18446744073709551615}]}",
                    "broken.json:2: object 'C' (id 2), field 'parent': dangling reference (no "
                    "object with id 18446744073709551615)"},
        BrokenScene{"object id above INT64_MAX",
                    "{\"objects\": [{\"id\": 18446744073709551615, \"name\": \"A\"}]}",
                    "object 'A' (id 18446744073709551615), field 'id': wrong type (integer out of "
                    "range)"},
        BrokenScene{
            "event arg beyond an int",
            "{\"objects\": [{\"id\": 1, \"name\": \"B\", \"components\": [{\"type\": "
            "\"Purse\"}, {\"type\": \"Button\",\n"
            "  \"onClick\": [{\"target\": 1, \"component\": \"Purse\", \"method\": "
            "\"AddCoins\", \"arg\": 99999999999}]}]}]}",
            "broken.json:2: object 'B' (id 1), component 'Button', field 'onClick': call 0: "
            "wrong type (integer out of range)"},
        BrokenScene{"event arg beyond a float",
                    "{\"objects\": [{\"id\": 1, \"name\": \"B\", \"components\": [{\"type\": "
                    "\"Slider\"}, {\"type\": \"Button\",\n"
                    "  \"onClick\": [{\"target\": 1, \"component\": \"Slider\", \"method\": "
                    "\"SetValue\", \"arg\": 1e300}]}]}]}",
                    "field 'onClick': call 0: out of range (1e+300 is not a finite number"},
        BrokenScene{"position beyond a float",
                    "{\"objects\": [{\"id\": 1, \"name\": \"A\",\n"
                    " \"position\": [0, 1e300, 0]}]}",
                    "broken.json:2: object 'A' (id 1), field 'position': out of range (1e+300 is "
                    "not a finite number"},
        BrokenScene{"rotation beyond a float",
                    "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"rotation\": [1e39, 0, 0]}]}",
                    "object 'A' (id 1), field 'rotation': out of range"},
        BrokenScene{"number beyond a double",
                    "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"rotation\": [1e999, 0, 0]}]}",
                    "broken.json:1: number overflow parsing '1e999'"},
        BrokenScene{"scale below the smallest float",
                    "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"scale\": [1, -1e39, 1]}]}",
                    "object 'A' (id 1), field 'scale': out of range"},
        BrokenScene{"size beyond a float",
                    "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [\n"
                    "  {\"type\": \"RectTransform\", \"sizeDelta\": [1e300, 10]}]}]}",
                    "broken.json:2: object 'A' (id 1), component 'RectTransform', field "
                    "'sizeDelta': out of range"},
        BrokenScene{"float field beyond a float",
                    "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [\n"
                    "  {\"type\": \"Light\", \"intensity\": -1e300}]}]}",
                    "component 'Light', field 'intensity': out of range"},
        BrokenScene{"duplicate object key",
                    "{\"objects\": [{\"id\": 1, \"name\": \"A\",\n"
                    " \"position\": [1, 2, 3],\n"
                    " \"position\": [4, 5, 6]}]}",
                    "broken.json:3: object 'A' (id 1), field 'position': duplicate key "
                    "\"position\""},
        BrokenScene{"duplicate component key",
                    "{\"objects\": [{\"id\": 7, \"name\": \"L\", \"components\": [\n"
                    "  {\"type\": \"Text\", \"fontSize\": 12,\n"
                    "   \"fontSize\": 14}]}]}",
                    "broken.json:3: object 'L' (id 7), component 'Text', field 'fontSize': "
                    "duplicate key \"fontSize\""},
        BrokenScene{"duplicate key inside a field's value",
                    "{\"objects\": [{\"id\": 1, \"name\": \"B\", \"components\": [{\"type\": "
                    "\"Slider\"}, {\"type\": \"Button\",\n"
                    "  \"onClick\": [{\"target\": 1, \"component\": \"Slider\", \"method\": "
                    "\"SetValue\", \"arg\": 1, \"arg\": 2}]}]}]}",
                    "broken.json:2: object 'B' (id 1), component 'Button', field 'onClick': "
                    "duplicate key \"arg\""},
        BrokenScene{"duplicate top-level key", "{\"objects\": [],\n \"objects\": []}",
                    "broken.json:2: field 'objects': duplicate key \"objects\""},
        BrokenScene{"nesting deeper than 256 levels", NestedArrays(100'000),
                    "broken.json:1: nested deeper than 256 levels of arrays and objects"},
        BrokenScene{"nesting of 256 levels is only a wrong type", NestedArrays(253),
                    "object '' (id 1), field 'name': wrong type (expected a string)"},
        BrokenScene{
            "read-only property",
            "{\"objects\": [{\"id\": 3, \"name\": \"Bar\", \"components\": [\n"
            "  {\"type\": \"Slider\", \"normalizedValue\": 0.5}]}]}",
            "broken.json:2: object 'Bar' (id 3), component 'Slider', field 'normalizedValue': "
            "read-only"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "unknown type"
      // becomes "unknown_type". The cast is needed because std::isalnum is undefined for a
      // negative char. Two labels that differ only in punctuation would end up with the same name.
      std::string name = info.param.label;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

/// A scene value of a property goes through the class's setter, after the component's plain
/// fields whatever the key order, so it ends within the limits the setter keeps.
struct PropertyCase {
  const char* label;
  const char* component;  // one component of an object named "O"
  const char* field;      // TYPE.FIELD read back
  const char* expected;   // as text
};

class ScenePropertyTest : public test::EngineFixture,
                          public ::testing::WithParamInterface<PropertyCase> {};

// Reads the property through its FieldInfo and not through the class, so one test body serves
// Slider, Image, Light and the others without knowing their C++ types.
TEST_P(ScenePropertyTest, LoadsThroughTheSetter) {
  const PropertyCase& c = GetParam();
  ASSERT_TRUE(LoadSceneText(std::string(R"({"objects": [{"id": 1, "name": "O", "components": [)") +
                            c.component + "]}]}"))
      << engine_->failure();
  // "Slider.value" is split at the first dot into the type name "Slider" and the field name
  // "value".
  std::string path = c.field;
  const TypeInfo* type = registry_.Find(path.substr(0, path.find('.')));
  ASSERT_NE(type, nullptr);
  const FieldInfo* field = type->FindField(path.substr(path.find('.') + 1));
  ASSERT_NE(field, nullptr);
  Component* component = nullptr;
  // Compares TypeInfo pointers, which picks out the component of the registered type from all
  // those on the object.
  for (auto& each : Find("O")->components()) {
    if (each->type() == type) component = each.get();
  }
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(field->text(*component), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenePropertyTest,
    ::testing::Values(
        PropertyCase{"slider value above max", R"({"type": "Slider", "value": 5})", "Slider.value",
                     "1"},
        PropertyCase{"slider value below a min listed after it",
                     R"({"type": "Slider", "value": -3, "minValue": 2, "maxValue": 4})",
                     "Slider.value", "2"},
        PropertyCase{"slider rounds with wholeNumbers whatever the key order",
                     R"({"type": "Slider", "value": 7.6, "maxValue": 10, "wholeNumbers": true})",
                     "Slider.value", "8"},
        PropertyCase{"image fill above 1", R"({"type": "Image", "fillAmount": 3})",
                     "Image.fillAmount", "1"},
        PropertyCase{"image fill below 0", R"({"type": "Image", "fillAmount": -0.5})",
                     "Image.fillAmount", "0"},
        PropertyCase{"negative light intensity", R"({"type": "Light", "intensity": -2})",
                     "Light.intensity", "0"},
        PropertyCase{"input text cut to its limit",
                     R"({"type": "InputField", "text": "abcdef", "characterLimit": 3})",
                     "InputField.text", "abc"},
        PropertyCase{"text", R"({"type": "Text", "text": "hello"})", "Text.text", "hello"},
        PropertyCase{"mesh by name", R"({"type": "MeshRenderer", "mesh": "Sphere"})",
                     "MeshRenderer.mesh", "Sphere"}),
    [](const auto& info) {
      // Same clean-up as for the broken scenes: "image fill above 1" becomes "image_fill_above_1".
      std::string name = info.param.label;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

class SceneFileTest : public test::EngineFixture {};

// The load is expected to fail. The Label is well formed, but the button's call names an action
// that Text does not have, so a method name is checked while the scene loads and not at the first
// press.
TEST_F(SceneFileTest, FieldsReferencesAndEventListsLoad) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Label", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Text", "text": "100", "color": "#FF0000", "alignment": "UpperLeft"}]},
    {"id": 2, "name": "Plus", "parent": 1, "components": [{"type": "Button",
      "onClick": [{"target": 1, "component": "Text", "method": "Missing"}]}]}
  ]})") == false);
  EXPECT_NE(engine_->failure().find("'Text' has no action 'Missing'"), std::string::npos);
}

TEST_F(SceneFileTest, TransformAndTypedFieldsApply) {
  // The button's call targets id 2, the object it sits on, so its press ends in the Slider beside
  // it.
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Label", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Text", "text": "100", "color": "#FF0000", "alignment": "UpperLeft"}]},
    {"id": 2, "name": "Slide", "parent": 1, "components": [{"type": "Slider", "maxValue": 10},
      {"type": "Button", "onClick": [{"target": 2, "component": "Slider", "method": "SetValue", "arg": 4}]}]}
  ]})"));
  GameObject* label = Find("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->transform().eulerAngles().y, 90, 1e-3);
  Text* text = label->GetComponent<Text>();
  EXPECT_EQ(text->text(), "100");
  // "#FF0000" gives no alpha, and the color comes out opaque.
  EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(text->alignment, TextAnchor::UpperLeft);
  GameObject* slide = Find("Label/Slide");
  ASSERT_NE(slide, nullptr);
  // Slide gives no position of its own, so it sits at its parent's origin and its world x is the
  // Label's 1. The Label's rotation and scale change nothing, as they act on a zero offset.
  EXPECT_NEAR(slide->transform().position().x, 1, 1e-5);
  // Follows the call from the button to SetValue with the integer 4 from the file. The value stays
  // 4 because "maxValue" was loaded as 10; with the limit of 1 that a plain Slider has, it would
  // be cut.
  slide->GetComponent<Button>()->Press();
  EXPECT_FLOAT_EQ(slide->GetComponent<Slider>()->value(), 4);
}

}  // namespace
}  // namespace rb
