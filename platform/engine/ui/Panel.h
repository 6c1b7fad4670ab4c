#pragma once
#include "engine/core/Component.h"

namespace rb {

class TypeRegistry;

/// Marks an object as a panel that click lists can open and close (an "OK" button on a message,
/// a back button on a menu page). The actions switch the panel's own object on or off.
class Panel : public Component {
 public:
  static void Register(TypeRegistry& registry);

  /// Switches the panel on.
  void Open();
  /// Switches the panel off.
  void Close();
};

}  // namespace rb
