/*
 * Keeps a map from event name to handlers on one scene object and reaches it through static calls.
 * Subscribing and raising go through instance(), which searches the scenes when no bus is cached
 * and creates the map before handing a found bus out. Unsubscribing uses only the cached bus, so
 * it neither searches nor logs.
 */
#include "game/core/EventManager.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

Ref<EventManager> EventManager::eventManager;

void EventManager::Register(TypeRegistry& r) { r.Register<EventManager>("EventManager"); }

EventManager* EventManager::instance() {
  if (eventManager) return eventManager.get();
  eventManager = FindObjectOfType<EventManager>();
  if (!eventManager) {
    Log::Error("core",
               "There needs to be one active EventManger script on a GameObject in your scene.");
    return nullptr;
  }
  eventManager->Init();
  return eventManager.get();
}

void EventManager::Init() {
  // An existing map is kept, so a repeated call loses no subscriptions.
  if (!eventDictionary) eventDictionary = std::make_unique<std::map<std::string, Event>>();
}

void EventManager::StartListening(const std::string& eventName, const Event::Handler& listener) {
  EventManager* bus = instance();
  if (!bus) return;
  (*bus->eventDictionary)[eventName].Add(listener);
}

void EventManager::StopListening(const std::string& eventName, const Event::Handler& listener) {
  // Quiet when the bus is gone, so listeners can unsubscribe while scenes are torn down.
  if (!eventManager || !eventManager->eventDictionary) return;
  auto& events = *eventManager->eventDictionary;
  if (auto it = events.find(eventName); it != events.end()) it->second.Remove(listener);
}

void EventManager::TriggerEvent(const std::string& eventName) {
  EventManager* bus = instance();
  if (!bus) return;
  auto& events = *bus->eventDictionary;
  // Looked up with find, as operator[] would add an empty event for each unknown name raised.
  if (auto it = events.find(eventName); it != events.end()) it->second.Invoke();
}

}  // namespace rb
