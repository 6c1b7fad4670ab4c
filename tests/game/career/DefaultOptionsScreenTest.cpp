/*
 * Drives the settings screen through its setters and checks that the places a setting lives in
 * agree: the stored value, the control or label, and the mixer or quality level it acts on. A
 * volume comes in as a percentage, is stored as whole decibels from -80 to 0, and reaches the
 * mixer as a gain. A quality choice is clamped, applied, stored twice, as a coarse step and as the
 * exact level, and turns automatic adjustment off. The fixture builds the audio system and shows
 * the scene once, and each test works on that one screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/QualitySettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioDevice.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include "game/career/DefaultOptionsScreen.h"
#include "game/core/AdaptQuality.h"
#include "game/core/AppController.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

// The settings screen with its controls, beside the settings controller.
constexpr const char* kDefaultOptionsScreenScene = R"({"objects": [
  {"id": 1, "name": "App", "components": [{"type": "AppController"}]},
  {"id": 2, "name": "Settings", "components": [{"type": "DefaultOptionsScreen",
    "masterSlider": 10, "musicSlider": 11, "sfxSlider": 12,
    "masterLabel": 20, "musicLabel": 21, "sfxLabel": 22,
    "qualityButton": 30, "qualityLabel": 31, "fullscreenToggle": 40, "fullscreenLabel": 41}]},
  {"id": 10, "name": "Master", "parent": 2, "components": [{"type": "Button"},
    {"type": "Slider", "maxValue": 100, "wholeNumbers": true}]},
  {"id": 11, "name": "Music", "parent": 2, "components": [{"type": "Button"},
    {"type": "Slider", "maxValue": 100, "wholeNumbers": true}]},
  {"id": 12, "name": "Sfx", "parent": 2, "components": [{"type": "Button"},
    {"type": "Slider", "maxValue": 100, "wholeNumbers": true}]},
  {"id": 20, "name": "MasterLabel", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 21, "name": "MusicLabel", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 22, "name": "SfxLabel", "parent": 2, "components": [{"type": "Text"}]},
  {"id": 30, "name": "Quality", "parent": 2, "components": [{"type": "Button"}]},
  {"id": 31, "name": "QualityLabel", "parent": 30, "components": [{"type": "Text"}]},
  {"id": 40, "name": "Fullscreen", "parent": 2, "components": [{"type": "Button"},
    {"type": "Toggle", "onValueChanged": [
      {"target": 2, "component": "DefaultOptionsScreen", "method": "SetFullscreen",
       "dynamic": true}]}]},
  {"id": 41, "name": "FullscreenLabel", "parent": 40, "components": [{"type": "Text"}]}]})";

class DefaultOptionsScreenTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Made before the scene loads, so that the mixer exists when the controller and the screen
    // first run.
    audio_ = std::make_unique<AudioSystem>(&NullAudioDevice::Open);
    ASSERT_TRUE(LoadSceneText(kDefaultOptionsScreenScene));
    Frames(1);
    screen_ = Find("Settings")->GetComponent<DefaultOptionsScreen>();
  }
  void TearDown() override {
    // `adaptive` is static and outlives the test. Choosing a quality level turns it off, so it is
    // put back here for the tests that follow in the same process.
    AdaptQuality::adaptive = true;
    audio_.reset();
    GameFixture::TearDown();
  }
  std::string TextOf(const std::string& path) { return Find(path)->GetComponent<Text>()->text(); }
  float SliderOf(const std::string& path) { return Find(path)->GetComponent<Slider>()->value(); }

  std::unique_ptr<AudioSystem> audio_;
  // Owned by the loaded scene, not by the fixture; it stays valid because no test here loads
  // another scene.
  DefaultOptionsScreen* screen_ = nullptr;
};

/// One volume row: the screen's setter, the stored key, the slider and label, the mixer gain.
struct VolumeCase {
  const char* name;
  void (*set)(DefaultOptionsScreen&, int);
  const char* key;
  const char* slider;
  const char* label;
  float (*gain)(const AudioMixer&);
};

// The lambdas capture nothing, so they convert to the plain function pointers of VolumeCase. A new
// row is also compared with the others in the test below.
const VolumeCase kVolumes[] = {
    {"master", [](DefaultOptionsScreen& s, int p) { s.SetMasterPercent(p); }, "MasterVol",
     "Settings/Master", "Settings/MasterLabel",
     [](const AudioMixer& m) { return m.MasterVolume(); }},
    {"music", [](DefaultOptionsScreen& s, int p) { s.SetMusicPercent(p); }, "MusicVol",
     "Settings/Music", "Settings/MusicLabel",
     [](const AudioMixer& m) { return m.BusVolume(AudioBus::Music); }},
    {"effects", [](DefaultOptionsScreen& s, int p) { s.SetSfxPercent(p); }, "SfxVol",
     "Settings/Sfx", "Settings/SfxLabel",
     [](const AudioMixer& m) { return m.BusVolume(AudioBus::Effects); }},
};

TEST_F(DefaultOptionsScreenTest, EachSliderStoresShowsAndAppliesOnlyItsVolume) {
  for (const VolumeCase& c : kVolumes) {
    c.set(*screen_, 50);
    // The default of 1 lies outside the stored range of -80 to 0, so a missing key can't pass for
    // a value.
    EXPECT_EQ(store_->GetInt(c.key, 1), -18) << c.name;
    EXPECT_EQ(TextOf(c.label), "50 %") << c.name;
    EXPECT_EQ(SliderOf(c.slider), 50.0f) << c.name;
    // -18 dB is a gain of 10^(-18/20), about 0.126, which lies within 0.002 of 0.125.
    EXPECT_NEAR(c.gain(audio_->mixer()), 0.125f, 0.002f) << c.name;
    // Back to full before the comparison, so that each gain must read exactly 1: this one is
    // restored, and the other two were never moved.
    c.set(*screen_, 100);
    for (const VolumeCase& other : kVolumes) {
      EXPECT_EQ(other.gain(audio_->mixer()), 1.0f) << c.name << " left " << other.name;
    }
  }
}

TEST_F(DefaultOptionsScreenTest, ShowingReadsTheStoredVolumesAndOutOfRangePercentsClamp) {
  // Written straight to the store, behind the screen's back, so the labels can be right only if
  // OnShow reads the values again. -200 lies below the floor of -80 and has to show as 0 %.
  store_->SetInt("MusicVol", -3);
  store_->SetInt("SfxVol", -200);
  screen_->OnShow();
  EXPECT_EQ(TextOf("Settings/MasterLabel"), "100 %");
  EXPECT_EQ(TextOf("Settings/MusicLabel"), "90 %");
  EXPECT_EQ(TextOf("Settings/SfxLabel"), "0 %");
  // 250 is clamped to 100 %, stored as 0 dB; -10 is clamped to 0 %, stored as -80.
  screen_->SetMasterPercent(250);
  EXPECT_EQ(store_->GetInt("MasterVol", 1), 0);
  screen_->SetMasterPercent(-10);
  EXPECT_EQ(store_->GetInt("MasterVol", 1), -80);
  EXPECT_EQ(TextOf("Settings/MasterLabel"), "0 %");
}

struct QualityCase {
  int asked;
  int level;
  int stored;  // low 1, medium 2, high 3 with the controller's indices 1, 3, 5
  const char* label;
};

TEST_F(DefaultOptionsScreenTest, TheQualitySelectorSetsNamesAndKeepsTheLevel) {
  // Levels pair up into the coarse steps: 0 and 1 store 1, 2 and 3 store 2, 4 and 5 store 3.
  // Requests outside 0 to 5 are clamped first, so 9 becomes level 5 with step 3, and -2 becomes
  // level 0 with step 1.
  const QualityCase cases[] = {{0, 0, 1, "<  Very Low  >"},  {1, 1, 1, "<  Low  >"},
                               {2, 2, 2, "<  Medium  >"},    {3, 3, 2, "<  High  >"},
                               {4, 4, 3, "<  Very High  >"}, {5, 5, 3, "<  Ultra  >"},
                               {9, 5, 3, "<  Ultra  >"},     {-2, 0, 1, "<  Very Low  >"}};
  for (const QualityCase& c : cases) {
    screen_->SetQualityLevel(c.asked);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.asked;
    EXPECT_EQ(store_->GetInt("Quality", 0), c.stored) << c.asked;
    // The default of -9 is neither a level nor the -1 that stands for automatic, so a missing key
    // fails the check.
    EXPECT_EQ(store_->GetInt(AdaptQuality::kChosenLevelKey, -9), c.level)
        << c.asked << ": the level itself is kept for the next start";
    EXPECT_EQ(TextOf("Settings/Quality/QualityLabel"), c.label) << c.asked;
  }
  EXPECT_FALSE(AdaptQuality::adaptive) << "the frame rate must not undo the player's choice";
  // Going automatic keeps the current level. The last case left it at 0, which is why the label
  // below names Very Low; reordering the cases would change that text.
  screen_->SetAutomaticQuality();
  EXPECT_TRUE(AdaptQuality::adaptive);
  EXPECT_EQ(store_->GetInt(AdaptQuality::kChosenLevelKey, -9), -1);
  EXPECT_EQ(TextOf("Settings/Quality/QualityLabel"), "<  Auto: Very Low  >")
      << "Auto names the level in force";
}

TEST_F(DefaultOptionsScreenTest, WithoutAWindowTheFullscreenToggleStaysOff) {
  Toggle* toggle = Find("Settings/Fullscreen")->GetComponent<Toggle>();
  // The scene wires the toggle's change event to the screen's SetFullscreen, so this call runs it.
  // No frame follows, so the toggle must already have been set back to off, and its label with it,
  // when SetIsOn returns.
  toggle->SetIsOn(true);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(TextOf("Settings/Fullscreen/FullscreenLabel"), "Off");
}

}  // namespace
}  // namespace rb
