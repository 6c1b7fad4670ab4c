/*
 * Checks how a name in a scene or template file is turned into a template, and when that
 * template's text is parsed. A small component with one template field stands in the test scenes,
 * so loading a scene resolves the name and the field shows what came out. Plain names are looked
 * up in the templates folder, those starting with a dot from the folder of the document that holds
 * them. The later tests instantiate the result, as that is when a template's own text and
 * references are worked through.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <fstream>

#include "engine/core/Behaviour.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Template.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

/// Holds one template, named in its scene or template file.
class Spawner : public Behaviour {
 public:
  static void Register(TypeRegistry& r) {
    r.Register<Spawner>("Spawner").Field("spawn", &Spawner::spawn);
  }
  std::shared_ptr<Template> spawn;
};

constexpr const char* kOneObject = R"({"objects": [{"id": 1, "name": "Piece"}]})";

// The text serves both as a scene and as a template file, which lets one template name another.
std::string SceneSpawning(const std::string& reference) {
  return R"({"objects": [{"id": 1, "name": "S", "components": [{"type": "Spawner", "spawn": ")" +
         reference + R"("}]}]})";
}

class TemplateReferenceTest : public test::EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& registry) override {
    EngineFixture::RegisterTypes(registry);
    Spawner::Register(registry);
  }
  void WriteContentFile(const std::string& relative, const std::string& json) {
    // Makes the folders on the way, so a test can write to "templates/sets" without setting it up.
    std::filesystem::create_directories((contentDir_ / relative).parent_path());
    std::ofstream(contentDir_ / relative) << json;
  }
  /// The template the scene's spawner got, or null when the scene did not load.
  std::shared_ptr<Template> LoadSpawning(const std::string& reference) {
    if (!LoadSceneText(SceneSpawning(reference))) return nullptr;
    return Find("S")->GetComponent<Spawner>()->spawn;
  }
};

TEST_F(TemplateReferenceTest, SceneNamesTemplatesPlainlyOrRelativeToItsFolder) {
  WriteTemplate("piece", kOneObject);
  WriteContentFile("templates/sets/rook.json", kOneObject);
  WriteContentFile("scenes/local.json", kOneObject);
  struct Case {
    const char* reference;
    const char* name;  // the name the template is loaded and cached under
  };
  // Different spellings of one file must come down to one name: "../templates/sets/../sets/rook"
  // loses its detour and its folder prefix and becomes "sets/rook". A file outside the templates
  // folder keeps a path relative to that folder, so "./local" in a scene becomes
  // "../scenes/local".
  const Case cases[] = {
      {"piece", "piece"},
      {"../templates/piece", "piece"},
      {"sets/rook", "sets/rook"},
      {"../templates/sets/../sets/rook", "sets/rook"},
      {"./local", "../scenes/local"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    std::shared_ptr<Template> spawn = LoadSpawning(c.reference);
    ASSERT_TRUE(spawn) << engine_->failure();
    EXPECT_EQ(spawn->name(), c.name);
  }
  // Both ways of naming one file give the one cached template.
  EXPECT_EQ(LoadSpawning("piece"), LoadSpawning("../templates/piece"));
  // A relative name that finds no file fails the scene, naming what was looked for.
  EXPECT_FALSE(LoadSpawning("./missing"));
  EXPECT_TRUE(log_.Contains("template '../scenes/missing' not found")) << engine_->failure();
}

TEST_F(TemplateReferenceTest, AContentFolderGivenWithATrailingSlashNamesTheSameTemplates) {
  AssetCache assets(contentDir_.string() + "/");
  // Only the folder of the document path matters here: s.json is not written, and neither are the
  // templates, as TemplateName works on the names.
  LoadContext context(registry_, assets, contentDir_ / "scenes" / "s.json");
  EXPECT_EQ(context.TemplateName("../templates/piece"), "piece");
  EXPECT_EQ(context.TemplateName("./local"), "../scenes/local");
}

TEST_F(TemplateReferenceTest, RelativeNamesNeedAFolderAndStayInTheContent) {
  const std::filesystem::path scene = contentDir_ / "scenes" / "s.json";
  struct Case {
    std::filesystem::path document;
    std::string reference;
    const char* error;
  };
  // From the scenes folder, "../.." is one level above the content. The second case names a
  // sibling whose name begins with the content folder's own name, which a plain comparison of
  // leading characters would take for a path inside it. The third document has no folder to start
  // from.
  const Case cases[] = {
      {scene, "../../elsewhere", "template '../../elsewhere' is outside the content folder"},
      {scene, "../../" + contentDir_.filename().string() + "-other/x",
       "outside the content folder"},
      {"loose", "./piece", "template './piece' is named relative to a document that has no folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    LoadContext context(registry_, engine_->assets(), c.document);
    try {
      context.TemplateName(c.reference);
      // Reached only when no error was thrown, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST_F(TemplateReferenceTest, ATemplateNamesOthersRelativeToItsOwnFile) {
  WriteContentFile("templates/sets/pawn.json", kOneObject);
  // The scene lies in another folder than king.json, so "./pawn" can give "sets/pawn" only if it
  // is resolved from the template's file.
  WriteContentFile("templates/sets/king.json", SceneSpawning("./pawn"));
  std::shared_ptr<Template> king = LoadSpawning("sets/king");
  ASSERT_TRUE(king) << engine_->failure();
  GameObject* copy = king->Instantiate(engine_->world(), engine_->assets(), {}, {});
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->GetComponent<Spawner>()->spawn);
  EXPECT_EQ(copy->GetComponent<Spawner>()->spawn->name(), "sets/pawn");

  std::string error;
  // Parsing the text succeeds, as the reference inside is not resolved until the template is
  // instantiated; there it fails, giving null and a logged error.
  auto fromText = Template::FromText("loose", SceneSpawning("./pawn"), error);
  ASSERT_TRUE(fromText) << error;
  EXPECT_EQ(fromText->Instantiate(engine_->world(), engine_->assets(), {}, {}), nullptr);
  EXPECT_TRUE(log_.Contains("is named relative to a document that has no folder"));
}

// A template named by a scene is parsed when it is first used: a broken one does not stop the
// scene from loading, and says what is wrong (once) when it is instantiated.
TEST_F(TemplateReferenceTest, ATemplateIsParsedWhenFirstUsed) {
  // The text lacks its closing "]}".
  WriteTemplate("broken", R"({"objects": [{"id": 1, "name": "Piece"})");
  std::shared_ptr<Template> broken = LoadSpawning("broken");
  ASSERT_TRUE(broken) << engine_->failure();
  // The name was resolved and the file found, but its text has not been parsed yet.
  EXPECT_FALSE(log_.Contains("broken.json:"));
  EXPECT_EQ(broken->Instantiate(engine_->world(), engine_->assets(), {}, {}), nullptr);
  // A second use of the broken template: it gives null again but must not log the message again.
  EXPECT_EQ(broken->RootObject(), nullptr);
  EXPECT_TRUE(log_.Contains("Template 'broken' cannot be used: "));
  EXPECT_EQ(log_.Count("Template 'broken' cannot be used"), 1);
}

// A template read from its file and parsed on first use builds what the same text parsed at once
// builds: names, placement, hierarchy and fields.
TEST_F(TemplateReferenceTest, ALazilyParsedTemplateInstantiatesAsOneParsedAtOnce) {
  // The three objects form a chain with a turned, an offset and a scaled, inactive link, so a
  // mistake in hierarchy or placement shows in the positions of the objects below.
  const std::string text = R"({"objects": [
    {"id": 1, "name": "Root", "components": [{"type": "Spawner", "spawn": "piece"}]},
    {"id": 2, "name": "Arm", "parent": 1, "position": [1, 2, 3], "rotation": [0, 90, 0]},
    {"id": 3, "name": "Hand", "parent": 2, "scale": [2, 2, 2], "active": false}]})";
  WriteTemplate("piece", kOneObject);
  WriteTemplate("rig", text);
  std::shared_ptr<Template> lazy = LoadSpawning("rig");
  ASSERT_TRUE(lazy) << engine_->failure();
  std::string error;
  std::shared_ptr<Template> eager = Template::FromText("rig", text, error);
  ASSERT_TRUE(eager) << error;
  // Writes the tree depth first into one string, so a single comparison covers names, placement,
  // component counts and child order. Numbers are rounded to hide tiny float differences.
  auto describe = [](GameObject& root) {
    std::string out;
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(GameObject&)> add = [&](GameObject& go) {
      const Transform& t = go.transform();
      out += fmt::format("{} {} ({:.3f} {:.3f} {:.3f}) ({:.3f} {:.3f}) {:.1f} {}|", go.name(),
                         go.activeSelf(), t.position().x, t.position().y, t.position().z,
                         t.rotation().y, t.rotation().w, t.localScale().x, go.components().size());
      if (auto* spawner = go.GetComponent<Spawner>()) out += spawner->spawn->name() + "|";
      for (Transform* child : t.children()) add(child->gameObject());
    };
    add(root);
    return out;
  };
  // Both copies get the same position away from the origin, so the placement argument is compared
  // too.
  GameObject* fromFile = lazy->Instantiate(engine_->world(), engine_->assets(), {5, 0, 0}, {});
  GameObject* fromText = eager->Instantiate(engine_->world(), engine_->assets(), {5, 0, 0}, {});
  ASSERT_NE(fromFile, nullptr);
  ASSERT_NE(fromText, nullptr);
  EXPECT_EQ(describe(*fromFile), describe(*fromText));
  // Equality alone would also hold if both had dropped the last child; this shows that the walk
  // reached it and that it is inactive.
  EXPECT_NE(describe(*fromFile).find("Hand false"), std::string::npos) << describe(*fromFile);
}

}  // namespace
}  // namespace rb
