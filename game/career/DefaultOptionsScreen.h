#pragma once
#include "engine/core/Ref.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include "fighting/MenuScreen.h"

#include "game/career/BindingsPanel.h"

namespace rb {

class TypeRegistry;

/// Ringbound's settings: the master, music and sound-effect volumes as sliders in percent
/// (game/core/Volume.h says how a percentage maps to the stored decibels), the rendering quality
/// by name or "Auto" (the frame rate chooses), fullscreen on or off; the ads controls sit below
/// them. Left and right move the
/// focused slider or quality selector by one step; Submit flips the fullscreen, vsync and
/// frame-rate toggles. Every change is stored and applied at once: volumes and quality in the
/// player's store, vsync and the frame-rate overlay in the settings file (ConfigFile). The
/// rebinding list (BindingsPanel) sits beside them.
class DefaultOptionsScreen : public OptionsScreen {
 public:
  static void Register(TypeRegistry& registry);
  /// Shows the stored volumes, the quality level in force and the window's mode.
  void OnShow() override;
  /// The menu's navigation, then left / right on the focused slider or selector.
  void DoFixedUpdate() override;

  /// Sets a volume from a slider percentage (0..100), stores and applies it.
  void SetMasterPercent(int percent);
  void SetMusicPercent(int percent);
  void SetSfxPercent(int percent);
  /// Switches to quality level `index` (0..5, clamped) and keeps it: the frame-rate adaptation
  /// stops, the store keeps the level for the next starts, and "Quality" the nearest of low,
  /// medium and high.
  void SetQualityLevel(int index);
  /// "Auto": the frame rate chooses the level again, now and at the next starts.
  void SetAutomaticQuality();
  /// Asks the window for fullscreen on or off (the toggle's listener).
  void SetFullscreen(bool fullscreen);
  /// Vsync and the frame-rate overlay on or off, kept in the settings file.
  void SetVsync(bool on);
  void SetFpsOverlay(bool on);

  Ref<Slider> masterSlider, musicSlider, sfxSlider;
  /// The percentage beside each slider.
  Ref<Text> masterLabel, musicLabel, sfxLabel;
  /// The quality selector's button and the level name it shows.
  Ref<Button> qualityButton;
  Ref<Text> qualityLabel;
  Ref<Toggle> fullscreenToggle;
  /// "On" / "Off" on the toggle.
  Ref<Text> fullscreenLabel;
  Ref<Toggle> vsyncToggle, fpsToggle;
  Ref<Text> vsyncLabel, fpsLabel;
  /// The rebinding list: while it waits for a press, the screen's navigation stands still.
  Ref<BindingsPanel> bindingsPanel;

 private:
  enum class Volume { Master, Music, Sfx };
  void SetVolumePercent(Volume which, int percent);
  void ShowVolume(Volume which, int percent);
  void ShowQuality();
  void ShowFullscreen();
  void ShowSettingsFile();
  void Step(int direction);
};

}  // namespace rb
