#include "engine/audio/ClipGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace rb {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr float kToneAmplitude = 0.5f;

size_t FramesFor(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// A sine of `hertz` with `amplitude`, appended to `out` for `frames` frames; `phase` carries on
// across calls so consecutive notes join without a jump.
void AppendSine(std::vector<float>& out, double hertz, size_t frames, float amplitude,
                double& phase) {
  const double step = 2 * std::numbers::pi * hertz / kRate;
  for (size_t i = 0; i < frames; ++i) {
    out.push_back(amplitude * static_cast<float>(std::sin(phase)));
    phase += step;
  }
}

// Short linear fades at both ends (5 ms, or a quarter of a very short clip) so a clip starts
// and stops without a click.
void FadeEnds(std::vector<float>& s) {
  size_t fade = std::min<size_t>(FramesFor(0.005), s.size() / 4);
  for (size_t i = 0; i < fade; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(fade);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

// Exponential decay with time constant `tau` seconds, starting at frame `from`.
void Decay(std::vector<float>& s, size_t from, double tau) {
  for (size_t i = from; i < s.size(); ++i) {
    s[i] *= static_cast<float>(std::exp(-static_cast<double>(i - from) / kRate / tau));
  }
}

// Scales so the loudest sample has magnitude `peak`.
void Normalise(std::vector<float>& s, float peak) {
  float max = 0;
  for (float v : s) max = std::max(max, std::abs(v));
  if (max > 0) {
    for (float& v : s) v *= peak / max;
  }
}

// White noise in -1..1 from a fixed-seed xorshift, so generated sounds repeat exactly.
std::vector<float> WhiteNoise(size_t frames) {
  std::vector<float> out(frames);
  std::uint32_t x = 0x9E3779B9u;
  for (float& v : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v = static_cast<float>(x) / 2147483648.0f - 1.0f;
  }
  return out;
}

bool ParseNumber(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// "tone:HERTZ:SECONDS".
bool Tone(std::string_view params, std::vector<float>& out, std::string& error) {
  size_t colon = params.find(':');
  double hertz = 0, seconds = 0;
  if (colon == std::string_view::npos || !ParseNumber(params.substr(0, colon), hertz) ||
      !ParseNumber(params.substr(colon + 1), seconds) || hertz < 1 || hertz > 20000 ||
      seconds <= 0 || seconds > 60 || FramesFor(seconds) == 0) {
    error = "bad tone: expected tone:HERTZ:SECONDS with 1..20000 Hz and 0..60 s";
    return false;
  }
  double phase = 0;
  AppendSine(out, hertz, FramesFor(seconds), kToneAmplitude, phase);
  FadeEnds(out);
  return true;
}

}  // namespace

bool ClipGenerator::Generate(const std::string& name, std::vector<float>& out, std::string& error) {
  out.clear();
  double phase = 0;
  if (name == "beep") {
    AppendSine(out, 880, FramesFor(0.15), kToneAmplitude, phase);
    FadeEnds(out);
  } else if (name == "click") {
    AppendSine(out, 1500, FramesFor(0.03), 0.6f, phase);
    Decay(out, 0, 0.006);
    FadeEnds(out);
    Normalise(out, 0.6f);
  } else if (name == "coin") {
    // Two rising notes, the second ringing out.
    AppendSine(out, 988, FramesFor(0.08), 0.45f, phase);
    size_t second = out.size();
    AppendSine(out, 1319, FramesFor(0.22), 0.45f, phase);
    Decay(out, second, 0.08);
    FadeEnds(out);
  } else if (name == "whoosh") {
    // Noise through a low-pass filter whose cut-off sweeps up and back, under a swell.
    out = WhiteNoise(FramesFor(0.4));
    float state = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      double t = static_cast<double>(i) / static_cast<double>(out.size());
      double swell = std::sin(std::numbers::pi * t);
      float k = static_cast<float>(0.02 + 0.2 * swell);
      state += k * (out[i] - state);
      out[i] = state * static_cast<float>(swell);
    }
    Normalise(out, 0.5f);
  } else if (name == "noise") {
    out = WhiteNoise(FramesFor(0.5));
    for (float& v : out) v *= kToneAmplitude;
    FadeEnds(out);
  } else if (name.starts_with("tone:")) {
    return Tone(std::string_view(name).substr(5), out, error);
  } else {
    error = "not a generated sound (beep, click, coin, whoosh, noise, tone:HERTZ:SECONDS)";
    return false;
  }
  return true;
}

}  // namespace rb
