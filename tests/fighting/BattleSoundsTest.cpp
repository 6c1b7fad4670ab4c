#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioDevice.h"

#include "fighting/BattleSession.h"
#include "fighting/BattleSounds.h"
#include "fighting/BattleStage.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

#include "tests/fighting/FightingFixture.h"
#include "tests/fighting/FightingScene.h"

namespace rb {
namespace {

namespace fs = std::filesystem;
using fighting::kSubUnits;

struct PanCase {
  int32_t x, left, right;  // stage pixels
  float pan;
};

TEST(BattleSoundsTest, ASoundIsPannedByWhereOnTheScreenItHappens) {
  const float edge = BattleSounds::kPanWidth;
  const PanCase cases[] = {
      {0, -100, 100, 0},              // between the fighters: the middle of the screen
      {-100, -100, 100, -edge / 3},   // at a fighter, a third of the way to the edge
      {400, -100, 100, edge},         // off the screen: no further than its edge
      {500, 200, 400, edge * 2 / 3},  // the camera follows the fighters
      {390, -500, 500, edge * 0.6f},  // and widens to keep both in view
  };
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(BattleSounds::PanOf(c.x * kSubUnits, c.left * kSubUnits, c.right * kSubUnits),
                c.pan, 1e-5f);
  }
}

// The shipped sounds in a battle on the test scene, with the null output.
class BattleSoundsStageTest : public test::FightingFixture {
 protected:
  void SetUp() override {
    FightingFixture::SetUp();
    fs::copy_file(fs::path(RB_CONTENT_DIR) / "battle.json", contentDir_ / "battle.json");
    fs::copy(fs::path(RB_CONTENT_DIR) / "fighters", contentDir_ / "fighters");
    fs::copy(fs::path(RB_CONTENT_DIR) / "sounds", contentDir_ / "sounds");
    ASSERT_TRUE(LoadSceneText(test::kFightingScene));
    Frames(1);
    session = Find("Canvas/Battle/Session")->GetComponent<BattleSession>();
    FightingFramework::Current()->battleSession = session;
    FightingConfig& config = *FightingConfig::Current();
    for (const char* name : {"Kaede", "Brann"}) {
      CharacterEntry entry;
      entry.name = name;
      config.characters.push_back(entry);
    }
    config.player1Choice = "Kaede";
    config.player2Choice = "Brann";
    stage = &engine_->world().CreateGameObject("Stage3D").AddComponent<BattleStage>();
    stage->session = session;
    audio = std::make_unique<AudioSystem>(&NullAudioDevice::Open);
  }
  void TearDown() override {
    audio.reset();
    FightingFixture::TearDown();
  }
  BattleSession* session = nullptr;
  BattleStage* stage = nullptr;
  std::unique_ptr<AudioSystem> audio;
};

TEST_F(BattleSoundsStageTest, TheFightIsCalledAndAHitSoundsOnTheDefendersSide) {
  FightingConfig::Current()->mode = FightingMode::Training;
  FightingFramework::Current()->StartBattle();
  RunFor(0.3);
  AudioMixer& mixer = audio->mixer();
  size_t most = 0;
  while (session->state()->phase == fighting::RoundPhase::Intro) {
    Frames(1);
    most = std::max(most, mixer.VoiceCount());
  }
  Frames(1);
  EXPECT_GE(std::max(most, mixer.VoiceCount()), 1u) << "the round call and Fight";
  mixer.StopAll();

  // Walk into the dummy and jab until a hit lands; the hit is heard right of the middle.
  engine_->input().QueueKey("d", true);
  RunFor(0.8);
  engine_->input().QueueKey("d", false);
  RunFor(0.5);
  mixer.StopAll();
  bool hit = false;
  for (int tries = 0; tries < 20 && !hit; ++tries) {
    engine_->input().QueueKey("j", true);
    Frames(1);
    engine_->input().QueueKey("j", false);
    for (int frame = 0; frame < 14 && !hit; ++frame) {
      Frames(1);
      for (const fighting::CueEvent& c : session->recentCues()) {
        hit |= c.cue == fighting::SoundCue::HitLight || c.cue == fighting::SoundCue::HitHeavy;
      }
      if (!hit) mixer.StopAll();  // only the hit's frame is heard below
    }
  }
  ASSERT_TRUE(hit);
  std::vector<float> block(2 * 2048);
  mixer.Mix(block.data(), 2048);
  double left = 0, right = 0;
  for (size_t i = 0; i < 2048; ++i) {
    left += block[2 * i] * block[2 * i];
    right += block[2 * i + 1] * block[2 * i + 1];
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, left * 1.05);  // just right of the fighters' middle
}

}  // namespace
}  // namespace rb
