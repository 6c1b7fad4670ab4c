/*
 * Turns a parsed document into staged objects in a world, in small units of work. Step drives the
 * phases in order, with cursor_ as the place in the object list: the outline, a check of each
 * entry's own keys, creation of the objects with their components, then linking of parents and
 * field values. Creation records each id in context_, so linking can resolve references to objects
 * listed later. A problem in any phase goes through Fail, which writes error_ and destroys what
 * was built. Objects not handed over by TakeObjects are destroyed with the builder.
 */
#include "engine/assets/SceneBuilder.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>
#include <set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "engine/assets/FieldCodec.h"

namespace rb {
namespace {

// CheckObject refuses any key not listed here, so a new object key needs an entry here as well as
// code that reads it in CreateObject or LinkObject.
const std::set<std::string> kObjectKeys = {"id",     "name",     "tag",      "layer", "active",
                                           "parent", "position", "rotation", "scale", "components"};

// Objects checked in one unit of work. A check reads a few keys, far less than creating an object
// does, so a unit of this many checks stays a small fraction of a frame's budget.
constexpr size_t kChecksPerStep = 64;

// The index is the entry's place in the file, not its id.
std::string ObjectPointer(size_t i) { return "/objects/" + std::to_string(i); }

}  // namespace

// The parameter `file` is moved from, so context_ is given file_, which is declared before it and
// therefore already set.
SceneBuilder::SceneBuilder(World& world, AssetCache& assets, std::string file,
                           std::shared_ptr<const JsonDocument> doc, int scene)
    : world_(world),
      file_(std::move(file)),
      doc_(std::move(doc)),
      scene_(scene),
      context_(world.registry(), assets, file_) {}

SceneBuilder::~SceneBuilder() { RemovePartial(); }

void SceneBuilder::RemovePartial() {
  // Children go with their parents, wherever the file lists them: the roots are picked out
  // before any is erased, then erased last first.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* go : objects_) {
    if (!go->transform().parent()) roots.emplace_back(go);
  }
  // Emptied before anything is destroyed, so the destructor finds nothing left to remove after
  // Fail has run.
  objects_.clear();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if (GameObject* go = it->get()) world_.DestroyImmediate(*go);
  }
}

std::vector<GameObject*> SceneBuilder::TakeObjects() {
  auto out = std::move(objects_);
  // A moved-from vector has no guaranteed content; clearing it makes sure the destructor leaves
  // the handed-over objects alone.
  objects_.clear();
  return out;
}

void SceneBuilder::ReleaseDocument() {
  // Every phase before Done still reads the document, and Fail needs it for names and lines.
  if (phase_ == Phase::Done) doc_.reset();
}

bool SceneBuilder::ReleaseSome(size_t count) {
  // Before Done nothing is freed and the answer is still true, so a loop waiting for false has to
  // finish the build first.
  if (phase_ != Phase::Done) return true;
  for (size_t i = 0; i < count && !ids_.empty(); ++i) ids_.erase(ids_.begin());
  // ForgetObjects stands first so that the short circuit cannot skip it. With 100 objects and a
  // count of 40, the calls return true, true and false, the last one freeing 20 entries from each
  // table.
  return context_.ForgetObjects(count) || !ids_.empty();
}

float SceneBuilder::progress() const {
  if (phase_ == Phase::Done) return 1.0f;
  // Until CheckOutline has passed, the root may have no "objects" key, which the lookup below
  // requires.
  if (phase_ == Phase::Outline || phase_ == Phase::Failed) return 0.0f;
  // In units of work: the outline, the steps of checks, then one per object created and linked.
  const size_t count = doc_->root()["objects"].size();
  const size_t checks = (count + kChecksPerStep - 1) / kChecksPerStep;
  // For 100 objects there are 2 steps of checks and 203 units in all; with 50 objects created, 1 +
  // 2 + 50 = 53 are done, about 0.26. The outline's unit keeps the total above zero for an empty
  // list.
  const size_t total = 1 + checks + 2 * count;
  const size_t done = phase_ == Phase::Check    ? 1 + cursor_ / kChecksPerStep
                      : phase_ == Phase::Create ? 1 + checks + cursor_
                                                : 1 + checks + count + cursor_;
  return static_cast<float>(done) / static_cast<float>(total);
}

