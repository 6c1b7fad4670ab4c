#include "customAction.h"

#include "assets/TypeRegistry.h"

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
