find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
if(RB_BENCH)
  find_package(benchmark REQUIRED)
endif()
# stb ships as headers (and a small library) under /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

# Bullet in double precision. Debian ships both builds side by side: the plain names (which
# pkg-config links) are single precision, the double ones end in "-float64". Its headers change
# their layout with the setting, so every user compiles with the same definition, and links the
# libraries of that build (mixing them links, then corrupts memory).
find_path(BULLET_INCLUDE_DIR btBulletDynamicsCommon.h PATH_SUFFIXES bullet REQUIRED)
add_library(rb_bullet INTERFACE)
foreach(part BulletDynamics BulletCollision LinearMath)
  find_library(BULLET_${part}_LIBRARY ${part}-float64 REQUIRED)
  target_link_libraries(rb_bullet INTERFACE ${BULLET_${part}_LIBRARY})
endforeach()
target_include_directories(rb_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIR})
target_compile_definitions(rb_bullet INTERFACE BT_USE_DOUBLE_PRECISION)
find_package(box2d REQUIRED)
# Recast/Detour ship neither a CMake package nor pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(rb_recast INTERFACE)
target_include_directories(rb_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(rb_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
