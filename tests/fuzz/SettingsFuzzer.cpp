// Feeds each input to the settings reader as the text of settings.json, as the game does at every
// start: whatever it accepts must give the action map its bindings, write back (the quit's save)
// and read back as the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/store/ConfigFile.h"

#include "fighting/Controls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using rb::ConfigFile;
  const auto values =
      ConfigFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!values) return 0;
  const rb::ControlBindings bindings = rb::ControlBindings::FromJson(values->bindings);
  bindings.ToJson().dump();
  const auto again = ConfigFile::Parse(ConfigFile::ToJson(*values).dump(2));
  if (!again || !(again->window == values->window) || again->vsync != values->vsync ||
      again->fpsOverlay != values->fpsOverlay || again->bindings != values->bindings) {
    std::abort();  // what the game writes must read back as what it held
  }
  return 0;
}
