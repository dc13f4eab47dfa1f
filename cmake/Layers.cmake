# One static library per layer of src/, in the module order platform < data < media < world < scenes <
# app; the platform's back ends (platform/sdl/, platform/headless/) are libraries of their own, and
# qw_backend holds the factory that chooses between them. Each library links only the layers below it,
# so an include that breaks the order fails to link (see the link checks in cmake/LinkChecks.cmake) as
# well as failing the layering test.
#
# A list file adds its sources to the library of their layer:
#   target_sources(qw_world PRIVATE src/world/VGD_Map.h src/world/VGD_Map.cpp)
# qwcore gathers every layer for the executable, the tests, the tools and the benchmarks.

# qw_add_layer(NAME): a static library with the project's include folder, warnings and sanitizers. A
# placeholder source lets a layer exist before its first unit.
function(qw_add_layer name)
  set(placeholder "${PROJECT_BINARY_DIR}/generated/${name}_layer.cpp")
  if(NOT EXISTS "${placeholder}")
    file(WRITE "${placeholder}" "// The library ${name} exists before its first source.\n")
  endif()
  add_library(${name} STATIC "${placeholder}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC qw_warnings qw_sanitize)
endfunction()

qw_add_layer(qw_platform)
target_link_libraries(qw_platform PUBLIC Threads::Threads
                      PRIVATE PkgConfig::FLUIDSYNTH PkgConfig::FREETYPE PkgConfig::FONTCONFIG PkgConfig::ZLIB
                              PkgConfig::FFMPEG)

qw_add_layer(qw_sdl)
target_link_libraries(qw_sdl PUBLIC qw_platform PkgConfig::SDL2)

qw_add_layer(qw_headless)
target_link_libraries(qw_headless PUBLIC qw_platform PRIVATE PkgConfig::ZLIB)

qw_add_layer(qw_backend)
target_link_libraries(qw_backend PUBLIC qw_platform PRIVATE qw_sdl qw_headless)

qw_add_layer(qw_data)
target_link_libraries(qw_data PUBLIC qw_platform)

qw_add_layer(qw_media)
target_link_libraries(qw_media PUBLIC qw_data PRIVATE PkgConfig::ZLIB)

qw_add_layer(qw_world)
target_link_libraries(qw_world PUBLIC qw_media)

qw_add_layer(qw_scenes)
target_link_libraries(qw_scenes PUBLIC qw_world)

# Start-up and the frame loop, but main.cpp (which is the executable's own).
qw_add_layer(qw_app)
target_link_libraries(qw_app PUBLIC qw_scenes qw_backend qw_sdl qw_headless)

add_library(qwcore INTERFACE)
target_link_libraries(qwcore INTERFACE qw_app qw_scenes qw_world qw_media qw_data qw_backend qw_sdl qw_headless
                                       qw_platform)

# The layer of a source by its folder: qw_layer_of(<var> <path relative to the project>).
function(qw_layer_of var path)
  if(path MATCHES "^src/platform/sdl/")
    set(layer qw_sdl)
  elseif(path MATCHES "^src/platform/headless/")
    set(layer qw_headless)
  elseif(path MATCHES "^src/(platform|data|media|world|scenes|app)/")
    set(layer qw_${CMAKE_MATCH_1})
  else()
    set(layer "")
  endif()
  set(${var} ${layer} PARENT_SCOPE)
endfunction()

# Sources still added to qwcore (the form before the layer libraries) go to the library of their folder,
# with a warning that names the line to change.
function(qw_move_core_sources)
  get_target_property(sources qwcore SOURCES)
  if(NOT sources)
    return()
  endif()
  foreach(source IN LISTS sources)
    if(IS_ABSOLUTE "${source}")
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    else()
      set(relative "${source}")
    endif()
    qw_layer_of(layer "${relative}")
    if(NOT layer)
      message(FATAL_ERROR "qwcore gathers the layer libraries and has no sources of its own: ${source}")
    endif()
    message(AUTHOR_WARNING "${relative} is added to qwcore: write target_sources(${layer} PRIVATE ...)")
    target_sources(${layer} PRIVATE "${PROJECT_SOURCE_DIR}/${relative}")
  endforeach()
  set_property(TARGET qwcore PROPERTY SOURCES "")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qw_move_core_sources)
