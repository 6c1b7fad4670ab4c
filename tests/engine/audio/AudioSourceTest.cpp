#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Objects.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/null/NullAudioDevice.h"
#include "engine/backends/sdl/SdlAudioDevice.h"

#include "tests/support/EngineFixture.h"

namespace rb {
namespace {

/// An engine with the null audio output added as a system; frames last 0.02 s (882 frames).
class AudioSourceTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    // The base creates the engine that the audio system is added to. Audio is in place before a
    // test loads a scene, so sources that play on awake find a mixer.
    EngineFixture::SetUp();
    audio_ = std::make_unique<AudioSystem>(&NullAudioDevice::Open);
    engine_->AddSystem(*audio_);
  }
  void TearDown() override {
    EngineFixture::TearDown();  // destroys the scene while audio still runs
    audio_.reset();
  }
  void RemoveAudio() {
    // Taken out of the engine first, so that no frame can reach a system that has been destroyed.
    engine_->RemoveSystem(*audio_);
    audio_.reset();
  }

  // A failed load is reported here but does not stop the test, which goes on with a null clip.
  std::shared_ptr<AudioClip> Clip(const std::string& name) {
    std::string error;
    auto clip = engine_->assets().Get<AudioClip>(name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }
  // Gives null both when the object is missing and when it has no AudioSource.
  AudioSource* Source(const std::string& path) {
    GameObject* go = Find(path);
    return go ? go->GetComponent<AudioSource>() : nullptr;
  }
  AudioMixer& mixer() { return audio_->mixer(); }

  std::unique_ptr<AudioSystem> audio_;
};

// With playOnAwake off, the only sounds are those a test starts itself.
constexpr const char* kQuietSource = R"({"objects": [
  {"id": 1, "name": "S", "components": [{"type": "AudioSource", "playOnAwake": false}]}
]})";

TEST_F(AudioSourceTest, OneShotEndsWhenTheNullOutputHasPlayedItsLength) {
  ASSERT_TRUE(LoadSceneText(kQuietSource));
  AudioSource* s = Source("S");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(Clip("tone:440:0.1"), 0.5f);  // 4410 frames = five frames of 882
  EXPECT_TRUE(s->isPlaying());
  // Four frames use 3528 of the 4410 samples, so the sound ends in the fifth frame and not before.
  Frames(4);
  EXPECT_TRUE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(mixer().VoiceCount(), 0u);
}

// One press answered by two handlers (the navigation and the button it presses) plays its sound
// once, not twice as loud.
TEST_F(AudioSourceTest, AOneShotStartedAgainBeforeItSoundedPlaysOnce) {
  ASSERT_TRUE(LoadSceneText(kQuietSource));
  AudioSource* s = Source("S");
  auto clip = Clip("tone:440:1");
  s->PlayOneShot(clip);
  s->PlayOneShot(clip);
  EXPECT_EQ(mixer().VoiceCount(), 1u);
  s->PlayOneShot(Clip("click"));  // another sound still joins it
  EXPECT_EQ(mixer().VoiceCount(), 2u);
  Frames(1);
  s->PlayOneShot(clip);  // once the first has sounded, a new one starts
  EXPECT_EQ(mixer().VoiceCount(), 3u);
}

TEST_F(AudioSourceTest, PlayAndStopFlipIsPlayingAndTimeFollowsTheVoice) {
  ASSERT_TRUE(LoadSceneText(kQuietSource));
  AudioSource* s = Source("S");
  s->clip = Clip("tone:440:1");
  // Play uses the source's own clip and has one voice, which time() reads; PlayOneShot adds
  // separate voices beside it.
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  Frames(5);
  // Five frames of 0.02 s.
  EXPECT_NEAR(s->time(), 0.1f, 1e-6f);
  s->Play();  // starts over on the same single voice
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(mixer().VoiceCount(), 1u);
  s->PlayOneShot(Clip("click"));
  // Stop ends the one-shot along with the main voice, hence no voices are left.
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, SceneFieldsPlayOnAwakeLoopOnTheirBusAndFollowChanges) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Music", "components": [
      {"type": "AudioSource", "clip": "beep", "loop": true, "bus": "Music", "volume": 0.5}]}
  ]})"));
  AudioSource* s = Source("Music");
  ASSERT_TRUE(s && s->clip);
  EXPECT_EQ(s->clip->name(), "beep");
  EXPECT_TRUE(s->isPlaying());
  RunFor(1.0);  // well past the 0.15 s clip
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.15f);

  // Its voice is on the music bus at the source's volume.
  std::vector<float> out(2000);
  mixer().SetBusVolume(AudioBus::Effects, 0);
  mixer().Mix(out.data(), out.size() / 2);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  EXPECT_NEAR(peak, 0.25f, 0.01f);
  mixer().SetBusVolume(AudioBus::Music, 0);
  mixer().Mix(out.data(), out.size() / 2);
  EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));

  s->loop = false;  // picked up by the next Update, then the clip plays out
  Frames(1);
  RunFor(0.2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStopsOnlyThatSourcesVoices) {
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "AudioSource", "clip": "noise", "loop": true}]},
    {"id": 2, "name": "B", "components": [{"type": "AudioSource", "clip": "noise", "loop": true}]},
    {"id": 3, "name": "C", "components": [{"type": "AudioSource", "clip": "noise", "loop": true}]}
  ]})"));
  // Each source now has two voices, its looping clip and a long one-shot, so silencing one source
  // must lower the count by exactly two.
  for (const char* name : {"A", "B", "C"}) Source(name)->PlayOneShot(Clip("tone:220:5"));
  EXPECT_EQ(mixer().VoiceCount(), 6u);
  AudioSource* a = Source("A");
  AudioSource* b = Source("B");

  a->SetEnabled(false);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(mixer().VoiceCount(), 4u);
  Find("B")->SetActive(false);
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(mixer().VoiceCount(), 2u);
  Destroy(*Find("C"));
  // The count is read after a full frame, so the destruction has had time to take effect.
  Frames(1);
  EXPECT_EQ(mixer().VoiceCount(), 0u);

  // Only the clip comes back, not the one-shot that was playing before, so there is one voice and
  // not two.
  a->SetEnabled(true);  // playOnAwake starts the clip again on enable
  EXPECT_TRUE(a->isPlaying());
  EXPECT_EQ(mixer().VoiceCount(), 1u);
}

