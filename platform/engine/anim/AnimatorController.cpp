/*
 * Turns a controller's JSON into an AnimatorController, from a file or from text. Both entry
 * points end in FromDocument, which checks the top-level shape, decodes the clips and the
 * cross-fade time, and hands a document with layers to AnimatorControllerReader. The reader
 * resolves names to indices while it reads, so parameters come before the layers that refer to
 * them, and a layer's states before its transitions. Problems are thrown as exceptions carrying
 * the path of the field; FromDocument turns them into the error text and a null result, so a
 * half-read controller never reaches the caller.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>

#include "engine/core/TypeRegistry.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadContext.h"

namespace rb {

/// Reads a controller's state machine; every problem is a FieldError naming where it is.
class AnimatorControllerReader {
 public:
  // Only keeps a reference, so the controller must outlive the reader; its private members are
  // filled directly, which the friend declaration allows.
  explicit AnimatorControllerReader(AnimatorController& out) : out_(out) {}

  // Parameters have to be read first, because blend trees and conditions look them up in the
  // finished list. Unlike the nested objects, the root is not checked for unknown fields here.
  void Read(const nlohmann::json& root) {
    if (root.contains("rootBone")) out_.rootBone_ = String(root["rootBone"], "rootBone");
    if (root.contains("parameters")) {
      const nlohmann::json list = List(root["parameters"], "parameters");
      for (size_t i = 0; i < list.size(); ++i)
        ReadParameter(list[i], fmt::format("parameters[{}]", i));
    }
    // The const lookup needs the key to exist; FromDocument calls Read only after it has found
    // "layers".
    const nlohmann::json layers = List(root["layers"], "layers");
    if (layers.empty()) throw FieldError("\"layers\" must hold at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) ReadLayer(layers[i], fmt::format("layers[{}]", i));
    if (root.contains("events")) {
      const nlohmann::json list = List(root["events"], "events");
      for (size_t i = 0; i < list.size(); ++i) ReadEvent(list[i], fmt::format("events[{}]", i));
    }
  }

 private:
  // A copy: callers pass the temporaries of json::value.
  static nlohmann::json List(const nlohmann::json& v, const std::string& where) {
    // A null value also ends up here, so a required list that was left out, passed in as a null
    // default, gets the same message as one of the wrong type.
    if (!v.is_array()) throw FieldError(where + ": must be a list");
    return v;
  }
  static std::string String(const nlohmann::json& v, const std::string& where) {
    // Empty names are refused along with non-strings. Callers pass null for an absent required
    // field, so absence is reported here too and needs no check of its own.
    if (!v.is_string() || v.get<std::string>().empty()) {
      throw FieldError(where + ": must be a name");
    }
    return v.get<std::string>();
  }
  static float Number(const nlohmann::json& v, const std::string& where) {
    if (!v.is_number()) throw FieldError(where + ": must be a number");
    const double d = v.get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    // The bounds are exclusive: 1e9 itself is out of range.
    if (!(d > -1e9 && d < 1e9)) throw FieldError(where + ": out of range");
    return static_cast<float>(d);
  }
  // Run it before reading fields: it proves that the value is an object, which json::value needs,
  // and it reports a misspelt optional field that would otherwise silently fall back to its
  // default.
  static void OnlyKeys(const nlohmann::json& v, std::initializer_list<std::string_view> allowed,
                       const std::string& where) {
    if (!v.is_object()) throw FieldError(where + ": must be an object");
    for (auto& [key, value] : v.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
        throw FieldError(where + ": unknown field \"" + key + "\"");
      }
    }
  }

  void ReadParameter(const nlohmann::json& v, const std::string& where) {
    OnlyKeys(v, {"name", "type", "default"}, where);
    AnimatorParameter p;
    p.name = String(v.value("name", nlohmann::json()), where + ".name");
    const std::string type = String(v.value("type", nlohmann::json("float")), where + ".type");
    if (type == "float") {
      p.type = AnimatorParameterType::Float;
    } else if (type == "int") {
      p.type = AnimatorParameterType::Int;
    } else if (type == "bool") {
      p.type = AnimatorParameterType::Bool;
    } else if (type == "trigger") {
      p.type = AnimatorParameterType::Trigger;
    } else {
      throw FieldError(where + ".type: \"" + type + "\" is not float, int, bool or trigger");
    }
    if (v.contains("default")) {
      const nlohmann::json& d = v["default"];
      // Booleans and numbers are both accepted whatever the parameter's type, and stored as a
      // float: true becomes 1, false 0.
      p.defaultValue =
          d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : Number(d, where + ".default");
    }
    // Parameter() returns the first match, so a second parameter of the same name could never be
    // referred to.
    for (const AnimatorParameter& other : out_.parameters_) {
      if (other.name == p.name) throw FieldError(where + ": parameter \"" + p.name + "\" twice");
    }
    out_.parameters_.push_back(std::move(p));
  }

  // Resolves a name to its index in the parameter list. Only parameters already read are found,
  // and the index stays valid because the list only ever grows at its end.
  int Parameter(const nlohmann::json& v, const std::string& where) {
    const std::string name = String(v, where);
    for (size_t i = 0; i < out_.parameters_.size(); ++i) {
      if (out_.parameters_[i].name == name) return static_cast<int>(i);
    }
    throw FieldError(where + ": no parameter \"" + name + "\"");
  }

  // Gives each distinct clip name one index and adds names on first use: reading walk, run, walk
  // yields 0, 1, 0. Whether such a clip exists is not known here; AnimatorGraph finds out when it
  // binds the names to an object.
  int Clip(const nlohmann::json& v, const std::string& where) {
    const std::string name = String(v, where);
    auto& names = out_.clipNames_;
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
  }

  // States are read before the default state and the transitions, since both name states of this
  // same layer. The layer is stored only once all of it has been read.
  void ReadLayer(const nlohmann::json& v, const std::string& where) {
    OnlyKeys(v, {"name", "weight", "mask", "states", "transitions", "defaultState"}, where);
    AnimatorLayer layer;
    // A layer without a name takes its path in the document, such as "layers[1]".
    layer.name = v.contains("name") ? String(v["name"], where + ".name") : where;
    if (v.contains("weight")) {
      layer.weight = Number(v["weight"], where + ".weight");
      // The graph uses the weight as a mix factor between the layers below and this one, so it
      // must stay within 0 and 1; at 0 an override layer has no effect on the pose.
      if (layer.weight < 0 || layer.weight > 1) throw FieldError(where + ".weight: must be 0..1");
    }
    if (v.contains("mask")) {
      for (const auto& bone : List(v["mask"], where + ".mask")) {
        layer.mask.push_back(String(bone, where + ".mask"));
      }
    }
    if (!v.contains("states")) throw FieldError(where + ": missing \"states\"");
    const nlohmann::json states = List(v["states"], where + ".states");
    if (states.empty()) throw FieldError(where + ".states: must hold at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
      layer.states.push_back(ReadState(states[i], fmt::format("{}.states[{}]", where, i)));
      // Compares the new state with those before it. Transitions refer to states by name, so two
      // of the same name could not be told apart.
      for (size_t j = 0; j < i; ++j) {
        if (layer.states[j].name == layer.states[i].name) {
          throw FieldError(where + ": state \"" + layer.states[i].name + "\" twice");
        }
      }
    }
    if (v.contains("defaultState")) {
      layer.defaultState = State(layer, v["defaultState"], where + ".defaultState", false);
    }
    if (v.contains("transitions")) {
      const nlohmann::json list = List(v["transitions"], where + ".transitions");
      for (size_t i = 0; i < list.size(); ++i) {
        layer.transitions.push_back(
            ReadTransition(layer, list[i], fmt::format("{}.transitions[{}]", where, i)));
      }
    }
    out_.layers_.push_back(std::move(layer));
  }

  // Returns the state's index in the layer, or -1 for "Any" where that is allowed. Only a
  // transition's "from" allows it; as a target or default state, "Any" is looked up like an
  // ordinary name.
  static int State(const AnimatorLayer& layer, const nlohmann::json& v, const std::string& where,
                   bool anyAllowed) {
    const std::string name = String(v, where);
    if (anyAllowed && name == "Any") return -1;
    for (size_t i = 0; i < layer.states.size(); ++i) {
      if (layer.states[i].name == name) return static_cast<int>(i);
    }
    throw FieldError(where + ": no state \"" + name + "\" in the layer");
  }

  AnimatorState ReadState(const nlohmann::json& v, const std::string& where) {
    OnlyKeys(v, {"name", "clip", "blendTree", "speed", "loop"}, where);
    AnimatorState state;
    state.name = String(v.value("name", nlohmann::json()), where + ".name");
    if (v.contains("speed")) state.speed = Number(v["speed"], where + ".speed");
    if (v.contains("loop")) {
      if (!v["loop"].is_boolean()) throw FieldError(where + ".loop: must be true or false");
      state.loop = v["loop"].get<bool>();
    }
    // The two sides are equal when both fields are present or both are absent, so this one test
    // refuses both cases.
    if (v.contains("clip") == v.contains("blendTree")) {
      throw FieldError(where + ": needs either \"clip\" or \"blendTree\"");
    }
    if (v.contains("clip")) {
      // A plain clip is stored as a state with a single motion and keeps the default blend type,
      // so the graph can walk the motions of any state in the same way.
      state.motions.push_back({Clip(v["clip"], where + ".clip")});
      return state;
    }
    const nlohmann::json& tree = v["blendTree"];
    const std::string at = where + ".blendTree";
    OnlyKeys(tree, {"type", "parameter", "parameters", "children"}, at);
    // A tree without a type is read as 1D, which needs one parameter; 2D needs a list of exactly
    // two, the first for x and the second for y.
    const std::string type = String(tree.value("type", nlohmann::json("1D")), at + ".type");
    if (type == "1D") {
      state.blend = BlendType::Blend1D;
      state.parameterX = Parameter(tree.value("parameter", nlohmann::json()), at + ".parameter");
    } else if (type == "2D") {
      state.blend = BlendType::Blend2D;
      const nlohmann::json params =
          List(tree.value("parameters", nlohmann::json()), at + ".parameters");
      if (params.size() != 2) throw FieldError(at + ".parameters: must name two parameters");
      state.parameterX = Parameter(params[0], at + ".parameters");
      state.parameterY = Parameter(params[1], at + ".parameters");
    } else {
      throw FieldError(at + ".type: \"" + type + "\" is not 1D or 2D");
    }
    // An axis that is not used stays at -1 and is skipped, as the second one is in a 1D tree. The
    // others must be floats because the graph reads blend values with GetFloat.
    for (int p : {state.parameterX, state.parameterY}) {
      if (p >= 0 && out_.parameters_[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
        throw FieldError(at + ": a blend parameter must be a float");
      }
    }
    const nlohmann::json children =
        List(tree.value("children", nlohmann::json()), at + ".children");
    // The upper limit must not exceed the size of the fixed arrays of 64 entries in
    // AnimatorGraph::ComputeWeights, which are filled without a further check. Raise both
    // together.
    if (children.empty() || children.size() > 64) {
      throw FieldError(at + ".children: must hold 1 to 64 clips");
    }
    for (size_t i = 0; i < children.size(); ++i) {
      const std::string c = fmt::format("{}.children[{}]", at, i);
      const nlohmann::json& child = children[i];
      OnlyKeys(child, {"clip", "threshold", "position", "speed"}, c);
      AnimatorMotion m;
      m.clip = Clip(child.value("clip", nlohmann::json()), c + ".clip");
      if (child.contains("speed")) m.speed = Number(child["speed"], c + ".speed");
      if (state.blend == BlendType::Blend1D) {
        m.threshold = Number(child.value("threshold", nlohmann::json()), c + ".threshold");
        // Equal thresholds are refused as well: 0, 1, 1 fails at the third child. The first child
        // has nothing before it to be compared with.
        if (!state.motions.empty() && m.threshold <= state.motions.back().threshold) {
          throw FieldError(c + ".threshold: thresholds must rise from child to child");
        }
      } else {
        const nlohmann::json pos = List(child.value("position", nlohmann::json()), c + ".position");
        if (pos.size() != 2) throw FieldError(c + ".position: must be [x, y]");
        m.position = {Number(pos[0], c + ".position"), Number(pos[1], c + ".position")};
      }
      state.motions.push_back(m);
    }
    return state;
  }

  // Needs the layer's states to be complete, as both ends are resolved to indices in it. "from" is
  // required, so a transition out of any state has to say "Any".
  AnimatorTransition ReadTransition(const AnimatorLayer& layer, const nlohmann::json& v,
                                    const std::string& where) {
    OnlyKeys(v, {"from", "to", "conditions", "exitTime", "duration"}, where);
    AnimatorTransition t;
    t.from = State(layer, v.value("from", nlohmann::json()), where + ".from", true);
    t.to = State(layer, v.value("to", nlohmann::json()), where + ".to", false);
    // The presence of the field is what switches the exit time on. It counts in lengths of the
    // state and may exceed 1: 2.5 waits for two and a half rounds of a looping state.
    if (v.contains("exitTime")) {
      t.hasExitTime = true;
      t.exitTime = Number(v["exitTime"], where + ".exitTime");
      if (t.exitTime < 0) throw FieldError(where + ".exitTime: must not be negative");
    }
    if (v.contains("duration")) {
      t.duration = Number(v["duration"], where + ".duration");
      // Zero is allowed and makes the transition a cut instead of a cross-fade.
      if (t.duration < 0) throw FieldError(where + ".duration: must not be negative");
    }
    if (v.contains("conditions")) {
      const nlohmann::json list = List(v["conditions"], where + ".conditions");
      for (size_t i = 0; i < list.size(); ++i) {
        const std::string c = fmt::format("{}.conditions[{}]", where, i);
        OnlyKeys(list[i], {"parameter", "mode", "threshold"}, c);
        AnimatorCondition cond;
        cond.parameter = Parameter(list[i].value("parameter", nlohmann::json()), c + ".parameter");
        // The default mode suits only a bool or a trigger, so a condition on a float or an int has
        // to name its mode.
        const std::string mode = String(list[i].value("mode", nlohmann::json("If")), c + ".mode");
        static constexpr std::pair<const char*, ConditionMode> kModes[] = {
            {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
            {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
            {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
        auto it = std::find_if(std::begin(kModes), std::end(kModes),
                               [&](const auto& m) { return mode == m.first; });
        if (it == std::end(kModes)) {
          throw FieldError(c + ".mode: \"" + mode +
                           "\" is not If, IfNot, Greater, Less, Equals or NotEqual");
        }
        cond.mode = it->second;
        const AnimatorParameterType type =
            out_.parameters_[static_cast<size_t>(cond.parameter)].type;
        const bool flag =
            type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        const bool test = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
        // Both flags must agree. A float with "If" has flag false and test true and is refused; so
        // is a bool with "Greater". AnimatorGraph::Holds relies on this, as it does not check the
        // pairing again.
        if (flag != test) {
          throw FieldError(c + ".mode: " +
                           (flag ? "a bool or trigger takes If or IfNot"
                                 : "a float or int takes Greater, Less, Equals or NotEqual"));
        }
        if (list[i].contains("threshold")) {
          cond.threshold = Number(list[i]["threshold"], c + ".threshold");
        }
        t.conditions.push_back(cond);
      }
    }
    // With neither, the transition would hold at once on every check, and its source state would
    // be left as soon as it was entered.
    if (t.conditions.empty() && !t.hasExitTime) {
      throw FieldError(where + ": needs conditions or an exit time");
    }
    return t;
  }

  // The event's clip goes through the same name table as the states' clips, so naming a clip that
  // no state plays adds an entry instead of failing. The time is in seconds and is not compared
  // with the clip's length, which is not looked up while reading.
  void ReadEvent(const nlohmann::json& v, const std::string& where) {
    OnlyKeys(v, {"clip", "time", "action", "arg"}, where);
    AnimatorEvent e;
    e.clip = Clip(v.value("clip", nlohmann::json()), where + ".clip");
    e.time = Number(v.value("time", nlohmann::json()), where + ".time");
    if (e.time < 0) throw FieldError(where + ".time: must not be negative");
    e.action = String(v.value("action", nlohmann::json()), where + ".action");
    if (v.contains("arg")) e.arg = ReadActionArg(v["arg"]);
    out_.events_.push_back(std::move(e));
  }

  AnimatorController& out_;
};

// Returns null when the file cannot be read or parsed, or when its content is refused; otherwise
// the result is a new controller on each call, as nothing is cached here.
std::shared_ptr<AnimatorController> AnimatorController::Load(AssetCache& cache,
                                                             const std::string& name,
                                                             std::string& error) {
  const std::filesystem::path file = cache.contentDir() / "animators" / (name + ".json");
  auto doc = JsonDocument::ReadFile(
      file, "animation controller '" + name + "' not found (" + file.string() + ")", error);
  if (!doc) return nullptr;
  return FromDocument(cache, name, file, doc->root(), error);
}

// The file name is not opened; it only labels errors and serves as the document's location for the
// load context.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(AssetCache& cache,
                                                                 const std::string& name,
                                                                 const std::string& file,
                                                                 const std::string& text,
                                                                 std::string& error) {
  auto doc = JsonDocument::Parse(text, error);
  if (!doc) {
    error = file + ":" + error;
    return nullptr;
  }
  return FromDocument(cache, name, file, doc->root(), error);
}

std::shared_ptr<AnimatorController> AnimatorController::FromDocument(
    AssetCache& cache, const std::string& name, const std::filesystem::path& file,
    const nlohmann::json& root, std::string& error) {
  // The type is tested before the key, so a root that is a list or a number is turned away by the
  // next check with a plain message.
  const bool layered = root.is_object() && root.contains("layers");
  // A document without layers must bring at least one clip, while one with layers may leave its
  // clips out. An empty "layers" list passes this check and is refused by the reader.
  if (!root.is_object() || (!layered && (!root.contains("clips") || !root["clips"].is_array() ||
                                         root["clips"].empty()))) {
    error = file.string() +
            ": \"clips\" must be a list of at least one clip, or \"layers\" a list of layers";
    return nullptr;
  }
  // Clip data names no component types, so an empty registry reads it.
  static const TypeRegistry kNoTypes;
  LoadContext ctx(kNoTypes, cache, file);
  auto controller = std::make_shared<AnimatorController>();
  controller->name_ = name;
  try {
    // In a controller with layers these clips are the fallback for names that the object's
    // Animation does not have.
    if (root.contains("clips"))
      FieldCodec<std::vector<AnimationClip>>::Read(controller->clips_, root["clips"], ctx);
    if (root.contains("crossFade"))
      FieldCodec<float>::Read(controller->crossFade_, root["crossFade"], ctx);
    if (layered) AnimatorControllerReader(*controller).Read(root);
  } catch (const std::exception& e) {
    // The partly filled controller is dropped with its shared pointer; only the message, prefixed
    // with the file, gets out.
    error = file.string() + ": " + e.what();
    return nullptr;
  }
  return controller;
}

}  // namespace rb
