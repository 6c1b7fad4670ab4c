#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/Behaviour.h"
#include "core/Delegate.h"
#include "core/Ref.h"

namespace rb {

class TypeRegistry;

/// A named-event bus: parameterless handlers subscribe to names; raising a name calls them in
/// subscription order. The bus is a scene object, found on first use.
class EventManager : public Behaviour {
 public:
  using Event = Delegate<>;

  static void Register(TypeRegistry& registry);

  /// The bus, searched for in the loaded scenes when none is known; null (with an error logged)
  /// when there is none.
  static EventManager* instance();
  static void StartListening(const std::string& eventName, const Event::Handler& listener);
  static void StopListening(const std::string& eventName, const Event::Handler& listener);
  static void TriggerEvent(const std::string& eventName);
  /// Creates the event map if it does not exist.
  void Init();

  std::unique_ptr<std::map<std::string, Event>> eventDictionary;
  static Ref<EventManager> eventManager;
};

}  // namespace rb
