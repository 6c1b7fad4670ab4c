#pragma once
#include "ads/AdSize.h"
#include "ads/BannerPosition.h"

namespace rb {

/// A loaded banner on screen: where it is anchored and its pixel size.
struct ShownBanner {
  BannerPosition position;
  AdSize size;
};

}  // namespace rb
