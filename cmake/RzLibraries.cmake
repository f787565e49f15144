# The layers of platform/ and src/: one static library a folder, listed from the bottom up (the
# order is the layer map of the README). A folder's library links the one just below it, so it
# links every folder below; and it sees only those folders through its includes: its include
# folder is a folder of the build holding a link to each folder it may use (its own, the folders
# below it in its group, and every folder of the groups below). An include of a folder above does
# not build.

# rz_layers(<group> FOLDERS <folder>... [BELOW <group>]): the libraries <group>_<folder>, and
# <group>, an interface library that stands for the whole group (it links the top folder and
# gives the whole of platform/ and src/ to its users: the program, the tests, the benchmarks).
function(rz_layers group)
  cmake_parse_arguments(arg "" "BELOW" "FOLDERS" ${ARGN})
  set(visible)
  set(below_target)
  if(arg_BELOW)
    get_property(visible GLOBAL PROPERTY RZ_LAYERS_VISIBLE_${arg_BELOW})
    get_property(below_target GLOBAL PROPERTY RZ_LAYERS_TOP_${arg_BELOW})
  endif()
  foreach(folder ${arg_FOLDERS})
    list(APPEND visible ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    set(target ${group}_${folder})
    set(view ${PROJECT_BINARY_DIR}/layers/${target})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(dir ${visible})
      get_filename_component(name ${dir} NAME)
      file(CREATE_LINK ${dir} ${view}/${name} SYMBOLIC)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    if(sources)
      add_library(${target} STATIC ${sources})
      target_include_directories(${target} PRIVATE ${view})
      if(below_target)
        target_link_libraries(${target} PUBLIC ${below_target})
      endif()
    else()
      add_library(${target} INTERFACE)
      if(below_target)
        target_link_libraries(${target} INTERFACE ${below_target})
      endif()
    endif()
    set(below_target ${target})
  endforeach()
  set_property(GLOBAL PROPERTY RZ_LAYERS_VISIBLE_${group} ${visible})
  set_property(GLOBAL PROPERTY RZ_LAYERS_TOP_${group} ${below_target})
  set_property(GLOBAL PROPERTY RZ_LAYERS_FOLDERS_${group} ${arg_FOLDERS})
  add_library(${group} INTERFACE)
  target_link_libraries(${group} INTERFACE ${below_target} ${arg_BELOW})
  target_include_directories(${group} INTERFACE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/src)
endfunction()

# rz_layer_anchors(<group> <symbol>...): a file that sets a link of a folder below it from a
# file-scope object, and that nothing else names, defines one of these symbols (extern "C"). Every
# user of the group links that file, as if it had called it.
function(rz_layer_anchors group)
  foreach(symbol ${ARGN})
    target_link_options(${group} INTERFACE "LINKER:--undefined=${symbol}")
  endforeach()
endfunction()
