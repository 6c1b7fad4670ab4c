/*
 * Holds the one installed context as a borrowed pointer.
 */
#include "engine/core/EngineContext.h"

#include <stdexcept>

namespace rb {
namespace {
EngineContext* installed = nullptr;
}

EngineContext& EngineContext::Current() {
  if (!installed) throw std::logic_error("no Engine is running");
  return *installed;
}

bool EngineContext::IsInstalled() { return installed != nullptr; }

void EngineContext::Install(EngineContext* context) {
  // Null skips this check, so uninstalling is fine even when nothing is installed; replacing a
  // context takes an uninstall first.
  if (context && installed) throw std::logic_error("only one Engine may run at a time");
  installed = context;
}

}  // namespace rb
