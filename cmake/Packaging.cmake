# The Debian package, built from the install rules with `cpack -G DEB` in a build folder. The
# game goes under /usr (the binary in /usr/games); the binary finds its content relative to
# itself, so the prefix the build was configured for does not matter.
set(CPACK_PACKAGE_NAME ringbound)
set(CPACK_PACKAGE_VENDOR "The Ringbound developers")
set(CPACK_PACKAGE_CONTACT "The Ringbound developers <ringbound@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player 3D fighting game")
# Debian's tools show the description in 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Two jointed 3D fighters meet on a stage in versus (against the computer at\n"
  "four levels or a second player), career and training modes, simulated at a\n"
  "steady 60 steps a second. It plays with the keyboard, the mouse or a gamepad.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The libraries the binary links come from dpkg-shlibdeps; the font is read at run time, and the
# OpenGL library is opened at run time too (through libepoxy), from GLX or EGL.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1 | libegl1")
set(CPACK_GENERATOR DEB)
include(CPack)
