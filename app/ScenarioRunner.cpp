#include "app/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include "app/AdsScenarioCommands.h"
#include "app/Application.h"

namespace rb {
namespace {

bool ParseInt(const std::string& s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

std::string Join(const ScenarioRunner::Words& w, size_t from) {
  std::string s;
  for (size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
  return s;
}

void PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string DumpTree(const GameObject& go, int depth) {
  std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + go.name();
  if (!go.activeSelf()) line += " (inactive)";
  std::string types;
  for (auto& c : go.components()) {
    if (c->type() && c->type()->name != "Transform")
      types += (types.empty() ? "" : ", ") + c->type()->name;
  }
  if (!types.empty()) line += " [" + types + "]";
  std::string out = line + "\n";
  for (Transform* child : go.transform().children())
    out += DumpTree(child->gameObject(), depth + 1);
  return out;
}

/// Has the log count, from the start of the run, every text that the file's `expect log`,
/// `expect nolog` and `expect logcount` lines look for: the captured log holds only recent lines.
void TrackExpectedLogText(const std::filesystem::path& file, CaptureLogSink& log) {
  std::ifstream in(file);
  std::string line, error;
  ScenarioRunner::Words w;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ScenarioRunner::Split(line, w, error) || w.size() < 3 || w[0] != "expect") continue;
    if (w[1] == "log" || w[1] == "nolog" || w[1] == "logcount") log.Track(w.back());
  }
}

}  // namespace

ScenarioRunner::ScenarioRunner(Application& app) : app_(app) {
  AddBuiltins();
  AddAdsScenarioCommands(*this, app.ads());
}

void ScenarioRunner::AddCommand(const std::string& name, Command command) {
  commands_[name] = std::move(command);
}

void ScenarioRunner::AddExpectation(const std::string& name, Command check) {
  expectations_[name] = std::move(check);
}

bool ScenarioRunner::Split(const std::string& line, Words& words, std::string& error) {
  words.clear();
  std::string current;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        current += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == '"') {
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(current));
      current.clear();
      inWord = false;
    } else {
      current += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "unterminated quote";
    return false;
  }
  if (inWord) words.push_back(std::move(current));
  return true;
}

std::string ScenarioRunner::RunFrames(int count) {
  Engine& engine = app_.engine();
  for (int i = 0; i < count; ++i) {
    if (engine.quitRequested()) break;
    app_.StepFrame();
  }
  if (!engine.failure().empty()) return "the game failed: " + engine.failure();
  return "";
}