std::string SceneBuilder::Where(size_t i) const {
  const auto& o = doc_->root()["objects"][i];
  // contains() is false for anything but an object, so an entry of the wrong type is still
  // described, as "object '' (id ?)".
  std::string name =
      o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "";
  std::string id = o.contains("id") ? o["id"].dump() : "?";
  return fmt::format("object '{}' (id {})", name, id);
}

// Composes error_, removes the partial objects and returns false, so that callers can return its
// result directly. An objectIndex of -1 stands for a problem outside any object, and an empty
// component or field is left out. A full message reads like "a.json:12: object 'Door' (id 7),
// component 'Hinge', field 'angle': unknown field".
bool SceneBuilder::Fail(const std::string& pointer, size_t objectIndex,
                        const std::string& component, const std::string& field,
                        const std::string& message) {
  std::string where = objectIndex == static_cast<size_t>(-1) ? "" : Where(objectIndex);
  auto add = [&where](const std::string& part) { where += (where.empty() ? "" : ", ") + part; };
  if (!component.empty()) add("component '" + component + "'");
  if (!field.empty()) add("field '" + field + "'");
  error_ = fmt::format("{}:{}: {}{}", file_, doc_->LineOf(pointer),
                       where.empty() ? "" : where + ": ", message);
  phase_ = Phase::Failed;
  RemovePartial();
  return false;
}

bool SceneBuilder::CheckOutline() {
  // Repeated keys come first because the parser has kept only the last value; the later checks
  // would judge a document with a value missing.
  if (const auto& duplicate = doc_->duplicateKey()) return FailDuplicateKey(*duplicate);
  const auto& root = doc_->root();
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    return Fail("", static_cast<size_t>(-1), "", "",
                "expected an object with an \"objects\" array");
  }
  for (auto& [key, value] : root.items()) {
    if (key != "objects") return Fail("/" + key, static_cast<size_t>(-1), "", key, "unknown field");
  }
  return true;
}

bool SceneBuilder::FailDuplicateKey(const std::string& pointer) {
  // "/objects/3/components/0/fontSize/..." names object 3, the type of its component 0 and the
  // field; a key deeper inside the field's value is named in the message.
  std::vector<std::string> steps;
  for (size_t at = 0; at < pointer.size();) {
    // The last step has no slash after it; min turns npos into the end of the pointer.
    const size_t next = std::min(pointer.find('/', at + 1), pointer.size());
    std::string step;
    for (size_t i = at + 1; i < next; ++i) {
      if (pointer[i] == '~' && i + 1 < next) {
        // Undoes JSON pointer escaping: "~1" is a slash and "~0" a tilde, so the step "a~1b" is
        // the key "a/b".
        step += pointer[++i] == '1' ? '/' : '~';
      } else {
        step += pointer[i];
      }
    }
    steps.push_back(std::move(step));
    at = next;
  }
  // The last value of a repeated key has replaced the first, so the steps may lead nowhere.
  const auto& root = doc_->root();
  // Looks before it reads, since at() throws for a path that does not exist.
  auto found = [&root](const std::string& at) -> const nlohmann::json* {
    nlohmann::json::json_pointer p(at);
    return root.contains(p) ? &root.at(p) : nullptr;
  };
  size_t object = static_cast<size_t>(-1);
  std::string component, field = steps.back();
  // Three steps are the least that name a key inside an object, as in "/objects/3/name"; shorter
  // pointers are reported without an object.
  const std::string objectAt =
      steps.size() >= 3 && steps[0] == "objects" ? JsonDocument::Child("/objects", steps[1]) : "";
  if (!objectAt.empty() && found(objectAt)) {
    object = std::stoul(steps[1]);
    field = steps[2];
    // The fifth step is the component's field, as in "/objects/3/components/0/speed". With fewer
    // steps the field stays "components".
    if (steps.size() >= 5 && steps[2] == "components") {
      const nlohmann::json* type = found(JsonDocument::Child(
          JsonDocument::Child(JsonDocument::Child(objectAt, "components"), steps[3]), "type"));
      if (type && type->is_string()) component = type->get<std::string>();
      field = steps[4];
    }
  }
  return Fail(pointer, object, component, field, "duplicate key \"" + steps.back() + "\"");
}

