/*
 * Builds the scenario commands that change or print live scene objects and the ones that check
 * them. AddObjectCommands registers each as a lambda that takes the line's words and asks the
 * application for its engine when it runs. The shared lookup helpers turn a path and a TYPE.NAME
 * word into an object, component or field, which the command then reads or changes. Errors travel
 * as returned text: empty means success, and the first text that is not empty goes straight back
 * to the runner as the line's error.
 */
#include <cstdio>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/LoadContext.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include "app/Application.h"
#include "app/ScenarioCommands.h"
#include "app/ScenarioSupport.h"

namespace rb {

using namespace scenario;

namespace {

// Walks the tree parent first, one line per object and two spaces per level: an inactive object
// "Lamp" at depth 1 that holds a Text gives "  Lamp (inactive) [Text]".
std::string DumpTree(const GameObject& go, int depth) {
  std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + go.name();
  // This is the object's own flag, so a child that is off only through its parent gets no mark;
  // `expect inactive` asks activeInHierarchy() instead.
  if (!go.activeSelf()) line += " (inactive)";
  std::string types;
  for (auto& c : go.components()) {
    // A component without type information has no name to print, and Transform would only repeat
    // on every line, since every object has one.
    if (c->type() && c->type()->name != "Transform")
      types += (types.empty() ? "" : ", ") + c->type()->name;
  }
  if (!types.empty()) line += " [" + types + "]";
  std::string out = line + "\n";
  for (Transform* child : go.transform().children())
    out += DumpTree(child->gameObject(), depth + 1);
  return out;
}

// The longest pattern `expect textmatch` compiles: the compiler recurses into each group.
constexpr size_t kMaxPattern = 1000;

// What the Text (or InputField) at `path` shows.
std::string ShownText(Engine& engine, const std::string& path, std::string& out) {
  GameObject* go = nullptr;
  if (auto e = FindObject(engine, path, go); !e.empty()) return e;
  // A Text wins when the object has both; `out` is written only on success.
  if (auto* t = go->GetComponent<Text>()) {
    out = t->text();
  } else if (auto* f = go->GetComponent<InputField>()) {
    out = f->text();
  } else {
    return "'" + path + "' has no Text";
  }
  return "";
}

// Splits TYPE.METHOD at its first dot, finds the component by the left part and the action by the
// right part, then converts the remaining words to the kind of argument the action declares. The
// action runs only after the conversion succeeds: for an Int action, the argument `3x` stops at
// ParseInt and nothing is called.
std::string Call(Engine& engine, const Words& w) {
  if (w.size() < 3) return "usage: call PATH TYPE.METHOD [ARG]";
  size_t dot = w[2].find('.');
  if (dot == std::string::npos) return "usage: call PATH TYPE.METHOD [ARG]";
  Component* c = nullptr;
  if (auto e = FindComponent(engine, w[1], w[2].substr(0, dot), c); !e.empty()) return e;
  std::string method = w[2].substr(dot + 1);
  // Looked up on the component's own class, which may be one derived from the TYPE that was
  // written.
  const ActionInfo* action = c->type()->FindAction(method);
  if (!action) return c->type()->name + " has no action '" + method + "'";
  // Without argument words this is empty: the number and bool cases refuse that, while the String
  // case passes it on as an empty string.
  std::string arg = Join(w, 3);
  ActionArg value;
  switch (action->argKind) {
    case ArgKind::None:
      // Counts the words instead of testing `arg`, so even an empty quoted word is refused.
      if (w.size() > 3) return method + " takes no argument";
      break;
    case ArgKind::Int: {
      int n = 0;
      if (!ParseInt(arg, n)) return method + " needs an integer argument";
      value = n;
      break;
    }
    case ArgKind::Float: {
      double d = 0;
      if (!ParseDouble(arg, d)) return method + " needs a number argument";
      value = static_cast<float>(d);
      break;
    }
    case ArgKind::Bool:
      if (arg != "true" && arg != "false") return method + " needs true or false";
      value = arg == "true";
      break;
    case ArgKind::String:
      value = arg;
      break;
  }
  action->call(*c, value);
  return "";
}

// Sets a field or property as a scene file would: VALUE is scene JSON (words that are not JSON
// are a string), read by the field's codec, through the setter for a property.
std::string SetField(Engine& engine, const Words& w) {
  if (w.size() < 5) return "usage: set field PATH TYPE.FIELD VALUE";
  Component* c = nullptr;
  const FieldInfo* field = nullptr;
  if (auto e = FindField(engine, w[2], w[3], c, field); !e.empty()) return e;
  if (field->readOnly()) return w[3] + " is read-only (a query; read it with expect value)";
  std::string text = Join(w, 4);
  // The `false` turns parse exceptions off, so text that is not JSON comes back as a discarded
  // value and is kept as a plain string. Split has already removed the scenario's quotes: "12" on
  // the line is the number 12 here, and the string has to be written as "\"12\"".
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) value = text;
  // A value typed in a scenario names templates as a scene file in content/scenes would.
  LoadContext context(engine.registry(), engine.assets(),
                      engine.assets().contentDir() / "scenes" / "scenario");
  try {
    // The codec reports a value it cannot take by throwing FieldError, which becomes the line's
    // error text; other exceptions pass through.
    field->read(*c, value, context);
  } catch (const FieldError& e) {
    return w[3] + " of '" + w[2] + "': " + e.what();
  }
  return "";
}

std::string SetActive(Engine& engine, const Words& w) {
  if (w.size() != 4 || (w[3] != "true" && w[3] != "false"))
    return "usage: set active PATH true|false";
  GameObject* go = nullptr;
  if (auto e = FindObject(engine, w[2], go); !e.empty()) return e;
  // The check above leaves two spellings, so anything but "true" means "false" here.
  go->SetActive(w[3] == "true");
  return "";
}

// `actual` against the VALUE words from `from` on; `what` names the value in the message.
std::string Compare(const std::string& what, const std::string& actual, const Words& w, size_t from,
                    std::optional<double> tolerance) {
  // Joined so that a value written as several words, such as (1, 2, 3), is compared as a whole.
  const std::string expected = Join(w, from);
  if (SameValue(actual, expected, tolerance)) return "";
  return what + " is " + actual + ", expected " + expected +
         (tolerance ? fmt::format(" within {}", *tolerance) : "");
}

// `expect field` reads what scene files can set; `expect value` reads a class's queries, and
// with TYPE.NAME where the path would be (TYPE a registered class) a static variable of TYPE.
std::string ExpectValue(Engine& engine, Words w, bool query) {
  std::optional<double> tolerance;
  // Has to come before the word counts below, because it removes the tolerance word: `expect field
  // Lamp Light.range 5 ~0.1` has six words before this line and five after it. `w` is taken by
  // value so that the runner's words stay as they were.
  if (!SplitTolerance(w, tolerance)) return "a tolerance is ~ and a number, as in ~0.001";
  // The static form is one word shorter than the path form, so it is tried before the size check
  // below. A path that starts with a registered class name and a dot is therefore read as a
  // static.
  if (query && w.size() >= 4 && IsStaticName(engine, w[2])) {
    const StaticInfo* variable = nullptr;
    if (auto e = FindStatic(engine, w[2], variable); !e.empty()) return e;
    return Compare(w[2], variable->text(), w, 3, tolerance);
  }
  if (w.size() < 5) {
    return query ? "usage: expect value PATH TYPE.NAME VALUE [~TOLERANCE], or expect value "
                   "TYPE.STATIC VALUE [~TOLERANCE]"
                 : "usage: expect field PATH TYPE.FIELD VALUE [~TOLERANCE]";
  }
  Component* c = nullptr;
  const FieldInfo* field = nullptr;
  if (auto e = FindField(engine, w[2], w[3], c, field); !e.empty()) return e;
  // Each command refuses the other's kind of field, so the wrong one fails even when the value
  // would have matched.
  if (field->readOnly() != query) {
    return query ? w[3] + " is not a query; read it with expect field"
                 : w[3] + " is a read-only query; read it with expect value";
  }
  return Compare(w[3] + " of '" + w[2] + "'", field->text(*c), w, 4, tolerance);
}

}  // namespace

