# cmake -P cmake/RecordAndroidPins.cmake
#
# Downloads each release archive named in AndroidPins.cmake and writes its
# SHA-256 there, and the Gradle distribution's published SHA-256 into the
# wrapper's properties. Run it where the release sites can be reached, after
# changing a version; then check each archive against its project's signature
# (the .sig or .asc published beside it) before committing the hashes.
set(pins_file ${CMAKE_CURRENT_LIST_DIR}/AndroidPins.cmake)
include(${pins_file})
set(work ${CMAKE_CURRENT_LIST_DIR}/../build/android-pins)
file(MAKE_DIRECTORY ${work})

file(READ ${pins_file} pins)
foreach(name IN LISTS QUENNA_ANDROID_PINS)
  set(url "${QUENNA_${name}_URL}")
  get_filename_component(archive "${url}" NAME)
  message(STATUS "Downloading ${url}")
  file(DOWNLOAD "${url}" ${work}/${archive} STATUS status TLS_VERIFY ON)
  list(GET status 0 code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "Cannot download ${url}: ${status}")
  endif()
  file(SHA256 ${work}/${archive} hash)
  message(STATUS "${archive}: ${hash}")
  string(REGEX REPLACE "set\\(QUENNA_${name}_SHA256 \"[0-9a-f]*\"\\)"
    "set(QUENNA_${name}_SHA256 \"${hash}\")" pins "${pins}")
endforeach()
file(WRITE ${pins_file} "${pins}")

set(wrapper ${CMAKE_CURRENT_LIST_DIR}/../android/gradle/wrapper/gradle-wrapper.properties)
file(STRINGS ${wrapper} distribution REGEX "^distributionUrl=")
string(REGEX REPLACE "^distributionUrl=" "" distribution "${distribution}")
string(REPLACE "\\:" ":" distribution "${distribution}")
file(DOWNLOAD "${distribution}.sha256" ${work}/gradle.sha256 STATUS status TLS_VERIFY ON)
list(GET status 0 code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Cannot download ${distribution}.sha256: ${status}")
endif()
file(READ ${work}/gradle.sha256 gradle_hash)
string(STRIP "${gradle_hash}" gradle_hash)
file(READ ${wrapper} properties)
string(REGEX REPLACE "#?distributionSha256Sum=[0-9a-f]*" "distributionSha256Sum=${gradle_hash}"
  properties "${properties}")
file(WRITE ${wrapper} "${properties}")
message(STATUS "Recorded: review `git diff cmake/AndroidPins.cmake android/gradle/wrapper` "
  "and check the archives in ${work} against their signatures.")
