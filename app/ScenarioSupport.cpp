/*
 * Gives the scenario commands their shared parsing, lookup and comparison. The lookups build on
 * each other: a field is found through its component, and a component through its object's path;
 * each returns an error text, empty on success, and sets its result through a reference.
 * Comparison cuts both texts into numbers and single characters and checks them pair by pair, so
 * that only the numbers get a tolerance.
 */
#include "app/ScenarioSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "app/Application.h"

namespace rb::scenario {
namespace {

// A value's text as numbers and the other characters between them.
using Token = std::variant<double, char>;

std::vector<Token> Tokens(const std::string& text) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    auto digitAt = [&](size_t k) { return k < text.size() && std::isdigit(text[k]); };
    // A digit has to follow the sign or point (5, -5, .5, -.5) before stod is tried; stod alone
    // would also read the start of a word like "info" as infinity.
    bool number =
        std::isdigit(c) || ((c == '-' || c == '+' || c == '.') && digitAt(i + 1)) ||
        ((c == '-' || c == '+') && i + 2 < text.size() && text[i + 1] == '.' && digitAt(i + 2));
    if (number) {
      size_t used = 0;
      try {
        // stod takes the longest number it can, and `used` says how far to move on. When the
        // number is out of range it throws, and the character is then added below as plain text.
        out.emplace_back(std::stod(text.substr(i), &used));
        i += used;
        continue;
      } catch (...) {
      }
    }
    if (c == ' ') {
      // Spaces around brackets and commas do not matter: "(1, 2)" is "[1,2]".
      size_t next = text.find_first_not_of(' ', i);
      // The end of the text counts as a closing bracket, so trailing spaces are dropped.
      char after = next == std::string::npos ? ')' : text[next];
      const char* before = out.empty() ? nullptr : std::get_if<char>(&out.back());
      // `before` is null at the start and after a number, so spaces there are dropped as well.
      // Elsewhere a run of spaces becomes a single one: "a   b" and "a b" give the same tokens.
      bool loose = !before || *before == ',' || *before == '(' || after == ',' || after == ')' ||
                   after == ']';
      if (!loose) out.emplace_back(' ');
      i = next == std::string::npos ? text.size() : next;
      continue;
    }
    out.emplace_back(c == '[' ? '(' : c == ']' ? ')' : c);
    ++i;
  }
  return out;
}

}  // namespace

// The whole text has to be used, so 12a, an empty text, a leading '+' and values outside int all
// fail. `out` may already be changed on failure, as 12a leaves 12 in it.
bool ParseInt(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool IsIntegerText(const std::string& s) {
  const size_t sign = !s.empty() && s[0] == '-' ? 1 : 0;
  // The size test refuses an empty text and a lone '-', which all_of would accept because it has
  // no characters to check.
  return s.size() > sign && std::all_of(s.begin() + sign, s.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c));
         });
}

// stod throws when there is no number or it is out of range, and both count as failure; 1.5x fails
// because only three of its four characters are used.
bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

std::string Join(const Words& w, size_t from) {
  std::string s;
  for (size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
  return s;
}

void PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string RunFrames(Application& app, int count) {
  for (int i = 0; i < count; ++i) {
    // Tested before each step, so no frame runs once a quit was requested. The failure text is
    // read after the loop however it ended.
    if (app.engine().quitRequested()) break;
    app.StepFrame();
  }
  if (!app.engine().failure().empty()) return "the game failed: " + app.engine().failure();
  return "";
}

std::string FindObject(Engine& engine, const std::string& path, GameObject*& out) {
  out = engine.world().FindByPath(path);
  return out ? "" : "no object at path '" + path + "'";
}

std::string FindComponent(Engine& engine, const std::string& path, const std::string& type,
                          Component*& out) {
  GameObject* go = nullptr;
  if (auto e = FindObject(engine, path, go); !e.empty()) return e;
  const TypeInfo* info = engine.registry().Find(type);
  if (!info) return "unknown component type '" + type + "'";
  if (info->cppType == typeid(Transform)) {
    out = &go->transform();  // every object has one, registered or not
    return "";
  }
  // The first match in the object's component order is taken when several fit.
  for (auto& c : go->components()) {
    if (c->type() && c->type()->Is(*info)) {
      out = c.get();
      return "";
    }
  }
  return "'" + path + "' has no " + type;
}

std::string FindField(Engine& engine, const std::string& path, const std::string& typeAndField,
                      Component*& component, const FieldInfo*& field) {
  size_t dot = typeAndField.find('.');
  if (dot == std::string::npos) return "expected TYPE.FIELD, not '" + typeAndField + "'";
  const std::string type = typeAndField.substr(0, dot), name = typeAndField.substr(dot + 1);
  if (auto e = FindComponent(engine, path, type, component); !e.empty()) return e;
  // Find cannot return null here, because FindComponent has already found this type. The field is
  // looked up on the type as written, not on the component's own class.
  field = engine.registry().Find(type)->FindField(name);
  if (!field) return type + " has no field '" + name + "'";
  return "";
}

bool IsStaticName(Engine& engine, const std::string& name) {
  const size_t dot = name.find('.');
  return dot != std::string::npos && engine.registry().Find(name.substr(0, dot)) != nullptr;
}

std::string FindStatic(Engine& engine, const std::string& name, const StaticInfo*& out) {
  const size_t dot = name.find('.');
  const TypeInfo* type = engine.registry().Find(name.substr(0, dot));
  out = type ? type->FindStatic(name.substr(dot + 1)) : nullptr;
  if (out) return "";
  // Lists the statics the class does have, so that the error shows the valid names.
  std::string known;
  if (type) {
    for (const StaticInfo& s : type->statics) known += (known.empty() ? "" : ", ") + s.name;
  }
  return name.substr(0, dot) + " has no static '" + name.substr(dot + 1) + "'" +
         (known.empty() ? "" : " (it has " + known + ")");
}

bool SameValue(const std::string& actual, const std::string& expected,
               std::optional<double> tolerance) {
  std::vector<Token> a = Tokens(actual), b = Tokens(expected);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].index() != b[i].index()) return false;
    if (const double* x = std::get_if<double>(&a[i])) {
      double y = std::get<double>(b[i]);
      // By default the allowance grows with the expected number but never drops below 0.0001: 0.5
      // allows 0.0001 and 2000 allows 0.2. Whole numbers get it too, so 50004 passes for 50000.
      double allowed = tolerance ? *tolerance : 1e-4 * std::max(1.0, std::abs(y));
      // Written as a negated <= so that a NaN tolerance fails the comparison instead of passing
      // it.
      if (!(std::abs(*x - y) <= allowed)) return false;
    } else if (a[i] != b[i]) {
      return false;
    }
  }
  return true;
}

// True with `tolerance` empty means there was no such word. "~0.01" sets 0.01 and is removed from
// `w`; a lone "~" or a negative number gives false and leaves `w` unchanged.
bool SplitTolerance(Words& w, std::optional<double>& tolerance) {
  tolerance.reset();
  if (w.empty() || w.back().empty() || w.back()[0] != '~') return true;
  double t = 0;
  if (!ParseDouble(w.back().substr(1), t) || t < 0) return false;
  tolerance = t;
  w.pop_back();
  return true;
}

}  // namespace rb::scenario