// The commands hold `app` by reference, so it must live as long as the runner can call them.
void AddObjectCommands(ScenarioRunner& runner, Application& app) {
  runner.AddCommand("call", [&app](const Words& w) { return Call(app.engine(), w); });
  runner.AddCommand("set field", [&app](const Words& w) { return SetField(app.engine(), w); });
  runner.AddCommand("set active", [&app](const Words& w) { return SetActive(app.engine(), w); });
  runner.AddCommand("dump tree", [&app](const Words& w) -> std::string {
    if (w.size() > 3) return "usage: dump tree [PATH]";
    std::string out;
    // The count includes both command words: three means a path was given, two means every root is
    // printed.
    if (w.size() == 3) {
      GameObject* go = nullptr;
      if (auto e = FindObject(app.engine(), w[2], go); !e.empty()) return e;
      out = DumpTree(*go, 0);
    } else {
      for (GameObject* root : app.engine().world().Roots()) out += DumpTree(*root, 0);
    }
    // Written by length and not as a format, so a '%' in an object's name prints as it is. The
    // flush puts the tree out before anything that later lines print.
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return "";
  });
  // One body serves both names. The lambda may keep `state` as a bare pointer because string
  // literals last as long as the program.
  for (const char* state : {"active", "inactive"}) {
    const bool wantActive = std::string(state) == "active";
    runner.AddCommand(std::string("expect ") + state,
                      [&app, wantActive, state](const Words& w) -> std::string {
                        if (w.size() != 3) return std::string("usage: expect ") + state + " PATH";
                        GameObject* go = nullptr;
                        if (auto e = FindObject(app.engine(), w[2], go); !e.empty()) return e;
                        bool active = go->activeInHierarchy();
                        if (active != wantActive)
                          return "'" + w[2] + "' is " + (active ? "active" : "inactive");
                        return "";
                      });
  }
  runner.AddCommand("expect missing", [&app](const Words& w) -> std::string {
    if (w.size() != 3) return "usage: expect missing PATH";
    // Asks the world directly, because FindObject reports absence as an error and absence is what
    // passes here.
    GameObject* go = app.engine().world().FindByPath(w[2]);
    if (go) return "an object is at path '" + w[2] + "'";
    return "";
  });
  runner.AddCommand("expect text", [&app](const Words& w) -> std::string {
    // The expected text must arrive as one word, so a text with spaces needs quotes. The
    // comparison below is exact, with no tolerance for numbers.
    if (w.size() != 4) return "usage: expect text PATH \"TEXT\"";
    std::string actual;
    if (auto e = ShownText(app.engine(), w[2], actual); !e.empty()) return e;
    if (actual != w[3])
      return "text of '" + w[2] + "' is \"" + actual + "\", expected \"" + w[3] + "\"";
    return "";
  });
  runner.AddCommand("expect textmatch", [&app](const Words& w) -> std::string {
    if (w.size() != 4) return "usage: expect textmatch PATH \"REGEX\"";
    // Tested before the pattern reaches the compiler: 1000 characters pass, 1001 do not.
    if (w[3].size() > kMaxPattern)
      return fmt::format("a pattern is at most {} characters long", kMaxPattern);
    std::regex pattern;
    try {
      // The library's polynomial matcher: the default one backtracks, which takes exponential
      // time on some patterns and recurses once per character of the text (a long text
      // overflows the stack). It refuses back-references.
      pattern = std::regex(w[3], std::regex::ECMAScript | std::regex_constants::__polynomial);
    } catch (const std::regex_error& e) {
      return "\"" + w[3] + "\" is not a regular expression: " + e.what();
    }
    std::string actual;
    // Comes after the compile, so a bad pattern is reported first even when the path is wrong too.
    if (auto e = ShownText(app.engine(), w[2], actual); !e.empty()) return e;
    // The whole text has to fit, not a part of it: `Level [0-9]+` accepts "Level 12" but not
    // "Level 12!".
    if (!std::regex_match(actual, pattern))
      return "text of '" + w[2] + "' is \"" + actual + "\", which does not match \"" + w[3] + "\"";
    return "";
  });
  for (const char* state : {"enabled", "disabled"}) {
    const bool wantEnabled = std::string(state) == "enabled";
    runner.AddCommand(
        std::string("expect ") + state, [&app, wantEnabled, state](const Words& w) -> std::string {
          if (w.size() != 4) return std::string("usage: expect ") + state + " PATH TYPE";
          Component* c = nullptr;
          if (auto e = FindComponent(app.engine(), w[2], w[3], c); !e.empty()) return e;
          // The static_cast below is valid only for a Behaviour, so other components have to be
          // turned away first.
          if (!c->Is<Behaviour>()) return w[3] + " has no enabled switch (it is not a Behaviour)";
          const bool enabled = static_cast<const Behaviour*>(c)->enabled();
          if (enabled != wantEnabled) {
            return "the " + w[3] + " of '" + w[2] + "' is " + (enabled ? "enabled" : "disabled");
          }
          return "";
        });
  }
  runner.AddCommand("expect field",
                    [&app](const Words& w) { return ExpectValue(app.engine(), w, false); });
  runner.AddCommand("expect value",
                    [&app](const Words& w) { return ExpectValue(app.engine(), w, true); });
}

}  // namespace rb
