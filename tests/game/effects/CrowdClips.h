#pragma once
#include <string>

namespace rb::test {

/// The crowd's six clips, four seconds each, as an Animation component's "clips" field.
inline const std::string kCrowdClips =
    R"([{"name": "idle", "length": 4}, {"name": "applause", "length": 4},
        {"name": "applause2", "length": 4}, {"name": "celebration", "length": 4},
        {"name": "celebration2", "length": 4}, {"name": "celebration3", "length": 4}])";

}  // namespace rb::test
