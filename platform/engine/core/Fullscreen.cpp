/*
 * Forwards fullscreen queries and changes to one installed switch, held as a plain pointer and
 * checked for null at each use.
 */
#include "engine/core/Fullscreen.h"

namespace rb {
namespace {

FullscreenSwitch* installedSwitch = nullptr;

}  // namespace

void Fullscreen::Install(FullscreenSwitch* fullscreenSwitch) { installedSwitch = fullscreenSwitch; }

bool Fullscreen::IsOn() { return installedSwitch && installedSwitch->IsFullscreen(); }

void Fullscreen::Set(bool fullscreen) {
  if (installedSwitch) installedSwitch->SetFullscreen(fullscreen);
}

}  // namespace rb