void ScenarioRunner::AddBuiltins() {
  Engine& engine = app_.engine();
  auto find = [&engine](const std::string& path, GameObject*& out) -> std::string {
    out = engine.world().FindByPath(path);
    return out ? "" : "no object at path '" + path + "'";
  };
  auto findComponent = [&engine, find](const std::string& path, const std::string& type,
                                       Component*& out) -> std::string {
    GameObject* go = nullptr;
    if (auto e = find(path, go); !e.empty()) return e;
    const TypeInfo* info = engine.registry().Find(type);
    if (!info) return "unknown component type '" + type + "'";
    for (auto& c : go->components()) {
      if (c->type() == info) {
        out = c.get();
        return "";
      }
    }
    return "'" + path + "' has no " + type;
  };

  AddCommand("frames", [this](const Words& w) -> std::string {
    int n = 0;
    if (w.size() != 2 || !ParseInt(w[1], n) || n < 0) return "usage: frames N";
    return RunFrames(n);
  });
  AddCommand("wait", [this](const Words& w) -> std::string {
    double s = 0;
    if (w.size() != 2 || !ParseDouble(w[1], s) || s < 0) return "usage: wait SECONDS";
    return RunFrames(static_cast<int>(std::ceil(s / Application::kHeadlessFrameTime - 1e-6)));
  });
  AddCommand("load", [this, &engine](const Words& w) -> std::string {
    if (w.size() != 2) return "usage: load SCENE (a build index, a name or a .json file)";
    int index = 0;
    bool ok =
        ParseInt(w[1], index) ? engine.scenes().LoadScene(index) : engine.scenes().LoadScene(w[1]);
    if (!ok) return "the scene could not be loaded: " + engine.failure();
    return RunFrames(1);  // the switch happens at the end of a frame
  });
  AddCommand("click", [find](const Words& w) -> std::string {
    if (w.size() != 2) return "usage: click PATH";
    GameObject* go = nullptr;
    if (auto e = find(w[1], go); !e.empty()) return e;
    auto* button = go->GetComponent<Button>();
    if (!button) return "'" + w[1] + "' has no Button";
    if (!go->activeInHierarchy()) return "button '" + w[1] + "' is not active";
    if (!button->interactable) return "button '" + w[1] + "' is not interactable";
    if (!button->Press()) return "button '" + w[1] + "' could not be pressed";
    return "";
  });
  AddCommand("call", [findComponent](const Words& w) -> std::string {
    if (w.size() < 3) return "usage: call PATH TYPE.METHOD [ARG]";
    size_t dot = w[2].find('.');
    if (dot == std::string::npos) return "usage: call PATH TYPE.METHOD [ARG]";
    Component* c = nullptr;
    if (auto e = findComponent(w[1], w[2].substr(0, dot), c); !e.empty()) return e;
    std::string method = w[2].substr(dot + 1);
    const ActionInfo* action = c->type()->FindAction(method);
    if (!action) return c->type()->name + " has no action '" + method + "'";
    std::string arg = Join(w, 3);
    ActionArg value;
    switch (action->argKind) {
      case ArgKind::None:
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
  });
  AddCommand("key", [&engine](const Words& w) -> std::string {
    if (w.size() != 3) return "usage: key down|up|tap KEY";
    if (w[1] == "down" || w[1] == "tap") engine.input().QueueKey(w[2], true);
    if (w[1] == "up" || w[1] == "tap") engine.input().QueueKey(w[2], false);
    if (w[1] != "down" && w[1] != "up" && w[1] != "tap") return "usage: key down|up|tap KEY";
    return "";
  });
  AddCommand("axis", [&engine](const Words& w) -> std::string {
    double v = 0;
    if (w.size() < 3 || !ParseDouble(w.back(), v)) return "usage: axis NAME VALUE";
    std::string name;
    for (size_t i = 1; i + 1 < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
    engine.input().SetAxis(name, static_cast<float>(v));
    return "";
  });
  AddCommand("button", [&engine](const Words& w) -> std::string {
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) return "usage: button down|up NAME";
    engine.input().QueueButton(w[2], w[1] == "down");
    return "";
  });
  AddCommand("pointer", [&engine](const Words& w) -> std::string {
    double x = 0, y = 0;
    if (w.size() != 4 || !ParseDouble(w[2], x) || !ParseDouble(w[3], y) ||
        (w[1] != "down" && w[1] != "up" && w[1] != "move")) {
      return "usage: pointer down|up|move X Y";
    }
    engine.input().SetPointer({static_cast<float>(x), static_cast<float>(y)});
    if (w[1] != "move") engine.input().QueuePointerButton(0, w[1] == "down");
    return "";
  });
  AddCommand("clock", [&engine](const Words& w) -> std::string {
    if (w.size() == 3 && w[1] == "set") {
      auto t = DateTime::Parse(w[2]);
      if (!t) return "clock set needs \"yyyy/MM/dd HH:mm:ss\", not '" + w[2] + "'";
      engine.clock().Set(*t);
      return "";
    }
    if (w.size() == 3 && w[1] == "advance" && w[2].size() >= 2) {
      double amount = 0;
      char unit = w[2].back();
      double scale = unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
      if (scale == 0 || !ParseDouble(w[2].substr(0, w[2].size() - 1), amount)) {
        return "clock advance needs a time such as 30h, 90m or 10s";
      }
      engine.clock().Advance(amount * scale);
      return "";
    }
    return "usage: clock advance 30h|90m|10s, or clock set \"yyyy/MM/dd HH:mm:ss\"";
  });
  AddCommand("set", [this](const Words& w) -> std::string {
    if (w.size() != 4 || w[1] != "pref") return "usage: set pref KEY VALUE";
    int n = 0;
    if (ParseInt(w[3], n)) {
      app_.store().SetInt(w[2], n);
    } else {
      app_.store().SetString(w[2], w[3]);
    }
    return "";
  });
  AddCommand("save", [this](const Words& w) -> std::string {
    if (w.size() != 1) return "usage: save";
    app_.store().Save();
    return "";
  });
  AddCommand("screenshot", [this](const Words& w) -> std::string {
    if (w.size() != 2) return "usage: screenshot FILE.png";
    std::string error;
    if (!app_.WriteScreenshot(w[1], error)) return "screenshot: " + error;
    return "";
  });
  AddCommand("echo", [](const Words& w) -> std::string {
    PrintLine(Join(w, 1));
    return "";
  });
  AddCommand("quit", [this](const Words&) -> std::string {
    quit_ = true;
    return "";
  });
  AddCommand("dump", [this, &engine, find](const Words& w) -> std::string {
    if (w.size() == 2 && w[1] == "prefs") {
      for (const auto& e : app_.store().Entries()) {
        PrintLine(e.key + "\t" +
                  (e.isInt ? "int\t" + std::to_string(e.intValue) : "string\t" + e.stringValue));
      }
      return "";
    }
    if ((w.size() == 2 || w.size() == 3) && w[1] == "tree") {
      std::string out;
      if (w.size() == 3) {
        GameObject* go = nullptr;
        if (auto e = find(w[2], go); !e.empty()) return e;
        out = DumpTree(*go, 0);
      } else {
        for (GameObject* root : engine.world().Roots()) out += DumpTree(*root, 0);
      }
      std::fwrite(out.data(), 1, out.size(), stdout);
      std::fflush(stdout);
      return "";
    }
    return "usage: dump prefs | dump tree [PATH]";
  });
  AddCommand("expect", [this, &engine, find, findComponent](const Words& w) -> std::string {
    if (w.size() < 2) return "usage: expect log|nolog|pref|active|inactive|text|field|scene ...";
    const std::string& what = w[1];
    if (auto added = expectations_.find(what); added != expectations_.end())
      return added->second(w);
    if ((what == "log" || what == "nolog") && w.size() == 3) {
      bool seen = app_.log().Contains(w[2]);
      if (what == "log" && !seen) return "no log line contains \"" + w[2] + "\"";
      if (what == "nolog" && seen) return "a log line contains \"" + w[2] + "\"";
      return "";
    }
    if (what == "logcount" && w.size() == 4) {
      int n = 0;
      if (!ParseInt(w[2], n)) return "usage: expect logcount N \"TEXT\"";
      int actual = app_.log().Count(w[3]);
      if (actual != n)
        return fmt::format("{} log lines contain \"{}\", expected {}", actual, w[3], n);
      return "";
    }
    if (what == "pref" && w.size() == 4) {
      PrefsStore& store = app_.store();
      std::string actual;
      if (!store.HasKey(w[2])) {
        actual = "missing";
      } else {
        for (const auto& e : store.Entries()) {
          if (e.key == w[2]) actual = e.isInt ? std::to_string(e.intValue) : e.stringValue;
        }
      }
      if (actual != w[3]) return "pref " + w[2] + " is " + actual + ", expected " + w[3];
      return "";
    }
    if ((what == "active" || what == "inactive") && w.size() == 3) {
      GameObject* go = nullptr;
      if (auto e = find(w[2], go); !e.empty()) return e;
      bool active = go->activeInHierarchy();
      if (active != (what == "active"))
        return "'" + w[2] + "' is " + (active ? "active" : "inactive");
      return "";
    }
    if (what == "text" && w.size() == 4) {
      GameObject* go = nullptr;
      if (auto e = find(w[2], go); !e.empty()) return e;
      std::string actual;
      if (auto* t = go->GetComponent<Text>()) {
        actual = t->text();
      } else if (auto* f = go->GetComponent<InputField>()) {
        actual = f->text();
      } else {
        return "'" + w[2] + "' has no Text";
      }
      if (actual != w[3])
        return "text of '" + w[2] + "' is \"" + actual + "\", expected \"" + w[3] + "\"";
      return "";
    }
    if (what == "field" && w.size() >= 5) {
      size_t dot = w[3].find('.');
      if (dot == std::string::npos) return "usage: expect field PATH TYPE.FIELD VALUE";
      Component* c = nullptr;
      if (auto e = findComponent(w[2], w[3].substr(0, dot), c); !e.empty()) return e;
      const FieldInfo* field = c->type()->FindField(w[3].substr(dot + 1));
      if (!field) return c->type()->name + " has no field '" + w[3].substr(dot + 1) + "'";
      std::string actual = field->text(*c);
      std::string expected = Join(w, 4);
      double a = 0, b = 0;
      bool numeric = ParseDouble(actual, a) && ParseDouble(expected, b);
      if (numeric ? std::abs(a - b) > 1e-4 * std::max(1.0, std::abs(b)) : actual != expected) {
        return w[3] + " of '" + w[2] + "' is " + actual + ", expected " + expected;
      }
      return "";
    }
    if (what == "scene" && w.size() == 3) {
      int n = 0;
      if (!ParseInt(w[2], n)) return "usage: expect scene N";
      int actual = engine.scenes().activeSceneIndex();
      if (actual != n)
        return fmt::format("active scene is {} ('{}'), expected {}", actual,
                           engine.scenes().activeSceneName(), n);
      return "";
    }
    return "unknown expectation: " + Join(w, 1);
  });
}

int ScenarioRunner::Run(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "scenario: cannot read %s\n", file.string().c_str());
    return 2;
  }
  TrackExpectedLogText(file, app_.log());
  std::string line;
  int number = 0;
  while (!quit_ && std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    Words words;
    std::string error;
    if (Split(line, words, error)) {
      auto it = commands_.find(words[0]);
      error = it == commands_.end() ? "unknown command '" + words[0] + "'" : it->second(words);
    }
    if (!error.empty()) {
      std::fprintf(stderr, "%s:%d: %s\n  -> %s\n", file.string().c_str(), number, line.c_str(),
                   error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace rb
