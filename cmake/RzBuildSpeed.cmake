# How the build compiles and links, whatever the targets: included by the top-level CMakeLists.txt
# before any target is made, so that every library and program of every folder gets it.

# The linker: lld where it is installed (it links the large sanitized test programs several times
# faster than the default linker), the default linker where it is not.
option(RZ_LLD "Link with lld when it is installed" ON)
if(RZ_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" RZ_HAVE_LLD)
  if(RZ_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The sanitized build keeps line tables only by default: a sanitizer's report names the function,
# file and line of each frame from them, and full debug information would make the objects twice
# as long to write and the programs several times as long to link. "full" keeps everything, for a
# debugger that shows local variables.
set(RZ_SANITIZE_DEBUG_INFO "lines" CACHE STRING "Debug information of the sanitized build: lines or full")
set_property(CACHE RZ_SANITIZE_DEBUG_INFO PROPERTY STRINGS lines full)
if(RZ_SANITIZE AND RZ_SANITIZE_DEBUG_INFO STREQUAL "lines")
  # Comes after the build type's -g on the command line, and the last level given wins.
  add_compile_options(-g1)
endif()