TEST_F(AudioSourceTest, BadRequestsLogAndPlayNothing) {
  ASSERT_TRUE(LoadSceneText(kQuietSource));
  AudioSource* s = Source("S");
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(log_.Contains("AudioSource on 'S': Play with no clip"));
  EXPECT_TRUE(log_.Contains("AudioSource on 'S': PlayOneShot with no clip"));
  s->clip = Clip("beep");
  // Disabled while the clip is set, so that Play is refused for being disabled and not for lack of
  // a clip.
  s->SetEnabled(false);
  s->Play();
  EXPECT_TRUE(log_.Contains("AudioSource on 'S': Play on a disabled source is ignored"));
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(mixer().VoiceCount(), 0u);
  // A clip name that cannot be loaded fails the whole scene, not just the component.
  EXPECT_FALSE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "S", "components": [{"type": "AudioSource", "clip": "tone:440"}]}]})"));
  EXPECT_TRUE(log_.Contains("sound 'tone:440' not found"));
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemSourcesAreSilent) {
  // Removed before the scene loads, so that even playing on awake finds no audio system.
  RemoveAudio();
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "S", "components": [{"type": "AudioSource", "clip": "beep"}]}]})"));
  AudioSource* s = Source("S");
  s->Play();
  // Clips still load, since they come from the asset cache and not from the audio system.
  s->PlayOneShot(Clip("click"));
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  // Running without audio is a normal state, so the sources must not log anything about it.
  EXPECT_EQ(log_.Count("AudioSource"), 0);
}

TEST_F(AudioSourceTest, DeviceOutputFallsBackToNullWithOneLineWhenNoneOpens) {
  RemoveAudio();
  ASSERT_EQ(setenv("SDL_AUDIODRIVER", "rb-no-such-driver", 1), 0);  // no real device is touched
  // The variable only needs to be set while the system is constructed, which is when the output is
  // opened. It is unset right after, so later tests do not inherit it.
  audio_ = std::make_unique<AudioSystem>(&SdlAudioDevice::OpenOrNull);
  unsetenv("SDL_AUDIODRIVER");
  engine_->AddSystem(*audio_);
  EXPECT_EQ(audio_->device().name(), "null");
  // The failed open is reported once, and the system stays usable as the current one.
  EXPECT_EQ(log_.Count("audio: "), 1);
  EXPECT_EQ(AudioSystem::Current(), audio_.get());
  // The fallback keeps time like the headless output.
  VoiceId v = mixer().Play(Clip("tone:440:0.04"), 1, false, AudioBus::Effects);
  // 0.04 s is 1764 samples, exactly two frames of 882.
  Frames(2);
  EXPECT_FALSE(mixer().IsPlaying(v));
}

// SDL's dummy driver stands in for a sound card: the device opens, pulls from the mixer on its
// own thread and closes again, without any hardware.
TEST_F(AudioSourceTest, DeviceOutputOpensThroughSdl) {
  RemoveAudio();
  ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
  audio_ = std::make_unique<AudioSystem>(&SdlAudioDevice::OpenOrNull);
  // The output is already open by now, so the variable can go before anything that might fail.
  unsetenv("SDL_AUDIODRIVER");
  engine_->AddSystem(*audio_);
  EXPECT_EQ(audio_->device().name(), "sdl");
  EXPECT_EQ(log_.Count("audio: "), 0);
  ASSERT_TRUE(LoadSceneText(R"({"objects": [
    {"id": 1, "name": "S", "components": [{"type": "AudioSource", "clip": "beep", "loop": true}]}]})"));
  // The clip loops, so the device thread cannot play it to the end before this check.
  EXPECT_TRUE(Source("S")->isPlaying());
  // Runs engine frames while the device thread is pulling from the same mixer; TearDown then
  // destroys the scene before it closes the device.
  Frames(3);
}

}  // namespace
}  // namespace rb
