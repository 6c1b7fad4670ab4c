#pragma once
#include <string>
#include <vector>

namespace rb {

/// Which number each plugged-in gamepad has: pad 1, pad 2 ... in the order they were plugged in.
/// A pad keeps its number while it stays plugged in, whatever else comes and goes. A pad that is
/// plugged in again gets the number it had back, unless another pad has taken it meanwhile; any
/// other pad takes the lowest free number.
///
/// `device` is the backend's id of a plugged-in pad (new at every plugging); `identity` is what
/// stays the same when the same pad is plugged in again (its model and serial).
class PadSlots {
 public:
  /// The number `device` gets; a device already plugged in keeps its own.
  int Connect(int device, const std::string& identity);
  /// Frees the device's number and returns it; 0 when the device is not plugged in.
  int Disconnect(int device);
  /// The device's number, or 0 when it is not plugged in.
  int NumberOf(int device) const;
  /// Whether a pad has number `pad` now.
  bool IsConnected(int pad) const;

 private:
  struct Slot {
    bool plugged = false;
    int device = 0;
    std::string identity;  ///< the pad plugged in last under this number
  };
  std::vector<Slot> slots_;  // slots_[n - 1] is pad n
};

}  // namespace rb
