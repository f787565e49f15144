# Every folder of platform/ and src/ is an object library made of the .cpp files it holds.
# Folders are listed by their parent; new files are picked up at the next configure.


# rz_group(<static library> <folder prefix> <subfolder>...): one object library per subfolder,
# gathered into one static library.
function(rz_group lib prefix)
  set(objects)
  set(all_targets)
  foreach(sub ${ARGN})
    string(REPLACE "/" "_" name ${sub})
    set(target ${lib}_${name})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    if(sources)
      add_library(${target} OBJECT ${sources})
      target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/src)
      list(APPEND objects $<TARGET_OBJECTS:${target}>)
      list(APPEND all_targets ${target})
    endif()
  endforeach()
  # A group may still be empty: the placeholder keeps the library well-formed.
  set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${lib}_placeholder.cpp)
  # Written only when its text changes: a rewrite at every configure would make everything
  # that links the library stale.
  file(CONFIGURE OUTPUT ${placeholder} CONTENT "namespace { [[maybe_unused]] int ${lib}_placeholder; }\n")
  add_library(${lib} STATIC ${placeholder} ${objects})
  set_target_properties(${lib} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/src)
  set(${lib}_OBJECT_TARGETS ${all_targets} PARENT_SCOPE)
endfunction()
