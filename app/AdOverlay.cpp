/*
 * Once a frame, input handling copies the ad state out of the SDK, acts on a close request and
 * blocks or frees the UI events; drawing later works only from those copies. Hit testing and
 * drawing take the close control from the same function, so what is lit or clicked matches what is
 * seen. Layout is in a fixed 1280 by 720 space with the origin at the top-left. Input has to be
 * handled before drawing, or the picture shows the previous frame's ads.
 */
#include "app/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/InputState.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiEventSystem.h"

namespace rb {
namespace {

constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
// Centred on the reference screen: 240 + 800 + 240 = 1280 across and 110 + 500 + 110 = 720 down.
// The close control and the texts are placed relative to it, so they move along with it.
constexpr UiRect kPanel{240.0f, 110.0f, 800.0f, 500.0f};

bool Contains(const UiRect& rect, float x, float y) {
  // All four edges count as inside.
  return x >= rect.x && x <= rect.x + rect.width && y >= rect.y && y <= rect.y + rect.height;
}

std::string FormatTitle(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::AppOpen:
      return "App open";
    case AdFormat::Rewarded:
      return "Rewarded";
  }
  // Reached only by a value outside the listed formats.
  return "Ad";
}

std::string CountdownText(const PresentedAdInfo& ad) {
  // Rounded up, so 0.2 s left still reads as 1 and the closing text appears only once nothing is
  // left.
  const int seconds = static_cast<int>(std::ceil(ad.secondsLeft));
  if (ad.format == AdFormat::Rewarded) {
    return seconds > 0 ? "Reward in " + std::to_string(seconds) + " s"
                       : "Reward earned: close the ad to collect it";
  }
  return seconds > 0 ? "Ends in " + std::to_string(seconds) + " s" : "You can close the ad";
}

UiText Label(std::string text, UiRect rect, float size, glm::vec4 color) {
  UiText label;
  label.text = std::move(text);
  label.rect = rect;
  label.fontSize = size;
  label.color = color;
  label.align = UiTextAlign::Center;
  label.verticalAlign = UiTextVerticalAlign::Middle;
  return label;
}

UiQuad Solid(UiRect rect, glm::vec4 color) {
  UiQuad quad;
  quad.rect = rect;
  quad.color = color;
  return quad;
}

}  // namespace

AdOverlay::AdOverlay(AdsSdk& sdk, InputState& input, UiEventSystem& uiEvents)
    : sdk_(sdk), input_(input), uiEvents_(uiEvents) {}

UiRect AdOverlay::CloseRect() {
  // Gives x 984 to 1028 and y 122 to 166: a 12 pixel margin to the panel's right edge, and above
  // and below within the 68 pixel title bar.
  return {kPanel.x + kPanel.width - 56.0f, kPanel.y + 12.0f, 44.0f, 44.0f};
}

UiRect AdOverlay::BannerRect(const ShownBanner& banner) {
  // An oversized banner is cut to the screen, which keeps the offsets below from going negative. A
  // 320 by 50 banner at the bottom lands at x 480, y 670.
  const float width = std::min(static_cast<float>(banner.size.Width()), kScreenWidth);
  const float height = std::min(static_cast<float>(banner.size.Height()), kScreenHeight);
  const float left = 0.0f, centreX = (kScreenWidth - width) / 2.0f, right = kScreenWidth - width;
  const float top = 0.0f, middleY = (kScreenHeight - height) / 2.0f,
              bottom = kScreenHeight - height;
  switch (banner.position) {
    case BannerPosition::Top:
      return {centreX, top, width, height};
    case BannerPosition::Bottom:
      return {centreX, bottom, width, height};
    case BannerPosition::TopLeft:
      return {left, top, width, height};
    case BannerPosition::TopRight:
      return {right, top, width, height};
    case BannerPosition::BottomLeft:
      return {left, bottom, width, height};
    case BannerPosition::BottomRight:
      return {right, bottom, width, height};
    case BannerPosition::Center:
      return {centreX, middleY, width, height};
  }
  // A position outside the listed ones falls back to bottom centre.
  return {centreX, bottom, width, height};
}

