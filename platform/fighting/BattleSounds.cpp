#include "fighting/BattleSounds.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"

#include "engine/assets/AssetCache.h"
#include "engine/audio/AudioSystem.h"

namespace rb {
namespace {

using fighting::SoundCue;

// A missing sound is reported the first time a battle asks for it, not at every battle.
bool FirstReport(const std::string& name) {
  static std::set<std::string> reported;
  return reported.insert(name).second;
}

std::string StepSound(const std::string& stage) {
  std::string name = stage.starts_with("stage_") ? stage.substr(6) : stage;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return "step_" + name;
}

// Half the screen's width in stage sub-units, with the fighters `apart`: the camera frames both
// with a margin and never closes in further than a minimum width.
constexpr int32_t kMinHalfScreen = 300 * fighting::kSubUnits;
constexpr int32_t kScreenMargin = 150 * fighting::kSubUnits;

}  // namespace

const std::array<float, fighting::kCueSounds.size()> BattleSounds::kVolumes = {
    0.75f,                                      // hit light
    0.8f,                                       // hit heavy
    0.85f,                                      // hit super
    0.7f,                                       // block
    0.6f,                                       // whiff
    0.8f,                                       // throw
    0.7f,                                       // throw escape
    0.7f,                                       // knockdown
    0.7f,                                       // ko
    0.5f,                                       // crowd
    0.7f,                                       // super start
    0.5f,                                       // step
    0.9f,  0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f,  // the calls
};

void BattleSounds::Load(const std::string& stage) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    const auto cue = static_cast<SoundCue>(i);
    const std::string name =
        cue == SoundCue::Step ? StepSound(stage) : std::string(fighting::kCueSounds[i]);
    clips_[i] = nullptr;
    if (cue == SoundCue::Step && stage.empty()) continue;  // no stage, no floor to step on
    std::string error;
    clips_[i] = AssetCache::Current().Get<AudioClip>(name, error);
    if (!clips_[i] && FirstReport(name)) Log::Error("audio", "battle sound: {}", error);
  }
  playedFrame_ = UINT32_MAX;
}

float BattleSounds::PanOf(int32_t x, int32_t left, int32_t right) {
  const int64_t mid = (static_cast<int64_t>(left) + right) / 2;
  const int64_t half =
      std::max<int64_t>(kMinHalfScreen, std::llabs(right - left) / 2 + kScreenMargin);
  const float at = static_cast<float>(x - mid) / static_cast<float>(half);
  return kPanWidth * std::clamp(at, -1.0f, 1.0f);
}

void BattleSounds::Play(const std::vector<fighting::CueEvent>& cues,
                        const fighting::BattleState& state) {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio || cues.empty() || state.frame == playedFrame_) return;
  playedFrame_ = state.frame;
  AudioMixer& mixer = audio->mixer();
  for (const fighting::CueEvent& cue : cues) {
    const auto i = static_cast<size_t>(cue.cue);
    if (i >= clips_.size() || !clips_[i]) continue;
    const float pan =
        fighting::IsCall(cue.cue) ? 0 : PanOf(cue.x, state.fighters[0].x, state.fighters[1].x);
    mixer.Play(clips_[i], kVolumes[i], false, AudioBus::Effects, pan);
    if (fighting::IsCall(cue.cue)) mixer.DuckMusic(kDuckGain, clips_[i]->length());
    Log::Debug("audio", "battle sound {} (pan {:.2f}) at frame {}", clips_[i]->name(), pan,
               mixer.FramesMixed());
  }
}

}  // namespace rb
