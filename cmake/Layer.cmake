# Every library of the project is a module: the .cpp files of one folder (not its subfolders), so
# adding a class never means editing a build file, and a folder is exactly one target.
#
#   rb_module(NAME DIR folder ROOT include-root DEPS rb_targets... PUBLIC_LIBS ... PRIVATE_LIBS ...)
#
# DEPS are the modules it may include; PUBLIC_LIBS the third-party libraries its headers need;
# PRIVATE_LIBS those only its sources use. A module includes its headers as "prefix/folder/X.h"
# from ROOT, and links PRIVATE what no header of it exposes, so a module that includes something
# it does not depend on fails to build.
function(rb_module name)
  cmake_parse_arguments(M "" "DIR;ROOT" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${M_ROOT})
    target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_PUBLIC_LIBS} PRIVATE ${M_PRIVATE_LIBS})
    rb_precompile(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${M_ROOT})
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_PUBLIC_LIBS})
  endif()
endfunction()
