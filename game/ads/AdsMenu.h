#pragma once
#include "engine/core/Behaviour.h"

namespace rb {

class TypeRegistry;

/// Menu controls for the ads manager. The manager lives in the splash scene and is kept across
/// loads, so a button of a later scene cannot name it as a target; these actions forward to the
/// live manager instead.
class AdsMenu : public Behaviour {
 public:
  /// Registers the class and its control actions.
  static void Register(TypeRegistry& registry);

  /// Asks the ads manager for a banner.
  void RequestBanner();
  /// Asks the ads manager to show an interstitial; does nothing while an ads dialog is up.
  void ShowInterstitialAd();
  /// Sets the no-ads flag through the ads manager.
  void REDDOG();
};

}  // namespace rb
