# Headers nearly every file of the project reads: the standard containers, GLM, JSON and fmt
# (and GoogleTest in the tests). They are compiled into a precompiled header once per build, by
# a target of its own, and every module reuses it (the tests reuse a second one that adds
# GoogleTest): one header compiled per build instead of one per target keeps the clean build and
# the sanitizer builds short. The compilers take a header made with other macro definitions as
# long as the header does not read them (-Winvalid-pch, an error here, says when one would not).
set(RB_COMMON_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <unordered_map>
  <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
set(RB_COMMON_LIBS glm::glm fmt::fmt nlohmann_json::nlohmann_json)
# GCC's standard headers read _REENTRANT, which SDL's flags define for the targets that use SDL;
# defined for all, the one header fits all (the game is threaded throughout anyway).
add_compile_definitions(_REENTRANT)

# The test programs' own sources: in Release they are optimised less (-O1) than the libraries
# (-O3) they test, which are built as shipped; that makes them much quicker to compile.
# At -O1, GCC 12 takes a std::optional<std::string> that was just assigned for one that may be
# uninitialised (GCC bug 105562) once a batch inlines enough of it; the warning is wrong there, so
# the test programs of that compiler leave it out.
function(rb_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-maybe-uninitialized>)
  endif()
endfunction()

# rb_precompile_donor(NAME LIBS... HEADERS...): a library of one empty file that compiles the
# shared header from `HEADERS` with the flags of `LIBS`.
function(rb_precompile_donor name)
  cmake_parse_arguments(D "" "" "LIBS;HEADERS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the shared precompiled header.\n")
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE ${D_LIBS})
  target_precompile_headers(${name} PRIVATE ${D_HEADERS})
endfunction()

rb_precompile_donor(rb_pch LIBS ${RB_COMMON_LIBS} HEADERS ${RB_COMMON_HEADERS})
rb_precompile_donor(rb_test_pch LIBS ${RB_COMMON_LIBS} GTest::gtest GTest::gmock
  HEADERS ${RB_COMMON_HEADERS} <gtest/gtest.h>)
rb_test_compile_options(rb_test_pch)

# rb_precompile(target [TESTS]): the target reads the common headers precompiled (with
# GoogleTest for TESTS).
function(rb_precompile target)
  cmake_parse_arguments(P "TESTS" "" "" ${ARGN})
  if(P_TESTS)
    target_precompile_headers(${target} REUSE_FROM rb_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM rb_pch)
  endif()
endfunction()
