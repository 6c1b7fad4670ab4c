// Frame cost of the GL renderer on a fixed arena scene (about 200 lit objects, point lights,
// particles and an interface) at 1280×720 in an offscreen window, per quality level and as the
// ratio between the highest and the lowest level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/backends/sdl/SdlWindow.h"
#include "engine/render/QualityLevels.h"
#include "engine/render_gl/GLRenderer.h"

namespace rb {
namespace {

// Times whole frames of one scene built in code, so runs differ only by quality level and machine.
// ArenaFrame fills a RenderFrame from loop indices alone, with no random numbers or clock.
// MakeContext supplies the window and renderer, and both benchmarks skip themselves when no
// renderer comes back. They then pass the same constant frame to FrameSeconds repeatedly, after an
// untimed call for each level they measure.
RenderFrame ArenaFrame() {
  RenderFrame f;
  f.camera.position = {0, 6, -16};
  f.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -5, 16)), {0, 1, 0});
  f.directionalLight = {true, {0.4f, -1.0f, 0.5f}, {1, 0.95f, 0.9f}, 0.9f, true};
  f.ambientIntensity = 0.25f;
  f.fog = {true, 15.0f, 60.0f, f.camera.clearColor};
  auto checker = std::make_shared<Texture>(*Texture::Generate(128, 128, [](int x, int y) {
    // Squares of 16 texels give 8 by 8 of them in 128 texels; the even count lets the pattern
    // repeat without a seam.
    return ((x / 16) + (y / 16)) % 2 ? glm::u8vec4(200, 200, 200, 255)
                                     : glm::u8vec4(120, 120, 120, 255);
  }));
  const std::shared_ptr<const Mesh> meshes[] = {
      std::make_shared<Mesh>(Mesh::Cube()), std::make_shared<Mesh>(Mesh::Sphere()),
      std::make_shared<Mesh>(Mesh::Capsule()), std::make_shared<Mesh>(Mesh::Cylinder())};
  DrawItem ground;
  ground.mesh = std::make_shared<Mesh>(Mesh::Plane(100.0f, 10));
  ground.material.texture = checker;
  ground.material.textureScale = {25, 25};
  f.items.push_back(ground);
  for (int i = 0; i < 200; ++i) {
    DrawItem item;
    item.mesh = meshes[i % 4];
    // Twenty columns by ten rows: i = 0 lands at (-19, -6) and i = 199 at (19, 21). Since 20 is a
    // multiple of 4, each column holds a single mesh type.
    const float x = static_cast<float>(i % 20) * 2.0f - 19.0f;
    const float z = static_cast<float>(i / 20) * 3.0f - 6.0f;
    // Translate times rotate turns the object about its own vertical axis before moving it, so the
    // grid positions stay intact.
    item.model = glm::rotate(glm::translate(glm::mat4(1), {x, 1.0f, z}),
                             0.3f * static_cast<float>(i), glm::vec3(0, 1, 0));
    item.material.color = {0.3f + 0.07f * static_cast<float>(i % 10), 0.5f,
                           0.9f - 0.08f * static_cast<float>(i % 10), 1};
    if (i % 3 == 0) item.material.texture = checker;
    f.items.push_back(item);
  }
  for (int i = 0; i < 16; ++i) {
    const float x = static_cast<float>(i % 8) * 5.0f - 17.5f;
    const float z = static_cast<float>(i / 8) * 12.0f - 3.0f;
    f.pointLights.push_back(
        {true, {x, 2.0f, z}, {1.0f, 0.6f + 0.05f * static_cast<float>(i % 8), 0.4f}, 8.0f, 0.5f});
  }
  for (int i = 0; i < 500; ++i) {
    // A step of 0.37 radians puts about 17 particles on each turn of a 6 by 4 ellipse, while the
    // height climbs from 0.5 to 5.49.
    const float a = static_cast<float>(i) * 0.37f;
    f.particles.push_back(
        {{std::cos(a) * 6.0f, 0.5f + 0.01f * static_cast<float>(i), std::sin(a) * 4.0f},
         0.3f,
         {1, 0.7f, 0.2f, 0.6f}});
  }
  for (int side = 0; side < 2; ++side) {
    UiQuad back;
    // The bars span x 40 to 540 and 740 to 1240, leaving the gap where the timer sits at 560 to
    // 720.
    back.rect = {40.0f + 700.0f * static_cast<float>(side), 30, 500, 36};
    back.color = {0, 0, 0, 0.6f};
    f.ui.Add(back);
    UiQuad bar = back;
    bar.rect = {back.rect.x + 4, 34, 492, 28};
    bar.color = {0.95f, 0.8f, 0.1f, 1};
    bar.fillMethod = UiFillMethod::Horizontal;
    bar.fillAmount = 0.7f;
    f.ui.Add(bar);
    UiText name;
    name.text = side == 0 ? "PLAYER ONE" : "PLAYER TWO";
    name.rect = {back.rect.x, 70, 500, 40};
    name.fontSize = 28;
    name.outline = true;
    f.ui.Add(name);
  }
  UiText timer;
  timer.text = "60";
  timer.rect = {560, 20, 160, 60};
  timer.fontSize = 48;
  timer.align = UiTextAlign::Center;
  f.ui.Add(timer);
  return f;
}

