# The web build's dependencies: the libraries scripts/web builds for wasm from
# Debian's sources into QUENNA_WEB_DEPENDENCIES, under the names the native
# build's packages give them, so the engine's and the game's CMake files read
# the same for both. GL comes with Emscripten (WebGL behind the GLES2 headers).

# The headless runner reports a failing script line by an exception, which
# Emscripten compiles out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(QUENNA_WEB_DEPENDENCIES "${PROJECT_SOURCE_DIR}/build/web/deps/install" CACHE PATH
  "Where scripts/web installed the libraries built for wasm")
if(NOT EXISTS "${QUENNA_WEB_DEPENDENCIES}/lib/libSDL2_mixer.a")
  message(FATAL_ERROR "The wasm libraries are missing from ${QUENNA_WEB_DEPENDENCIES}: "
    "scripts/web builds them")
endif()

function(quenna_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libraries "")
  foreach(library ${ARG_LIBRARIES})
    list(APPEND libraries "${QUENNA_WEB_DEPENDENCIES}/lib/lib${library}.a")
  endforeach()
  set(includes "${QUENNA_WEB_DEPENDENCIES}/include")
  foreach(folder ${ARG_INCLUDES})
    list(APPEND includes "${QUENNA_WEB_DEPENDENCIES}/include/${folder}")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${libraries}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

quenna_web_library(ZLIB::ZLIB LIBRARIES z)
quenna_web_library(PNG::PNG LIBRARIES png16 z)
quenna_web_library(PkgConfig::PUGIXML LIBRARIES pugixml)
quenna_web_library(PkgConfig::SDL2 LIBRARIES SDL2 INCLUDES SDL2)
quenna_web_library(PkgConfig::SDL2_MIXER LIBRARIES SDL2_mixer SDL2 INCLUDES SDL2)
quenna_web_library(PkgConfig::EGL)
quenna_web_library(PkgConfig::GLESV2)
# No threads in this build: the game runs on the browser's main thread.
quenna_web_library(Threads::Threads)
