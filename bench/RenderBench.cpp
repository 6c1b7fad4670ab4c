// Frame cost of the GL renderer on a fixed arena scene (about 200 lit objects, point lights,
// particles and an interface) at 1280×720 in an offscreen window, per quality level and as the
// ratio between the highest and the lowest level; and a village-sized scene (2,000 static items
// of 50 meshes, 30 skinned characters, half of it behind the camera) at the lowest and highest
// level with the draw calls each frame makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/backends/sdl/SdlWindow.h"
#include "engine/render/QualityLevels.h"
#include "engine/render_gl/GLRenderer.h"

#include "bench/VillageMesh.h"

namespace rb {
namespace {

// Builds the whole frame by hand from fixed formulas, with no random numbers or clock, so repeated
// runs and different quality levels draw the same content.
RenderFrame ArenaFrame() {
  RenderFrame f;
  f.camera.position = {0, 6, -16};
  // The camera looks from (0, 6, -16) along (0, -5, 16), which is towards the point (0, 1, 0).
  // Left-handed look-at means +z runs into the picture, so the rows of objects go away from the
  // viewer as z grows.
  f.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -5, 16)), {0, 1, 0});
  f.directionalLight = {true, {0.4f, -1.0f, 0.5f}, {1, 0.95f, 0.9f}, 0.9f, true};
  f.ambientIntensity = 0.25f;
  // The fog takes the camera's clear colour, so distant objects fade into the background instead
  // of standing out against it.
  f.fog = {true, 15.0f, 60.0f, f.camera.clearColor};
  auto checker = std::make_shared<Texture>(*Texture::Generate(128, 128, [](int x, int y) {
    // Squares of 16 texels, 8 to a side. Integer division picks the square: texel (20, 5) gives 1
    // + 0, odd, so it is light, while (20, 20) gives 1 + 1 and is dark.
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
  // 20 columns by 10 rows, x from -19 to 19 and z from -6 to 21. Item 25 is column 5, row 1, so it
  // stands at (-9, 1, -3). As 20 is a multiple of 4, a column holds one shape from front to back.
  for (int i = 0; i < 200; ++i) {
    DrawItem item;
    item.mesh = meshes[i % 4];
    const float x = static_cast<float>(i % 20) * 2.0f - 19.0f;
    const float z = static_cast<float>(i / 20) * 3.0f - 6.0f;
    // glm multiplies on the right, so the rotation applies first: the object turns about its own
    // axis and is then moved to its place. The other order would swing it around the world's
    // origin.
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
  // The particles wind up an elliptic spiral, 6 by 4 in half-width, climbing from 0.5 to 5.49 in
  // about 29 turns, so they overlap heavily instead of lying side by side.
  for (int i = 0; i < 500; ++i) {
    const float a = static_cast<float>(i) * 0.37f;
    f.particles.push_back(
        {{std::cos(a) * 6.0f, 0.5f + 0.01f * static_cast<float>(i), std::sin(a) * 4.0f},
         0.3f,
         {1, 0.7f, 0.2f, 0.6f}});
  }
  // Two bars mirrored on the 1280 pixel width: the first spans x 40 to 540, the second 740 to
  // 1240, which leaves 40 pixels at both edges.
  for (int side = 0; side < 2; ++side) {
    UiQuad back;
    back.rect = {40.0f + 700.0f * static_cast<float>(side), 30, 500, 36};
    back.color = {0, 0, 0, 0.6f};
    f.ui.Add(back);
    UiQuad bar = back;
    // Inset by 4 pixels on all sides of the 500 by 36 background: 500 - 8 = 492 and 36 - 8 = 28.
    // Change both rectangles together.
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

// A character-sized capsule bent by two joints: the lower half follows joint 0, the upper joint 1,
// blended across the middle.
std::shared_ptr<const Mesh> SkinnedCharacterMesh() {
  Mesh mesh = Mesh::Capsule(0.35f, 1.8f, 16, 6);
  // All vertices name the same joints, 0 and 1. The last two slots repeat joint 0 but get weight 0
  // below, so they add nothing.
  std::vector<glm::u16vec4> joints(mesh.Positions().size(), glm::u16vec4(0, 1, 0, 0));
  std::vector<glm::vec4> weights;
  for (const glm::vec3& p : mesh.Positions()) {
    // The blend runs from y = -0.5 to y = 0.5, and the clamp keeps both weights within 0 and 1
    // with a sum of 1. A vertex at y = 0.2 gets 0.7 of joint 1 and 0.3 of joint 0.
    const float upper = glm::clamp(p.y + 0.5f, 0.0f, 1.0f);
    weights.emplace_back(1.0f - upper, upper, 0.0f, 0.0f);
  }
  mesh.SetSkin(std::move(joints), std::move(weights));
  return std::make_shared<Mesh>(std::move(mesh));
}

// The village: its ground, 2,000 props and houses of 50 meshes in 8 materials on a grid that runs
// from behind the camera to far in front of it (half of them behind), 30 walking characters (the
// same half split), a sun with shadows and a few lamps.
RenderFrame VillageFrame() {
  RenderFrame f;
  // The camera stands at z = 0 and looks towards +z, so the sign of an item's z decides whether it
  // is in front or behind. Moving the camera changes the half split that the grid and the
  // characters are laid out for.
  f.camera.position = {0, 8, 0};
  f.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -4, 16)), {0, 1, 0});
  f.camera.farPlane = 150.0f;
  f.directionalLight = {true, {0.4f, -1.0f, 0.5f}, {1, 0.95f, 0.9f}, 0.9f, true};
  f.ambientIntensity = 0.25f;
  f.fog = {true, 40.0f, 140.0f, f.camera.clearColor};
  auto checker = std::make_shared<Texture>(*Texture::Generate(128, 128, [](int x, int y) {
    return ((x / 16) + (y / 16)) % 2 ? glm::u8vec4(200, 190, 170, 255)
                                     : glm::u8vec4(130, 120, 100, 255);
  }));
  DrawItem ground;
  ground.mesh = std::make_shared<Mesh>(bench::VillageMesh(100, 240.0f));
  ground.material.color = {0.5f, 0.65f, 0.4f, 1};
  f.items.push_back(ground);

  std::vector<std::shared_ptr<const Mesh>> meshes;
  for (int i = 0; i < 50; ++i) {
    // Sizes grow from 0.6 to 2.56, so the 50 meshes are separate objects with different geometry
    // even where the shape repeats.
    const float s = 0.6f + 0.04f * static_cast<float>(i);
    switch (i % 4) {
      case 0:
        meshes.push_back(std::make_shared<Mesh>(Mesh::Cube(s)));
        break;
      case 1:
        meshes.push_back(std::make_shared<Mesh>(Mesh::Sphere(s * 0.5f, 12 + i % 8, 8)));
        break;
      case 2:
        meshes.push_back(std::make_shared<Mesh>(Mesh::Cylinder(s * 0.4f, s * 2.0f, 10 + i % 6)));
        break;
      default:
        meshes.push_back(std::make_shared<Mesh>(Mesh::Capsule(s * 0.3f, s * 2.0f, 10, 4)));
        break;
    }
  }
  std::vector<Material> materials(8);
  for (int m = 0; m < 8; ++m) {
    materials[static_cast<size_t>(m)].color = {0.35f + 0.08f * static_cast<float>(m), 0.5f,
                                               0.85f - 0.07f * static_cast<float>(m), 1};
    if (m % 3 == 0) materials[static_cast<size_t>(m)].texture = checker;
  }
  // 40 columns × 50 rows, 2.5 m apart, rows from z = -62 (behind the camera) to z = +60.
  for (int i = 0; i < 2000; ++i) {
    DrawItem item;
    // 7 and 50 share no factor, so 50 items in a row use each mesh once: 0, 7, 14 and so on.
    // Neighbours in the list differ in mesh and in material, and the 2,000 items form 200 mesh and
    // material pairs of 10 items each.
    item.mesh = meshes[static_cast<size_t>((i * 7) % 50)];
    item.material = materials[static_cast<size_t>(i % 8)];
    const float x = static_cast<float>(i % 40) * 2.5f - 48.75f;
    // Row 24 lies at z = -2 and row 25 at z = 0.5, so 1,000 items are on either side of the
    // camera.
    const float z = static_cast<float>(i / 40) * 2.5f - 62.0f;
    item.model = glm::rotate(glm::translate(glm::mat4(1), {x, 1.0f, z}),
                             0.3f * static_cast<float>(i), glm::vec3(0, 1, 0));
    f.items.push_back(item);
  }
  const std::shared_ptr<const Mesh> character = SkinnedCharacterMesh();
  for (int i = 0; i < 30; ++i) {
    const float x = static_cast<float>(i % 10) * 4.0f - 18.0f;
    // Characters 0 to 14 stand at z = -10, -15 or -20, the others at 8, 13 or 18. The remainders
    // by 10 and by 3 together differ for all 30, so no two share a place.
    const float z = i < 15 ? -10.0f - static_cast<float>(i % 3) * 5.0f
                           : 8.0f + static_cast<float>(i % 3) * 5.0f;
    const glm::mat4 base = glm::translate(glm::mat4(1), {x, 1.2f, z});
    const glm::mat4 lean = glm::rotate(base, 0.2f * std::sin(static_cast<float>(i)), {0, 0, 1});
    SkinnedDrawItem item;
    item.mesh = character;
    item.material.color = {0.8f, 0.55f, 0.4f, 1};
    // Must be read before the two pushes below, while the size is still the index of this
    // character's first matrix: character 3 gets 6 and owns joints 6 and 7.
    item.firstJoint = static_cast<uint32_t>(f.joints.size());
    item.jointCount = 2;
    item.boundsCentre = {x, 1.2f, z};
    // Both joints keep the mesh's origin at the bounds centre and only turn about it, so leaning
    // takes no vertex farther out and one radius serves all the characters.
    item.boundsRadius = 1.3f;
    f.joints.push_back(base);
    f.joints.push_back(lean);
    f.skinnedItems.push_back(item);
  }
  for (int i = 0; i < 6; ++i) {
    f.pointLights.push_back({true,
                             {static_cast<float>(i) * 12.0f - 30.0f, 3.0f, 20.0f},
                             {1.0f, 0.7f, 0.4f},
                             10.0f,
                             0.6f});
  }
  return f;
}

// The order of the members matters: they are destroyed in reverse, so the renderer goes while the
// window it draws to still exists.
struct BenchContext {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GLRenderer> renderer;
};

// Leaves the renderer null when either the window or the renderer can't be made, so callers need
// to test only the renderer.
BenchContext MakeContext() {
  // Has to be set before SDL starts its video system, which reads the variable then. The last
  // argument overwrites a value already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  BenchContext c;
  WindowOptions options;
  options.title = "render bench";
  options.width = 1280;
  options.height = 720;
  // With vsync on, the swap could wait for the display and the timings would show its refresh rate
  // instead of the cost of the frame.
  options.vsync = false;
  c.window = SdlWindow::Create(options);
  if (c.window) c.renderer = GLRenderer::Create(c.window->DrawableSize());
  return c;
}

// Returns wall-clock seconds, the unit SetIterationTime takes. Needs a context whose window and
// renderer were both made.
double FrameSeconds(BenchContext& c, const RenderFrame& frame, const QualityLevel& level) {
  const auto start = std::chrono::steady_clock::now();
  c.renderer->Render(frame, level);
  c.window->Swap();
  // GL calls may return before their work is done, so the clock is read only after this.
  c.renderer->Finish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RenderQualityLevel(benchmark::State& state) {
  BenchContext c = MakeContext();
  if (!c.renderer) {
    state.SkipWithError("no OpenGL 3.3 context");
    // SkipWithError only marks the run as failed and does not leave the function; without the
    // return the null renderer would be used below.
    return;
  }
  const RenderFrame frame = ArenaFrame();
  const QualityLevel& level = QualityLevels::Get(static_cast<int>(state.range(0)));
  state.SetLabel(level.name);
  FrameSeconds(c, frame, level);  // uploads and target creation happen once, before timing
  for (auto _ : state) state.SetIterationTime(FrameSeconds(c, frame, level));
}
// The range includes both ends, so there are six runs, and the numbers are the indexes passed to
// QualityLevels::Get. Adding or removing a level means changing it here too.
BENCHMARK(BM_RenderQualityLevel)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Lowest and highest level alternately in one run, so both see the same machine load.
void BM_RenderLowestVsHighest(benchmark::State& state) {
  BenchContext c = MakeContext();
  if (!c.renderer) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const RenderFrame frame = ArenaFrame();
  const QualityLevel& lowest = QualityLevels::All().front();
  const QualityLevel& highest = QualityLevels::All().back();
  // Both levels are drawn once untimed, so that first-use work of either does not fall into the
  // first measured pair.
  FrameSeconds(c, frame, lowest);
  FrameSeconds(c, frame, highest);
  double low = 0.0, high = 0.0;
  for (auto _ : state) {
    const double l = FrameSeconds(c, frame, lowest);
    const double h = FrameSeconds(c, frame, highest);
    low += l;
    high += h;
    // The reported time is that of the pair; the counters below split it by level.
    state.SetIterationTime(l + h);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["lowest_ms"] = low / n * 1000.0;
  state.counters["highest_ms"] = high / n * 1000.0;
  // A ratio of sums, so slow frames weigh more than in a mean of ratios: 4 and 6 ms against 10 and
  // 20 ms gives 30 / 10 = 3.
  state.counters["highest_over_lowest"] = high / low;
}
BENCHMARK(BM_RenderLowestVsHighest)->UseManualTime()->Unit(benchmark::kMillisecond);

// The starting point of this clock has no meaning here; only the difference of two readings taken
// on the same thread does.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The village at the lowest and highest level alternately, with the draw calls of each. The CPU
// times are this thread's: with LP_NUM_THREADS=0 the software renderer does all its work here,
// which makes them steady on a busy machine where the frame times are not.
void BM_RenderVillage(benchmark::State& state) {
  BenchContext c = MakeContext();
  if (!c.renderer) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const RenderFrame frame = VillageFrame();
  const QualityLevel& lowest = QualityLevels::All().front();
  const QualityLevel& highest = QualityLevels::All().back();
  FrameSeconds(c, frame, lowest);
  // Read before the other level is drawn, so that the count belongs to this one. The frame does
  // not change, so one untimed frame is enough.
  const int lowCalls = c.renderer->Stats().drawCalls;
  FrameSeconds(c, frame, highest);
  const int highCalls = c.renderer->Stats().drawCalls;
  double low = 0.0, high = 0.0, lowCpu = 0.0, highCpu = 0.0;
  for (auto _ : state) {
    const double c0 = ThreadCpuSeconds();
    const double l = FrameSeconds(c, frame, lowest);
    // This reading both ends the lowest level's span and starts the highest level's, so no CPU
    // time between the two is lost.
    const double c1 = ThreadCpuSeconds();
    const double h = FrameSeconds(c, frame, highest);
    const double c2 = ThreadCpuSeconds();
    low += l;
    high += h;
    lowCpu += c1 - c0;
    highCpu += c2 - c1;
    state.SetIterationTime(l + h);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["lowest_ms"] = low / n * 1000.0;
  state.counters["highest_ms"] = high / n * 1000.0;
  state.counters["lowest_cpu_ms"] = lowCpu / n * 1000.0;
  state.counters["highest_cpu_ms"] = highCpu / n * 1000.0;
  state.counters["lowest_draw_calls"] = lowCalls;
  state.counters["highest_draw_calls"] = highCalls;
}
BENCHMARK(BM_RenderVillage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
