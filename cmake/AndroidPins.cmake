# The release archives the Android build is made from, each pinned by its
# version and the SHA-256 of the archive. CMake (and the Gradle build, which
# reads this file too) refuses an archive whose hash differs, and an empty
# hash stops the build with what to do. The desktop build never reads this.
#
# After changing a version, record the new hashes where the release sites
# can be reached:
#   cmake -P cmake/RecordAndroidPins.cmake
# then check each archive against its project's signature before committing.

set(QUENNA_SDL2_VERSION "2.30.9")
set(QUENNA_SDL2_URL "https://github.com/libsdl-org/SDL/releases/download/release-${QUENNA_SDL2_VERSION}/SDL2-${QUENNA_SDL2_VERSION}.tar.gz")
set(QUENNA_SDL2_SHA256 "")

set(QUENNA_SDL2_MIXER_VERSION "2.8.0")
set(QUENNA_SDL2_MIXER_URL "https://github.com/libsdl-org/SDL_mixer/releases/download/release-${QUENNA_SDL2_MIXER_VERSION}/SDL2_mixer-${QUENNA_SDL2_MIXER_VERSION}.tar.gz")
set(QUENNA_SDL2_MIXER_SHA256 "")

# The NDK has no PNG or XML library; the engine reads pictures with libpng and
# property lists and fonts with pugixml, as on the desktop.
set(QUENNA_PNG_VERSION "1.6.43")
set(QUENNA_PNG_URL "https://download.sourceforge.net/libpng/libpng-${QUENNA_PNG_VERSION}.tar.xz")
set(QUENNA_PNG_SHA256 "")

set(QUENNA_PUGIXML_VERSION "1.14")
set(QUENNA_PUGIXML_URL "https://github.com/zeux/pugixml/releases/download/v${QUENNA_PUGIXML_VERSION}/pugixml-${QUENNA_PUGIXML_VERSION}.tar.gz")
set(QUENNA_PUGIXML_SHA256 "")

set(QUENNA_ANDROID_PINS SDL2 SDL2_MIXER PNG PUGIXML)