// Covers the entry's own keys only; the items of "components" are examined when they are created
// and linked. A parent id is checked here just for its type, because the object it names may come
// later in the file.
bool SceneBuilder::CheckObject(size_t i) {
  const auto& o = doc_->root()["objects"][i];
  std::string at = ObjectPointer(i);
  if (!o.is_object()) return Fail(at, i, "", "", "wrong type (expected an object)");
  for (auto& [key, value] : o.items()) {
    if (!kObjectKeys.count(key))
      return Fail(JsonDocument::Child(at, key), i, "", key, "unknown field");
  }
  if (!o.contains("id") || !o["id"].is_number_integer()) {
    return Fail(JsonDocument::Child(at, "id"), i, "", "id", "wrong type (expected an integer id)");
  }
  long long id = 0;
  try {
    // is_number_integer also holds for unsigned values above LLONG_MAX, so the range is tested
    // separately before the id is used as a long long.
    id = codec::Integer(o["id"], LLONG_MIN, LLONG_MAX, "wrong type (expected an integer id)");
  } catch (const FieldError& e) {
    return Fail(JsonDocument::Child(at, "id"), i, "", "id", e.what());
  }
  // insert reports false when an earlier entry has the id, so the error points at the later of the
  // two.
  if (!ids_.insert(id).second) {
    return Fail(JsonDocument::Child(at, "id"), i, "", "id", "duplicate id");
  }
  // A missing key passes, which makes these keys optional. On a mismatch it has already called
  // Fail, so the caller just returns false, and the || chain below stops at the first problem.
  auto expect = [&](const char* key, auto test, const char* what) {
    if (o.contains(key) && !test(o[key])) {
      Fail(JsonDocument::Child(at, key), i, "", key,
           std::string("wrong type (expected ") + what + ")");
      return false;
    }
    return true;
  };
  // The array and size tests must precede the indexing, which has no bounds check of its own on a
  // const value.
  auto vec3 = [](const nlohmann::json& v) {
    return v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() &&
           v[2].is_number();
  };
  if (!expect(
          "name", [](auto& v) { return v.is_string(); }, "a string") ||
      !expect(
          "tag", [](auto& v) { return v.is_string(); }, "a string") ||
      !expect(
          "active", [](auto& v) { return v.is_boolean(); }, "true or false") ||
      !expect(
          "parent", [](auto& v) { return v.is_null() || v.is_number_integer(); },
          "an object id or null") ||
      !expect("position", vec3, "[x, y, z]") || !expect("rotation", vec3, "[x, y, z] in degrees") ||
      !expect("scale", vec3, "[x, y, z]") ||
      !expect(
          "components", [](auto& v) { return v.is_array(); }, "an array")) {
    return false;
  }
  if (o.contains("layer")) {
    try {
      codec::Integer(o["layer"], 0, GameObject::kLayerCount - 1,
                     "wrong type (expected a layer number 0..31)");
    } catch (const FieldError& e) {
      return Fail(JsonDocument::Child(at, "layer"), i, "", "layer", e.what());
    }
  }
  // The shape is known to be right by now; this trial conversion brings out any FieldError over
  // the numbers themselves. The result is dropped, and LinkObject repeats the call without a try
  // block.
  for (const char* key : {"position", "rotation", "scale"}) {
    if (!o.contains(key)) continue;
    try {
      codec::Floats<3>(o[key]);
    } catch (const FieldError& e) {
      return Fail(JsonDocument::Child(at, key), i, "", key, e.what());
    }
  }
  return true;
}

