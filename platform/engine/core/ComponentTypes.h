#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace rb {

class Component;

/// Small numbers for component classes, so that "is this component a C?" is a table lookup
/// instead of a dynamic_cast. Every class gets its number the first time it is seen, either as a
/// component's own class (when it is attached) or as a type asked for (GetComponent<C>,
/// FindObjectsOfType<C>). Whether class D is a C is worked out once per pair, by a dynamic_cast
/// on the first D asked about, and remembered: it depends on the classes alone. Main thread only,
/// like the rest of the world.
class ComponentTypes {
 public:
  using Id = std::uint32_t;
  /// Tells whether a component is a C (some C's own function, made by Query<C>).
  using Matcher = bool (*)(const Component&);

  /// The number of the component's own class.
  static Id ClassOf(const std::type_info& type);
  /// The number of C as a type asked for.
  template <class C>
  static Id Query() {
    static const Id id = Register(typeid(C), &Matches<C>);
    return id;
  }
  /// True when `component` (whose class is `classId`) is a `query`.
  static bool Is(const Component& component, Id classId, Id query) {
    const std::vector<Answer>& row = answers_[classId];
    if (query < row.size() && row[query] != Answer::Unknown) return row[query] == Answer::Yes;
    return Learn(component, classId, query);
  }

 private:
  enum class Answer : std::uint8_t { Unknown, No, Yes };
  template <class C>
  static bool Matches(const Component& c) {
    if constexpr (std::is_same_v<C, Component>) {
      return true;
    } else {
      return dynamic_cast<const C*>(&c) != nullptr;
    }
  }
  static Id Register(const std::type_info& type, Matcher matcher);
  static bool Learn(const Component& component, Id classId, Id query);

  // answers_[class][query]; a row grows when a query newer than it is first asked.
  static inline std::vector<std::vector<Answer>> answers_;
};

}  // namespace rb
