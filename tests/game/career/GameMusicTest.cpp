#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioDevice.h"

#include "fighting/BattleInterface.h"
#include "fighting/BattleSounds.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

#include "game/career/CareerRun.h"
#include "game/career/GameMusic.h"

#include "tests/game/career/GameHooksScene.h"
#include "tests/support/GameFixture.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// The game's screens with the shipped tracks and the null output, which the engine moves on by
// the hand-driven clock every frame.
class GameMusicTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const auto& [name, text] : test::kGameHooksFighters) WriteTemplate(name, text);
    CareerRun::Get() = {};
    fs::copy(fs::path(RB_CONTENT_DIR) / "sounds", contentDir_ / "sounds");
    fs::copy(fs::path(RB_CONTENT_DIR) / "music", contentDir_ / "music");
    audio_ = std::make_unique<AudioSystem>(&NullAudioDevice::Open);
    engine_->AddSystem(*audio_);
    ASSERT_TRUE(LoadSceneText(test::kGameHooksScene));
    music_ = &Find("Framework")->AddComponent<GameMusic>();
    Frames(1);
  }
  void TearDown() override {
    engine_->RemoveSystem(*audio_);
    audio_.reset();
    GameFixture::TearDown();
  }
  FightingFramework& framework() { return *FightingFramework::Current(); }
  FightingConfig& config() { return *FightingConfig::Current(); }
  FightingScreen* screen(const std::string& name) {
    return Find("Canvas/" + name)->GetComponent<FightingScreen>();
  }
  AudioMixer& mixer() { return audio_->mixer(); }
  // Frames until the music is at its full volume, at most `limit`.
  int SettleFrames(int limit = 100) {
    int frames = 0;
    while (frames < limit && std::abs(mixer().MusicGain() - GameMusic::kVolume) > 1e-4f) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  int Starts() const { return log_.Count(" starts at frame"); }

  std::unique_ptr<AudioSystem> audio_;
  GameMusic* music_ = nullptr;
};

TEST_F(GameMusicTest, EachScreenPlaysItsTrack) {
  struct Case {
    const char* screen;
    FightingMode mode;
    int stage;
    const char* track;
  };
  const Case cases[] = {
      {"MainMenu", FightingMode::Versus, 0, "music_menu"},
      {"Versus", FightingMode::Versus, 0, "music_menu"},
      {"Characters", FightingMode::Story, 0, "music_menu"},
      {"Stages", FightingMode::Story, 0, "music_map"},    // the career's level map
      {"Stages", FightingMode::Versus, 0, "music_menu"},  // choosing a stage for versus
      {"Loading", FightingMode::Story, 1, "music_dojo"},
      {"Battle", FightingMode::Story, 1, "music_dojo"},
      {"Pause", FightingMode::Story, 1, "music_dojo"},
      {"Battle", FightingMode::Training, 0, "music_harbour"},
      {"GameOver", FightingMode::Story, 0, "music_menu"},
      {"Result", FightingMode::Versus, 0, "music_menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(static_cast<int>(c.mode)));
    config().mode = c.mode;
    config().selectedStage = c.stage;
    framework().ShowScreen(screen(c.screen), false);
    Frames(1);
    EXPECT_EQ(music_->track(), c.track);
    EXPECT_LT(SettleFrames(), 100) << "the track plays at its volume";
  }
  EXPECT_FALSE(log_.Contains("music:")) << "every track opened";
  // No screen shown (the customization takes over): the menu's track goes on.
  framework().HideScreen();
  Frames(5);
  EXPECT_EQ(music_->track(), "music_menu");
  EXPECT_FLOAT_EQ(mixer().MusicGain(), GameMusic::kVolume);
}

// Frame by frame through a screen change: the menu's track fades out, the map's fades in, and
// neither jumps by more than one frame's share of its fade. A screen with the same track lets it
// play on.
TEST_F(GameMusicTest, AScreenChangeFadesTheTrackOutAndTheNextInUnlessItIsTheSame) {
  frameTime = 1.0 / 60;
  SettleFrames();
  ASSERT_EQ(music_->track(), "music_menu");
  ASSERT_EQ(Starts(), 1);

  framework().ShowScreen(screen("Characters"), true);
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    ASSERT_FLOAT_EQ(mixer().MusicGain(), GameMusic::kVolume) << "frame " << frame;
  }
  EXPECT_EQ(Starts(), 1) << "the same track is not started again";

  config().mode = FightingMode::Story;
  framework().ShowScreen(screen("Stages"), true);
  const float step = GameMusic::kVolume * static_cast<float>(frameTime) / GameMusic::kFadeSeconds;
  float last = mixer().MusicGain();
  int out = 0, in = 0;
  bool silent = false;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    const float gain = mixer().MusicGain();
    ASSERT_LE(std::abs(gain - last), step * 1.05f) << "frame " << frame;
    if (!silent && gain < last) ++out;
    if (gain == 0) silent = true;
    if (silent && gain > last) ++in;
    last = gain;
  }
  EXPECT_TRUE(silent);
  EXPECT_EQ(music_->track(), "music_map");
  EXPECT_EQ(Starts(), 2);
  const int fadeFrames = static_cast<int>(std::lround(GameMusic::kFadeSeconds / frameTime));
  EXPECT_NEAR(out, fadeFrames, 2);
  EXPECT_NEAR(in, fadeFrames, 2);
  EXPECT_FLOAT_EQ(last, GameMusic::kVolume);
}

// The stage's track goes down under the battle's round call and comes back after it.
TEST_F(GameMusicTest, TheStagesTrackIsDuckedUnderTheRoundCall) {
  frameTime = 1.0 / 60;
  config().mode = FightingMode::Training;
  framework().ShowScreen(screen("Battle"), false);
  SettleFrames(200);
  ASSERT_EQ(music_->track(), "music_harbour");
  BattleSounds sounds;
  sounds.Load("");
  fighting::BattleState state;
  state.frame = 1;
  sounds.Play({{fighting::SoundCue::CallRound1}}, state);
  float lowest = 1;
  int frames = 0;
  do {
    Frames(1);
    ++frames;
    lowest = std::min(lowest, mixer().MusicGain());
  } while (frames < 600 && mixer().MusicGain() < GameMusic::kVolume - 1e-4f);
  EXPECT_NEAR(lowest, GameMusic::kVolume * BattleSounds::kDuckGain, 1e-4f);
  EXPECT_LT(frames, 600) << "the music comes back after the call";
  EXPECT_GT(frames, 30) << "and stays down while the call speaks";
}

}  // namespace
}  // namespace rb
