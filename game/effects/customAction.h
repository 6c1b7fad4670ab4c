#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace rb {

class TypeRegistry;

/// Runs the scene's actions once, TimeToWait seconds after the object starts.
class customAction : public Behaviour {
 public:
  /// Registers the class and its fields.
  static void Register(TypeRegistry& registry);
  /// Starts the wait; the actions run once when it is over.
  void Start() override;

  /// The actions to run.
  EventList List;
  /// Seconds to wait before running them.
  float TimeToWait = 0;

 private:
  Sequence Run();
};

}  // namespace rb
