#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace rb {

class TypeRegistry;

/// A named-event bus: parameterless handlers subscribe to names; raising a name calls them in
/// subscription order. The bus is a scene object, found on first use.
class EventManager : public Behaviour {
 public:
  /// One named event: parameterless handlers in subscription order.
  using Event = Delegate<>;

  /// Registers the class.
  static void Register(TypeRegistry& registry);

  /// The bus, searched for in the loaded scenes when none is known; null (with an error logged)
  /// when there is none.
  static EventManager* instance();
  /// Adds `listener` to the named event, creating the event when the name is new.
  static void StartListening(const std::string& eventName, const Event::Handler& listener);
  /// Removes `listener` from the named event; quiet when there is no bus or no such event.
  static void StopListening(const std::string& eventName, const Event::Handler& listener);
  /// Calls every handler of the named event in subscription order; quiet for an unknown name.
  static void TriggerEvent(const std::string& eventName);
  /// Creates the event map if it does not exist.
  void Init();

  /// One event per name, created by Init.
  std::unique_ptr<std::map<std::string, Event>> eventDictionary;
  /// The bus in effect, found on first use.
  static Ref<EventManager> eventManager;
};

}  // namespace rb
