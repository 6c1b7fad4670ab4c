/*
 * Checks how the audioInstances list of an AudioManager is read from a scene. A good scene must
 * fill in the names, clips and source references without starting any sound, and leave omitted
 * fields empty. A malformed entry must make the whole load fail with a log line that names the
 * field.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"

#include "game/core/AudioManager.h"

#include "tests/support/GameFixture.h"

namespace rb {
namespace {

class AudioManagerTest : public test::GameFixture {};

TEST_F(AudioManagerTest, EntriesComeFromTheSceneAndNothingPlays) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"id": 2, "name": "Audio", "components": [{"type": "AudioManager", "audioInstances": [
      {"Name": "menu", "MusicClip": "beep", "Source": 1},
      {"Name": "silence"}
    ]}]}
  ]})"));
  // A few frames pass first, so playback started by an early update would be seen by the isPlaying
  // check. The source has playOnAwake off and cannot start by itself.
  Frames(3);
  auto& entries = Find("Audio")->GetComponent<AudioManager>()->audioInstances;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, "menu");
  ASSERT_TRUE(entries[0].MusicClip);
  EXPECT_EQ(entries[0].MusicClip->name(), "beep");
  // The scene gives the source as an object id, and loading resolves it to the AudioSource
  // component on that object.
  EXPECT_EQ(entries[0].Source.get(), Find("Music")->GetComponent<AudioSource>());
  EXPECT_FALSE(entries[0].Source->isPlaying());
  EXPECT_EQ(entries[1].Name, "silence");
  EXPECT_FALSE(entries[1].MusicClip);
  EXPECT_FALSE(entries[1].Source);
}

struct BadEntry {
  const char* entry;
  const char* message;
};

class AudioManagerBadEntry : public AudioManagerTest,
                             public ::testing::WithParamInterface<BadEntry> {};

// The log must name both the list and the fault inside the entry. A failed load must also leave no
// Audio object behind, not even one with the other entries filled in.
TEST_P(AudioManagerBadEntry, FailsTheLoadNamingTheField) {
  EXPECT_FALSE(LoadSceneText(std::string(R"({"objects": [{"id": 1, "name": "Audio", "components": [
    {"type": "AudioManager", "audioInstances": [)") +
                             GetParam().entry + "]}]}]}"));
  EXPECT_TRUE(log_.Contains("field 'audioInstances'"));
  EXPECT_TRUE(log_.Contains(GetParam().message));
  EXPECT_EQ(Find("Audio"), nullptr);
}

// The cases are a misspelt key, a value of the wrong type, a reference to id 9 in a scene that
// holds only id 1, and a bare string where an object belongs.
INSTANTIATE_TEST_SUITE_P(Cases, AudioManagerBadEntry,
                         ::testing::Values(BadEntry{R"({"Nmae": "typo"})", "Nmae: unknown field"},
                                           BadEntry{R"({"Name": 3})", "Name: wrong type"},
                                           BadEntry{R"({"Source": 9})", "Source:"},
                                           BadEntry{R"("menu")", "wrong type"}));

}  // namespace
}  // namespace rb