// Makes the object and attaches its components, but reads none of their fields: those may refer to
// objects that do not exist yet.
bool SceneBuilder::CreateObject(size_t i) {
  const auto& o = doc_->root()["objects"][i];
  std::string at = ObjectPointer(i);
  GameObject& go = world_.CreateStaged(o.value("name", std::string("GameObject")), scene_);
  // Stored before anything can be refused, so that Fail removes this object too. One push per
  // entry keeps objects_[i] matched to entry i, which LinkObject relies on.
  objects_.push_back(&go);
  context_.AddObject(o["id"].get<long long>(), go);
  go.SetTag(o.value("tag", std::string("Untagged")));
  go.SetLayer(o.value("layer", 0));  // checked in CheckObject
  go.activeSelf_ = o.value("active", true);
  if (!o.contains("components")) return true;
  const auto& comps = o["components"];
  for (size_t c = 0; c < comps.size(); ++c) {
    std::string cat = JsonDocument::Child(JsonDocument::Child(at, "components"), c);
    const auto& comp = comps[c];
    if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) {
      return Fail(cat, i, "", "type", "wrong type (expected a component with a \"type\" name)");
    }
    std::string typeName = comp["type"].get<std::string>();
    const TypeInfo* type = world_.registry().Find(typeName);
    if (!type)
      return Fail(JsonDocument::Child(cat, "type"), i, typeName, "", "unknown component type");
    if (!type->create) {
      return Fail(JsonDocument::Child(cat, "type"), i, typeName, "",
                  "this type cannot be placed in a scene");
    }
    if (type->cppType == typeid(Transform)) {
      return Fail(
          JsonDocument::Child(cat, "type"), i, typeName, "",
          "every object has a Transform already; set position, rotation and scale on the object");
    }
    // Attached in file order, which LinkObject uses to find each component again by its index.
    go.Attach(type->create(), type);
  }
  return true;
}

