#pragma once
#include <string>
#include <vector>

namespace rb {

/// Targeting for one load; an empty request asks for any ad. Keywords are echoed in the response
/// information of the ad they produced.
struct AdRequest {
  /// Free-form targeting keywords.
  std::vector<std::string> keywords;
};

}  // namespace rb
