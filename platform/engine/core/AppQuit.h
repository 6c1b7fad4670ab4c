#pragma once

namespace rb {

/// Asks the running engine to stop after this frame; the app then quits cleanly (pending store
/// writes are saved). For behaviours such as a menu's Quit.
void RequestAppQuit();

}  // namespace rb
