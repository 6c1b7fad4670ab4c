/*
 * Maps device ids to pad numbers through a list of slots that never shrinks, so an unplugged pad's
 * identity stays behind for Connect to recognise.
 */
#include "engine/input/PadSlots.h"

namespace rb {

int PadSlots::Connect(int device, const std::string& identity) {
  if (const int known = NumberOf(device); known != 0) return known;
  Slot* chosen = nullptr;
  for (Slot& slot : slots_) {
    if (!slot.plugged && slot.identity == identity) {
      chosen = &slot;  // the same pad back: its old number
      break;
    }
  }
  for (Slot& slot : slots_) {
    // Without an identity match the first free slot is taken: with pads 1 and 3 plugged in, a new
    // pad becomes 2.
    if (!chosen && !slot.plugged) chosen = &slot;
  }
  if (!chosen) chosen = &slots_.emplace_back();
  *chosen = {true, device, identity};
  return static_cast<int>(chosen - slots_.data()) + 1;
}

int PadSlots::Disconnect(int device) {
  const int pad = NumberOf(device);
  // Device and identity stay in the slot; NumberOf skips it from now on.
  if (pad != 0) slots_[static_cast<size_t>(pad - 1)].plugged = false;
  return pad;
}

int PadSlots::NumberOf(int device) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].plugged && slots_[i].device == device) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool PadSlots::IsConnected(int pad) const {
  return pad >= 1 && static_cast<size_t>(pad) <= slots_.size() &&
         slots_[static_cast<size_t>(pad - 1)].plugged;
}

}  // namespace rb
