/*
 * Sets the quit flag that the current engine context points to, or only logs an error when the
 * context has none.
 */
#include "engine/core/AppQuit.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace rb {

void RequestAppQuit() {
  EngineContext& context = EngineContext::Current();
  if (!context.quitRequested) {
    Log::Error("app", "quit requested, but the running engine takes no quit requests");
    return;
  }
  Log::Info("app", "quit requested");
  *context.quitRequested = true;
}

}  // namespace rb
