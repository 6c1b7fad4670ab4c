#pragma once

namespace rb {

/// Pixel size of a banner.
class AdSize {
 public:
  /// Full-width adaptive banner for a screen `widthPx` wide; the height follows from the width
  /// (15 % of it, kept between 50 and 90 pixels).
  static AdSize AnchoredAdaptive(int widthPx);

  /// Width in pixels.
  int Width() const { return width_; }
  /// Height in pixels.
  int Height() const { return height_; }

  /// Same width and height.
  bool operator==(const AdSize&) const = default;

 private:
  AdSize(int width, int height) : width_(width), height_(height) {}
  int width_;
  int height_;
};

}  // namespace rb
