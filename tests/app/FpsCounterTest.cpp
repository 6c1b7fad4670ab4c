/*
 * Runs the game headless through a short scenario until a banner is up, then checks that no shown
 * banner covers the FPS label. The label's rectangle comes from the UI canvas and the banner's
 * from the ad overlay, so one is converted before the two are compared. A failed scenario ends the
 * test first, since the comparison needs the banner on screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/ui/RectTransform.h"

#include "app/AdOverlay.h"
#include "app/Application.h"
#include "app/ScenarioRunner.h"

namespace rb {
namespace {

// Strict comparisons: rectangles that only share an edge, such as 0..10 and 10..20, do not
// overlap.
bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

// The main scene's FPS counter sits clear of the banner the game shows over the menu, so the
// banner never hides it.
TEST(FpsCounterTest, TheCounterIsClearOfTheMenusBanner) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rb-fps-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  CommandLine commandLine;
  commandLine.headless = true;
  commandLine.dataDir = dir / "data";
  commandLine.scenario = dir / "banner.scenario";
  std::ofstream(*commandLine.scenario) << "ads appopen nofill\n"
                                          "wait 3\n"
                                          "expect scene 1\n"
                                          "expect ad showing banner\n";
  Application app(commandLine);
  ASSERT_TRUE(app.Start());
  ScenarioRunner runner(app);
  ASSERT_EQ(runner.Run(*commandLine.scenario), 0);

  GameObject* label = app.engine().world().FindByPath("Canvas/FpsLabel");
  ASSERT_NE(label, nullptr);
  // The canvas counts from the bottom-left, the overlay from the top-left.
  const Rect canvas = label->GetComponent<RectTransform>()->CanvasRect();
  // Flips y to the top edge: on a canvas 720 high, a label at y 680 and 30 high starts 10 from the
  // top.
  const UiRect counter{canvas.x, RectTransform::kCanvas.height - canvas.y - canvas.height,
                       canvas.width, canvas.height};
  const auto banners = app.ads().sdk().ShownBanners();
  // With no banner the loop below would pass without checking anything.
  ASSERT_FALSE(banners.empty());
  for (const ShownBanner& banner : banners) {
    const UiRect strip = AdOverlay::BannerRect(banner);
    EXPECT_FALSE(Overlap(counter, strip))
        << "counter at " << counter.x << ", " << counter.y << " (" << counter.width << " x "
        << counter.height << "), banner at " << strip.x << ", " << strip.y << " (" << strip.width
        << " x " << strip.height << ")";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rb
