#pragma once
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"

#include "engine/render/UiOverlay.h"
#include "engine/render/UiRect.h"

#include "ads/AdsSdk.h"

namespace rb {

class InputState;
class UiEventSystem;

/// The ads the SDK has on screen, drawn above the game in the window. A full-screen ad dims the
/// game under a panel marked "Advertisement" with the ad's format, its countdown and a close
/// control, which the pointer or the "Cancel" button (Escape, gamepad B) works; a rewarded ad
/// pays only when its countdown has ended before it is closed. While a full-screen ad shows, the
/// input is the ad's: the game sees no press or release, not even the one that closes the ad.
/// Loaded banners are strips at their anchored positions.
class AdOverlay : public EngineSystem, public UiOverlay {
 public:
  /// Reads the ads from `sdk` and the player from `input`, whose presses it uses up while an ad
  /// shows; blocks `uiEvents` while an ad shows. None is owned.
  AdOverlay(AdsSdk& sdk, InputState& input, UiEventSystem& uiEvents);

  /// Takes this frame's ads from the SDK and handles the close control, before any behaviour or
  /// system reads the frame's input.
  void OnInput() override;
  /// Draws the banners and the full-screen ad.
  void AppendUi(UiDrawList& out) override;

  /// Where the close control of a full-screen ad is (reference pixels, origin top-left).
  static UiRect CloseRect();
  /// Where a banner of `banner`'s size and position goes (reference pixels, origin top-left).
  static UiRect BannerRect(const ShownBanner& banner);

 private:
  void AppendFullScreen(const PresentedAdInfo& ad, UiDrawList& out) const;

  AdsSdk& sdk_;
  InputState& input_;
  UiEventSystem& uiEvents_;
  std::optional<PresentedAdInfo> presented_;  // as of this frame
  std::vector<ShownBanner> banners_;
  bool closeHovered_ = false;
};

}  // namespace rb
