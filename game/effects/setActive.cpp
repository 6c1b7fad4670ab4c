#include "setActive.h"

#include "assets/TypeRegistry.h"
#include "core/GameObject.h"
#include "core/Log.h"

namespace rb {

void setActive::Register(TypeRegistry& r) {
  r.Register<setActive>("setActive").Field("btnn", &setActive::btnn);
}

void setActive::Awake() {
  Log::Info("haha");
  if (btnn) {
    btnn->SetActive(true);
  } else {
    Log::Error("setActive on '" + gameObject().name() + "' has no btnn to activate");
  }
}

}  // namespace rb