// Runs once every object exists, so parents and field references may point forward or back in the
// file.
bool SceneBuilder::LinkObject(size_t i) {
  const auto& o = doc_->root()["objects"][i];
  std::string at = ObjectPointer(i);
  GameObject& go = *objects_[i];
  if (o.contains("parent") && !o["parent"].is_null()) {
    GameObject* parent = nullptr;
    try {
      parent = context_.ObjectById(o["parent"]);
    } catch (const FieldError& e) {
      return Fail(JsonDocument::Child(at, "parent"), i, "", "parent", e.what());
    }
    // ObjectById returns null only for a null id, ruled out above, so parent can be dereferenced.
    // A refusal is reported as a cycle: if 1 names 2 as its parent and 2 names 1, the second link
    // is the one to fail.
    if (!go.transform().SetParent(&parent->transform(), false)) {
      return Fail(JsonDocument::Child(at, "parent"), i, "", "parent", "parent cycle");
    }
  }
  auto vec3 = [&](const char* key, Vector3 fallback) {
    if (!o.contains(key)) return fallback;
    auto f = codec::Floats<3>(o[key]);  // checked in CheckObject
    return Vector3(f[0], f[1], f[2]);
  };
  // Set after the parent, as these values are local to it. Missing keys give position and rotation
  // 0 and scale 1.
  go.transform().SetLocalPosition(vec3("position", Vector3(0)));
  go.transform().SetLocalEulerAngles(vec3("rotation", Vector3(0)));
  go.transform().SetLocalScale(vec3("scale", Vector3(1)));

  if (!o.contains("components")) return true;
  const auto& comps = o["components"];
  for (size_t c = 0; c < comps.size(); ++c) {
    std::string cat = JsonDocument::Child(JsonDocument::Child(at, "components"), c);
    Component& component = *go.components()[c + 1];  // index 0 is the Transform
    const TypeInfo& type = *component.type();
    // Plain fields first, then properties in the class's order: a setter that checks against
    // other values (a slider's value against its limits) sees them set, whatever the file's
    // key order.
    struct Assignment {
      const FieldInfo* field;
      const nlohmann::json* value;
      std::string pointer;
    };
    std::vector<Assignment> assignments;
    for (auto& [key, value] : comps[c].items()) {
      if (key == "type") continue;
      std::string fat = JsonDocument::Child(cat, key);
      // Written straight to the member rather than through a FieldInfo, so it takes no part in the
      // ordering below.
      if (key == "enabled") {
        auto* b = dynamic_cast<Behaviour*>(&component);
        if (!b)
          return Fail(fat, i, type.name, key, "unknown field (only behaviours have \"enabled\")");
        if (!value.is_boolean())
          return Fail(fat, i, type.name, key, "wrong type (expected true or false)");
        b->enabled_ = value.get<bool>();
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (!field) return Fail(fat, i, type.name, key, "unknown field");
      if (field->readOnly()) {
        return Fail(fat, i, type.name, key, "read-only (a query of the class; it cannot be set)");
      }
      // Holds a pointer into the document, which stays alive until the build is done.
      assignments.push_back({field, &value, std::move(fat)});
    }
    std::stable_sort(assignments.begin(), assignments.end(),
                     [](const Assignment& a, const Assignment& b) {
                       // Two plain fields compare equal, and the stable sort keeps them as they
                       // came. Properties are ordered by FieldInfo address, so plain a and b with
                       // properties q then p in the class are applied as a, b, q, p.
                       if (a.field->property != b.field->property) return !a.field->property;
                       return a.field->property && a.field < b.field;
                     });
    // Reached only when every key of the component is known and writable, so a bad key is reported
    // before any field is read.
    for (const Assignment& a : assignments) {
      try {
        a.field->read(component, *a.value, context_);
      } catch (const FieldError& e) {
        return Fail(a.pointer, i, type.name, a.field->name, e.what());
      }
    }
  }
  return true;
}

// Returns true when the budget runs out as well as when the build is complete; done() tells them
// apart. Moving on from a finished list costs a unit too: 100 objects take 1 for the outline, 2 +
// 1 to check, 100 + 1 to create and 100 + 1 to link, 206 in all.
bool SceneBuilder::Step(int budget) {
  // Must come before doc_ is touched, since ReleaseDocument may have dropped it.
  if (phase_ == Phase::Done) return true;
  // The root stands in when there is no "objects" key, only to give the reference something to
  // bind to; CheckOutline fails such a document before the list is used.
  const auto& list = doc_->root().is_object() && doc_->root().contains("objects")
                         ? doc_->root()["objects"]
                         : doc_->root();
  while (budget-- > 0) {
    switch (phase_) {
      case Phase::Outline:
        if (!CheckOutline()) return false;
        phase_ = Phase::Check;
        cursor_ = 0;
        break;
      case Phase::Check:
        if (cursor_ == list.size()) {
          phase_ = Phase::Create;
          cursor_ = 0;
          break;
        }
        // One unit covers up to 64 entries: a list of 100 is checked as 0 to 63, then 64 to 99.
        for (size_t end = std::min(cursor_ + kChecksPerStep, list.size()); cursor_ < end;) {
          if (!CheckObject(cursor_)) return false;
          ++cursor_;
        }
        break;
      case Phase::Create:
        if (cursor_ == list.size()) {
          phase_ = Phase::Link;
          cursor_ = 0;
          break;
        }
        if (!CreateObject(cursor_)) return false;
        ++cursor_;
        break;
      case Phase::Link:
        if (cursor_ == list.size()) {
          phase_ = Phase::Done;
          return true;
        }
        if (!LinkObject(cursor_)) return false;
        ++cursor_;
        break;
      case Phase::Done:
        return true;
      case Phase::Failed:
        return false;
    }
  }
  // With a budget of zero the loop never runs, so an earlier failure is reported here.
  return phase_ != Phase::Failed;
}

}  // namespace rb
