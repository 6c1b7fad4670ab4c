/*
 * Connects the settings controls to the places that hold the settings, then shows what was really
 * stored or applied. Volumes pass through AppController as decibels, quality through AdaptQuality,
 * the window mode through Fullscreen, and vsync and the frame-rate overlay through ConfigFile.
 * Setters end by redrawing their row from that source, so a control follows the setting and not
 * the request. Left and right presses are turned into calls of the same setters by Step, according
 * to the selected control.
 */
#include "game/career/DefaultOptionsScreen.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Fullscreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/store/ConfigFile.h"
#include "engine/ui/UiEventSystem.h"

#include "game/core/AdaptQuality.h"
#include "game/core/AppController.h"
#include "game/core/Volume.h"

namespace rb {
namespace {

/// Where one volume lives: its slider and label on the screen, its setting on the controller.
struct VolumeRow {
  // Pointers to members, not to objects: a row is a constant that is applied to whichever screen
  // and controller are live at the time of use.
  Ref<Slider> DefaultOptionsScreen::*slider;
  Ref<Text> DefaultOptionsScreen::*label;
  int (AppController::*get)();
  void (AppController::*set)(int);
};

// Indexed by the Volume enum's value, so the rows must stay in its order: Master, Music, Sfx.
// Swapping two rows would make one slider change another's volume.
constexpr VolumeRow kVolumeRows[] = {
    {&DefaultOptionsScreen::masterSlider, &DefaultOptionsScreen::masterLabel,
     &AppController::MasterVol, &AppController::SetMasterVol},
    {&DefaultOptionsScreen::musicSlider, &DefaultOptionsScreen::musicLabel,
     &AppController::MusicVol, &AppController::SetMusicVol},
    {&DefaultOptionsScreen::sfxSlider, &DefaultOptionsScreen::sfxLabel, &AppController::SfxVol,
     &AppController::SetSfxVol},
};

// Returns null after logging, so callers must test the result. `what` names the setting in the
// message.
AppController* Controller(const char* what) {
  AppController* app = AppController::Instance.get();
  if (!app) Log::Error("settings", "no AppController is live; {} is not stored", what);
  return app;
}

}  // namespace

void DefaultOptionsScreen::Register(TypeRegistry& r) {
  r.Register<DefaultOptionsScreen>("DefaultOptionsScreen")
      .Inherit<OptionsScreen>()
      .Field("masterSlider", &DefaultOptionsScreen::masterSlider)
      .Field("musicSlider", &DefaultOptionsScreen::musicSlider)
      .Field("sfxSlider", &DefaultOptionsScreen::sfxSlider)
      .Field("masterLabel", &DefaultOptionsScreen::masterLabel)
      .Field("musicLabel", &DefaultOptionsScreen::musicLabel)
      .Field("sfxLabel", &DefaultOptionsScreen::sfxLabel)
      .Field("qualityButton", &DefaultOptionsScreen::qualityButton)
      .Field("qualityLabel", &DefaultOptionsScreen::qualityLabel)
      .Field("fullscreenToggle", &DefaultOptionsScreen::fullscreenToggle)
      .Field("fullscreenLabel", &DefaultOptionsScreen::fullscreenLabel)
      .Field("vsyncToggle", &DefaultOptionsScreen::vsyncToggle)
      .Field("vsyncLabel", &DefaultOptionsScreen::vsyncLabel)
      .Field("fpsToggle", &DefaultOptionsScreen::fpsToggle)
      .Field("fpsLabel", &DefaultOptionsScreen::fpsLabel)
      .Field("bindingsPanel", &DefaultOptionsScreen::bindingsPanel)
      .Action("SetMasterPercent", &DefaultOptionsScreen::SetMasterPercent)
      .Action("SetMusicPercent", &DefaultOptionsScreen::SetMusicPercent)
      .Action("SetSfxPercent", &DefaultOptionsScreen::SetSfxPercent)
      .Action("SetQualityLevel", &DefaultOptionsScreen::SetQualityLevel)
      .Action("SetAutomaticQuality", &DefaultOptionsScreen::SetAutomaticQuality)
      .Action("SetFullscreen", &DefaultOptionsScreen::SetFullscreen)
      .Action("SetVsync", &DefaultOptionsScreen::SetVsync)
      .Action("SetFpsOverlay", &DefaultOptionsScreen::SetFpsOverlay);
}

void DefaultOptionsScreen::OnShow() {
  OptionsScreen::OnShow();
  AppController* app = Controller("a volume");
  for (Volume which : {Volume::Master, Volume::Music, Volume::Sfx}) {
    const VolumeRow& row = kVolumeRows[static_cast<int>(which)];
    // Without a controller the sliders show 100, and nothing is written.
    ShowVolume(which, app ? volume::PercentOfDecibels((app->*row.get)()) : 100);
  }
  ShowQuality();
  ShowFullscreen();
  ShowSettingsFile();
}

void DefaultOptionsScreen::DoFixedUpdate() {
  // On "Auto" the frame rate may switch the level while the screen shows.
  if (AdaptQuality::adaptive) ShowQuality();
  // Leaves before the base class's navigation, so a key pressed for a new binding does not also
  // move the focus or change a slider. The quality label above is still refreshed.
  if (bindingsPanel && bindingsPanel->TakesInput()) return;
  OptionsScreen::DoFixedUpdate();
  if (WasPressed("Left")) Step(-1);
  if (WasPressed("Right")) Step(1);
}

// Applies one arrow press, with direction -1 or 1, to the selected control. Nothing happens when
// there is no event system, no selection, or the selection is neither a volume slider nor the
// quality button.
void DefaultOptionsScreen::Step(int direction) {
  const UiEventSystem* ui = UiEventSystem::Current();
  const Button* selected = ui ? ui->selected() : nullptr;
  if (!selected) return;
  for (Volume which : {Volume::Master, Volume::Music, Volume::Sfx}) {
    const Slider* slider = (this->*kVolumeRows[static_cast<int>(which)].slider).get();
    // The selection is a Button and the row holds a Slider, so the two are matched by the game
    // object they share.
    if (slider && &slider->gameObject() == &selected->gameObject()) {
      SetVolumePercent(which, static_cast<int>(slider->value()) + direction * volume::kPercentStep);
      return;
    }
  }
  if (selected == qualityButton.get()) {
    // The arrows step from the level in force, on "Auto" too; "Auto" sits before the lowest.
    const int level = QualitySettings::GetQualityLevel();
    // From level 0, left gives -1 and so selects "Auto". On "Auto" at level 3, right fixes level 4
    // and left fixes level 2. Right from the highest level is clamped back to it in
    // SetQualityLevel.
    if (level + direction < 0) {
      SetAutomaticQuality();
    } else {
      SetQualityLevel(level + direction);
    }
  }
}

void DefaultOptionsScreen::SetMasterPercent(int percent) {
  SetVolumePercent(Volume::Master, percent);
}
void DefaultOptionsScreen::SetMusicPercent(int percent) {
  SetVolumePercent(Volume::Music, percent);
}
void DefaultOptionsScreen::SetSfxPercent(int percent) { SetVolumePercent(Volume::Sfx, percent); }

void DefaultOptionsScreen::SetVolumePercent(Volume which, int percent) {
  AppController* app = Controller("the volume");
  if (!app) return;
  const VolumeRow& row = kVolumeRows[static_cast<int>(which)];
  // The store holds whole decibels, so the percentage is converted back before it is shown. The
  // slider may settle slightly off the requested value, but it shows the same number now as at the
  // next OnShow.
  const int decibels = volume::DecibelsOfPercent(percent);
  (app->*row.set)(decibels);
  ShowVolume(which, volume::PercentOfDecibels(decibels));
}

void DefaultOptionsScreen::ShowVolume(Volume which, int percent) {
  const VolumeRow& row = kVolumeRows[static_cast<int>(which)];
  // Slider and label are tested separately, so a scene may leave either one out.
  if (Slider* slider = (this->*row.slider).get()) slider->SetValue(static_cast<float>(percent));
  if (Text* label = (this->*row.label).get()) label->SetText(fmt::format("{} %", percent));
}

void DefaultOptionsScreen::SetQualityLevel(int index) {
  // Clamped first, because the index is used below for the adaptation and for the stored quality
  // alike.
  index = std::clamp(index, 0, QualityLevelState::kLevelCount - 1);
  // The player's choice holds, in this run and the next: the frame rate no longer picks the level.
  AdaptQuality::Choose(index);
  if (AppController* app = Controller("the quality")) {
    // Folds the levels into three stored values, with both bounds inclusive. If LowIndex were 1
    // and MedIndex 3, levels 0 and 1 would store 1, levels 2 and 3 would store 2, and higher ones
    // 3.
    app->SetQuality(index <= app->LowIndex ? 1 : index <= app->MedIndex ? 2 : 3);
  }
  ShowQuality();
}

void DefaultOptionsScreen::SetAutomaticQuality() {
  // An empty choice means "Auto". The controller's low, medium or high value is not touched here.
  AdaptQuality::Choose(std::nullopt);
  ShowQuality();
}

void DefaultOptionsScreen::ShowQuality() {
  if (!qualityLabel) return;
  const std::string_view name = QualitySettings::names()[QualitySettings::GetQualityLevel()];
  // On "Auto" the name is still that of the level in force, so the player can see what the frame
  // rate has picked.
  qualityLabel->SetText(AdaptQuality::adaptive ? fmt::format("<  Auto: {}  >", name)
                                               : fmt::format("<  {}  >", name));
}

void DefaultOptionsScreen::SetFullscreen(bool fullscreen) {
  Fullscreen::Set(fullscreen);
  ShowFullscreen();
}

void DefaultOptionsScreen::ShowFullscreen() {
  // Read back from the window instead of taken from the request, which may not have been carried
  // out.
  const bool on = Fullscreen::IsOn();
  // A switch the window did not make (or a headless run) puts the toggle back; the listener
  // then asks for what the window already is, which changes nothing.
  if (fullscreenToggle) fullscreenToggle->SetIsOn(on);
  if (fullscreenLabel) fullscreenLabel->SetText(on ? "On" : "Off");
}

}  // namespace rb

