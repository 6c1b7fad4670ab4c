/*
 * Start only launches the Run coroutine and returns at once; Run reads TimeToWait, waits that long
 * and then invokes List.
 */
#include "game/effects/customAction.h"

#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

namespace rb {

void customAction::Register(TypeRegistry& r) {
  r.Register<customAction>("customAction")
      .Field("List", &customAction::List)
      .Field("TimeToWait", &customAction::TimeToWait);
}

void customAction::Start() { StartCoroutine(Run()); }

Sequence customAction::Run() {
  co_await seconds(TimeToWait);
  List.Invoke();
}

}  // namespace rb