// Members are destroyed in reverse order, so the renderer goes while its window still exists; keep
// the window declared first.
struct BenchContext {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GLRenderer> renderer;
};

BenchContext MakeContext() {
  // Must be set before the window is created, because SDL reads it when its video system starts;
  // the 1 replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  BenchContext c;
  WindowOptions options;
  options.title = "render bench";
  options.width = 1280;
  options.height = 720;
  // With vsync on, the swap could wait for the display and hide the rendering cost.
  options.vsync = false;
  c.window = SdlWindow::Create(options);
  // Without a window the renderer stays null too, so callers need to test only the renderer.
  if (c.window) c.renderer = GLRenderer::Create(c.window->DrawableSize());
  return c;
}

double FrameSeconds(BenchContext& c, const RenderFrame& frame, const QualityLevel& level) {
  const auto start = std::chrono::steady_clock::now();
  c.renderer->Render(frame, level);
  c.window->Swap();
  // Finishing inside the timed span counts work still queued after the swap, not just its
  // submission.
  c.renderer->Finish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RenderQualityLevel(benchmark::State& state) {
  BenchContext c = MakeContext();
  if (!c.renderer) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const RenderFrame frame = ArenaFrame();
  const QualityLevel& level = QualityLevels::Get(static_cast<int>(state.range(0)));
  state.SetLabel(level.name);
  FrameSeconds(c, frame, level);  // uploads and target creation happen once, before timing
  for (auto _ : state) state.SetIterationTime(FrameSeconds(c, frame, level));
}
// Both ends are included, giving six runs, each with its own context.
BENCHMARK(BM_RenderQualityLevel)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Lowest and highest level alternately in one run, so both see the same machine load.
void BM_RenderLowestVsHighest(benchmark::State& state) {
  BenchContext c = MakeContext();
  if (!c.renderer) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const RenderFrame frame = ArenaFrame();
  // Relies on the list being ordered from lowest to highest.
  const QualityLevel& lowest = QualityLevels::All().front();
  const QualityLevel& highest = QualityLevels::All().back();
  FrameSeconds(c, frame, lowest);
  FrameSeconds(c, frame, highest);
  double low = 0.0, high = 0.0;
  for (auto _ : state) {
    const double l = FrameSeconds(c, frame, lowest);
    const double h = FrameSeconds(c, frame, highest);
    low += l;
    high += h;
    // The reported time covers a pair of frames; the counters below split it by level.
    state.SetIterationTime(l + h);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["lowest_ms"] = low / n * 1000.0;
  state.counters["highest_ms"] = high / n * 1000.0;
  // A ratio of sums, not a mean of ratios: pairs of 1 and 4 ms, then 3 and 6 ms, give 10 / 4 =
  // 2.5, not 3.
  state.counters["highest_over_lowest"] = high / low;
}
BENCHMARK(BM_RenderLowestVsHighest)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
