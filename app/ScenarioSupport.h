#pragma once
#include <optional>
#include <string>

#include "app/ScenarioRunner.h"

namespace rb {

class Application;
class Component;
class Engine;
class GameObject;
struct FieldInfo;
struct StaticInfo;

/// Helpers the scenario command groups share: number parsing, object and component lookup by
/// path, and value comparison.
namespace scenario {

using Words = ScenarioRunner::Words;

bool ParseInt(const std::string& s, int& out);
/// True when `s` is written as an integer (an optional '-' and digits), whatever its size.
bool IsIntegerText(const std::string& s);
bool ParseDouble(const std::string& s, double& out);
/// Words from `from` on, joined by single spaces.
std::string Join(const Words& w, size_t from);
/// Prints a line to standard output at once.
void PrintLine(const std::string& text);

/// Runs `count` frames (fewer once the game asked to quit); an error text when the game failed.
std::string RunFrames(Application& app, int count);

/// The object at `path`; an error text when there is none.
std::string FindObject(Engine& engine, const std::string& path, GameObject*& out);
/// The component of `type` (or of a class that inherits it) on the object at `path`.
std::string FindComponent(Engine& engine, const std::string& path, const std::string& type,
                          Component*& out);
/// The component and the registered field or property named by "TYPE.FIELD".
std::string FindField(Engine& engine, const std::string& path, const std::string& typeAndField,
                      Component*& component, const FieldInfo*& field);
/// True when `name` is TYPE.NAME with TYPE a registered class: it names a static variable, not
/// an object's path.
bool IsStaticName(Engine& engine, const std::string& name);
/// The static variable named "TYPE.NAME"; an error text naming the class's statics when it has
/// no such one.
std::string FindStatic(Engine& engine, const std::string& name, const StaticInfo*& out);

/// Compares a value shown as text with the expected text: numbers (alone or inside vectors and
/// colours) within `tolerance` each (by default 1e-4 relative), everything else exactly; "[ ]"
/// and "( )" count as the same brackets.
bool SameValue(const std::string& actual, const std::string& expected,
               std::optional<double> tolerance);
/// Splits a trailing "~TOLERANCE" word off an expected value. False when it is malformed.
bool SplitTolerance(Words& w, std::optional<double>& tolerance);

}  // namespace scenario
}  // namespace rb
