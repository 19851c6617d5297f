# The Android build's dependencies. The NDK gives zlib, EGL, OpenGL ES 2,
# the JNI headers and Android's log; SDL2, SDL2_mixer, libpng and pugixml come
# from their release archives (AndroidPins.cmake) and are built with the
# game. The rest of the tree links them by the names the desktop's find
# modules give them, so nothing else knows which platform it is built for.
include(FetchContent)
include(${CMAKE_CURRENT_LIST_DIR}/AndroidPins.cmake)

# Google Play wants native code aligned for phones with 16 KB memory pages.
add_link_options("LINKER:-z,max-page-size=16384")

include(${CMAKE_CURRENT_LIST_DIR}/PinnedArchives.cmake)

# An imported name for what a fetched library's own target gives.
function(quenna_link_name name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
quenna_link_name(PkgConfig::EGL EGL)
quenna_link_name(PkgConfig::GLESV2 GLESv2)
# jni.h is in the NDK's system headers; the VM is the phone's.
set(JNI_FOUND TRUE)
set(JNI_INCLUDE_DIRS "")

# SDL2 as a shared library: SDL's activity loads "libSDL2.so" itself, and its
# JNI_OnLoad must be that library's own.
quenna_declare_pinned(sdl2 SDL2)
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL_TESTS OFF CACHE BOOL "" FORCE)
set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
set(SDL2_DISABLE_UNINSTALL ON CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(sdl2)
quenna_link_name(PkgConfig::SDL2 SDL2::SDL2)

# SDL2_mixer with the decoders it carries inside for the game's WAV, OGG and
# MP3 sounds, and nothing that needs another library.
quenna_declare_pinned(sdl2_mixer SDL2_MIXER)
set(SDL2MIXER_BUILD_SHARED_LIBS ON CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_INSTALL OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_CMD OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_WAVE ON CACHE BOOL "" FORCE)
set(SDL2MIXER_VORBIS "STB" CACHE STRING "" FORCE)
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MINIMP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MPG123 OFF CACHE BOOL "" FORCE)
foreach(decoder FLAC GME MOD MIDI OPUS WAVPACK)
  set(SDL2MIXER_${decoder} OFF CACHE BOOL "" FORCE)
endforeach()
set(BUILD_SHARED_LIBS ON)
FetchContent_MakeAvailable(sdl2_mixer)
set(BUILD_SHARED_LIBS OFF)
if(TARGET SDL2_mixer::SDL2_mixer)
  quenna_link_name(PkgConfig::SDL2_MIXER SDL2_mixer::SDL2_mixer)
else()
  quenna_link_name(PkgConfig::SDL2_MIXER SDL2_mixer)
endif()

# libpng, static, in plain C (its NEON filters are no gain for the game's
# few pictures, and one build serves every ABI).
quenna_declare_pinned(png PNG)
set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_STATIC ON CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(PNG_TOOLS OFF CACHE BOOL "" FORCE)
set(PNG_EXECUTABLES OFF CACHE BOOL "" FORCE)
set(PNG_ARM_NEON "off" CACHE STRING "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(png)
quenna_link_name(PNG::PNG png_static ZLIB::ZLIB)
# pnglibconf.h is generated into the build tree.
target_include_directories(PNG::PNG INTERFACE ${png_SOURCE_DIR} ${png_BINARY_DIR})

quenna_declare_pinned(pugixml PUGIXML)
FetchContent_MakeAvailable(pugixml)
if(TARGET pugixml::pugixml)
  quenna_link_name(PkgConfig::PUGIXML pugixml::pugixml)
else()
  quenna_link_name(PkgConfig::PUGIXML pugixml)
endif()
