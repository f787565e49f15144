# The layers of platform/ and src/: one static library a folder, in the order of the layer map,
# cmake/layers.txt (the one place that lists them; tests/scripts/layers_test.sh reads it too). A
# folder's library links the one just below it, so it links every folder below; and it sees only
# those folders through its includes: its include folder is a folder of the build holding a link
# to each folder it may use (its own, the folders below it in its group, and every folder of the
# groups below). An include of a folder above does not build. A folder inside another one (a
# program's or a display's) stands beside the layers: it sees its own folder and the layers listed
# before it, and no layer sees it.
set(RZ_LAYER_MAP ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RZ_LAYER_MAP})

# rz_layer_view(<target> <visible> [<beside>]): the include folder of a library: a link to each
# folder of <visible> (entries of the map), and one to the folder <beside> at its own place.
function(rz_layer_view target visible)
  set(view ${PROJECT_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(entry ${visible})
    get_filename_component(name ${entry} NAME)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${entry} ${view}/${name} SYMBOLIC)
  endforeach()
  if(ARGC GREATER 2)
    # Its place in the include folder: its path below platform/ or src/.
    string(FIND ${ARGV2} "/" slash)
    math(EXPR slash "${slash} + 1")
    string(SUBSTRING ${ARGV2} ${slash} -1 place)
    if(NOT EXISTS ${view}/${place})
      get_filename_component(parent ${view}/${place} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${ARGV2} ${view}/${place} SYMBOLIC)
    endif()
  endif()
endfunction()

# rz_layers(<group> ROOT <folder> [BELOW <group>]): the libraries rz_<folder>_<layer> of the layers
# of <folder> in the map, and <group>, an interface library that stands for the whole group (it
# links the top layer and gives the whole of platform/ and src/ to its users: the program, the
# tests, the benchmarks). The folders beside the layers get their include folders only (see
# rz_beside_layers).
function(rz_layers group)
  cmake_parse_arguments(arg "" "ROOT;BELOW" "" ${ARGN})
  file(STRINGS ${RZ_LAYER_MAP} entries REGEX "^${arg_ROOT}/")
  set(visible)
  set(below_target)
  if(arg_BELOW)
    get_property(visible GLOBAL PROPERTY RZ_LAYERS_VISIBLE_${arg_BELOW})
    get_property(below_target GLOBAL PROPERTY RZ_LAYERS_TOP_${arg_BELOW})
  endif()
  foreach(entry ${entries})
    string(REPLACE "/" "_" target rz_${entry})
    string(REGEX REPLACE "^${arg_ROOT}/" "" folder ${entry})
    if(folder MATCHES "/")
      rz_layer_view(${target} "${visible}" ${entry})
      set_property(GLOBAL PROPERTY RZ_BESIDE_VIEW_${entry} ${PROJECT_BINARY_DIR}/layers/${target})
      set_property(GLOBAL PROPERTY RZ_BESIDE_BELOW_${entry} ${below_target})
      continue()
    endif()
    list(APPEND visible ${entry})
    rz_layer_view(${target} "${visible}")
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${entry}/*.cpp)
    if(sources)
      add_library(${target} STATIC ${sources})
      target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/layers/${target})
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
  add_library(${group} INTERFACE)
  target_link_libraries(${group} INTERFACE ${below_target} ${arg_BELOW})
  target_include_directories(${group} INTERFACE ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/src)
endfunction()

# rz_beside_layers(<target> <entry>): builds the target of a folder beside the layers (an entry of
# the map such as platform/db/tool) through that folder's include folder, linked to the layers
# listed before it.
function(rz_beside_layers target entry)
  get_property(view GLOBAL PROPERTY RZ_BESIDE_VIEW_${entry})
  get_property(below GLOBAL PROPERTY RZ_BESIDE_BELOW_${entry})
  if(NOT view)
    message(FATAL_ERROR "${entry} is not a folder beside the layers in ${RZ_LAYER_MAP}")
  endif()
  target_include_directories(${target} PRIVATE ${view})
  target_link_libraries(${target} PUBLIC ${below})
endfunction()

# rz_layer_anchors(<group> <symbol>...): a file that sets a link of a folder below it from a
# file-scope object, and that nothing else names, defines one of these symbols (extern "C"). Every
# user of the group links that file, as if it had called it.
function(rz_layer_anchors group)
  foreach(symbol ${ARGN})
    target_link_options(${group} INTERFACE "LINKER:--undefined=${symbol}")
  endforeach()
endfunction()
