/*
 * Forwards to one borrowed switch pointer, which stays null until Install is called, hence the
 * check in both calls.
 */
#include "engine/core/Fullscreen.h"

namespace rb {
namespace {

FullscreenSwitch* installed = nullptr;

}  // namespace

void Fullscreen::Install(FullscreenSwitch* fullscreenSwitch) { installed = fullscreenSwitch; }

bool Fullscreen::IsOn() { return installed && installed->IsFullscreen(); }

void Fullscreen::Set(bool fullscreen) {
  if (installed) installed->SetFullscreen(fullscreen);
}

}  // namespace rb