void AdOverlay::OnInput() {
  presented_ = sdk_.PresentedAd();
  banners_ = sdk_.ShownBanners();
  closeHovered_ = false;
  if (presented_) {
    // The pointer counts from the bottom-left; the overlay is laid out from the top-left.
    const Vector2 pointer = input_.pointer();
    // A pointer y of 570 becomes 150, which is within the control's height.
    closeHovered_ = Contains(CloseRect(), pointer.x, kScreenHeight - pointer.y);
    const bool clicked = closeHovered_ && input_.GetMouseButtonUp(0);
    if (clicked || input_.GetButtonDown("Cancel")) {
      sdk_.ClosePresentedAd();
      // Asked again after the close, so that the blocking below and this frame's drawing follow
      // the SDK's new state, not the copy taken above.
      presented_ = sdk_.PresentedAd();
    }
    // Every press made over the ad was the ad's, the one that closed it too: the screen beneath
    // must not also take it (Escape would open the menu's quit question).
    input_.ConsumeEdges();
  }
  // Set on every call, with or without an ad, so the block also lifts once no ad is presented.
  uiEvents_.SetBlocked(presented_.has_value());
}

void AdOverlay::AppendUi(UiDrawList& out) {
  for (const ShownBanner& banner : banners_) {
    const UiRect rect = BannerRect(banner);
    out.Add(Solid(rect, {0.95f, 0.95f, 0.92f, 1.0f}));
    out.Add(Solid({rect.x, rect.y, rect.width, 2.0f}, {0.75f, 0.6f, 0.1f, 1.0f}));
    out.Add(Label("Advertisement  |  Test banner", rect, 18.0f, {0.2f, 0.2f, 0.2f, 1.0f}));
  }
  // Added after the banners, so the dimming layer covers them too.
  if (presented_) AppendFullScreen(*presented_, out);
}

void AdOverlay::AppendFullScreen(const PresentedAdInfo& ad, UiDrawList& out) const {
  out.Add(Solid({0.0f, 0.0f, kScreenWidth, kScreenHeight}, {0.0f, 0.0f, 0.0f, 0.8f}));
  out.Add(Solid(kPanel, {0.13f, 0.15f, 0.2f, 1.0f}));
  out.Add(Solid({kPanel.x, kPanel.y, kPanel.width, 68.0f}, {0.75f, 0.6f, 0.1f, 1.0f}));
  out.Add(Label("Advertisement", {kPanel.x, kPanel.y, kPanel.width, 68.0f}, 34.0f,
                {0.1f, 0.1f, 0.1f, 1.0f}));
  out.Add(Label(FormatTitle(ad.format) + " ad", {kPanel.x, kPanel.y + 150.0f, kPanel.width, 80.0f},
                48.0f, {1.0f, 1.0f, 1.0f, 1.0f}));
  out.Add(Label("Test ad from the Ringbound ads SDK",
                {kPanel.x, kPanel.y + 240.0f, kPanel.width, 40.0f}, 22.0f,
                {0.7f, 0.75f, 0.8f, 1.0f}));
  out.Add(Label(CountdownText(ad), {kPanel.x, kPanel.y + 380.0f, kPanel.width, 60.0f}, 30.0f,
                {1.0f, 0.85f, 0.3f, 1.0f}));
  const UiRect close = CloseRect();
  // Uses the hover result from the last input pass.
  out.Add(Solid(close, closeHovered_ ? glm::vec4{0.9f, 0.3f, 0.25f, 1.0f}
                                     : glm::vec4{0.25f, 0.25f, 0.28f, 1.0f}));
  out.Add(Label("X", close, 28.0f, {1.0f, 1.0f, 1.0f, 1.0f}));
}

}  // namespace rb