namespace rb {

void DefaultOptionsScreen::SetVsync(bool on) {
  // Saves just on a real change. A call with the value already held writes no file, so setting the
  // toggle from ShowSettingsFile cannot lead to repeated saves.
  if (ConfigFile* config = ConfigFile::Current(); config && config->values().vsync != on) {
    config->values().vsync = on;
    config->Save();
  }
  ShowSettingsFile();
}

void DefaultOptionsScreen::SetFpsOverlay(bool on) {
  if (ConfigFile* config = ConfigFile::Current(); config && config->values().fpsOverlay != on) {
    config->values().fpsOverlay = on;
    config->Save();
  }
  ShowSettingsFile();
}

void DefaultOptionsScreen::ShowSettingsFile() {
  // Without a settings file (a test without the app) the toggles show the defaults.
  const ConfigFile* config = ConfigFile::Current();
  const ConfigValues values = config ? config->values() : ConfigValues();
  // Row i takes its state from on[i] below, so both arrays must keep the same order. The rows hold
  // pointers to the Refs, and the loop skips a Ref that is empty.
  const std::pair<Ref<Toggle>*, Ref<Text>*> rows[] = {{&vsyncToggle, &vsyncLabel},
                                                      {&fpsToggle, &fpsLabel}};
  const bool on[] = {values.vsync, values.fpsOverlay};
  for (size_t i = 0; i < std::size(rows); ++i) {
    if (*rows[i].first) (*rows[i].first)->SetIsOn(on[i]);
    if (*rows[i].second) (*rows[i].second)->SetText(on[i] ? "On" : "Off");
  }
}

}  // namespace rb
