# Headers nearly every file of the project reads: the standard containers, GLM, JSON and fmt
# (and GoogleTest in the tests). Each target compiles them once into a precompiled header, which
# keeps the clean build and the sanitizer builds short.
set(RB_COMMON_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <unordered_map>
  <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

function(rb_precompile target)
  target_precompile_headers(${target} PRIVATE ${RB_COMMON_HEADERS} ${ARGN})
endfunction()
