# The shipping build (Release) takes Debian's hardening flags from dpkg-buildflags: the stack
# protector, fortified C library calls and format checks when compiling; a read-only relocation
# table, bound at start, when linking (relro, bind-now). The build type keeps its own
# optimisation and debug settings. Not with a sanitizer (which replaces the same C library calls)
# or the fuzz build, and only where dpkg-buildflags exists.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT RB_SANITIZE AND NOT RB_TSAN AND NOT RB_FUZZ)
  find_program(RB_DPKG_BUILDFLAGS dpkg-buildflags)
  if(RB_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
          ${RB_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(O|g$|ffile-prefix-map)")
      if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
    endforeach()
  else()
    message(STATUS "dpkg-buildflags not found: the Release build is not hardened")
  endif()
endif()
