#pragma once
#include "core/Behaviour.h"
#include "core/EventList.h"

namespace rb {

class TypeRegistry;

/// Runs the scene's actions once, TimeToWait seconds after the object starts.
class customAction : public Behaviour {
 public:
  static void Register(TypeRegistry& registry);
  void Start() override;

  EventList List;
  float TimeToWait = 0;

 private:
  Sequence Run();
};

}  // namespace rb
