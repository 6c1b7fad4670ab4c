#include <gtest/gtest.h>

#include <string>

#include "engine/backends/sdl/SdlAudioDevice.h"

namespace rb {
namespace {

// Without a sound card only sound servers are probed (the local-device drivers would print a page
// of ALSA errors); with one, SDL probes in its own order.
TEST(SdlAudioDeviceTest, ProbesOnlySoundServersWhenNoCardIsListed) {
  const struct {
    const char* name;
    const char* cards;
    bool hasCard;
  } cases[] = {
      {"no /proc/asound", "", false},
      {"no soundcards", "--- no soundcards ---\n", false},
      {"one card",
       " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
       "                      HDA Intel PCH at 0xf7f00000 irq 32\n",
       true},
  };
  for (const auto& c : cases) {
    const std::string drivers = SdlAudioDevice::DriversToProbe(c.cards);
    if (c.hasCard) {
      EXPECT_EQ(drivers, "") << c.name;
      continue;
    }
    for (const char* local : {"alsa", "sndio", "dsp", "disk", "dummy"}) {
      EXPECT_EQ(drivers.find(local), std::string::npos) << c.name << ": " << drivers;
    }
  }
}

}  // namespace
}  // namespace rb
