include(FetchContent)

# quenna_declare_pinned(CONTENT NAME): declares the FetchContent CONTENT from
# the release archive pinned as NAME (QUENNA_<NAME>_URL and _SHA256): the
# copy the Gradle build downloaded and checked already (QUENNA_<NAME>_ARCHIVE)
# when there is one, else the release site. Either way CMake checks the
# hash; an archive that differs stops the build, and so does a pin whose
# hash was never recorded.
function(quenna_declare_pinned content name)
  set(hash "${QUENNA_${name}_SHA256}")
  string(LENGTH "${hash}" length)
  if(NOT length EQUAL 64 OR NOT hash MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "The SHA-256 of ${QUENNA_${name}_URL} is not recorded in "
      "cmake/AndroidPins.cmake. Where the release sites can be reached, run\n"
      "  cmake -P cmake/RecordAndroidPins.cmake\n"
      "check each archive against its project's signature, and commit the hashes.")
  endif()
  set(source "${QUENNA_${name}_URL}")
  if(QUENNA_${name}_ARCHIVE AND EXISTS "${QUENNA_${name}_ARCHIVE}")
    set(source "${QUENNA_${name}_ARCHIVE}")
  endif()
  # The SDK's CMake may be older than the keyword (3.24), which an older
  # one would take for part of the hash.
  set(timestamps)
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.24)
    set(timestamps DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
  endif()
  FetchContent_Declare(${content} URL "${source}" URL_HASH SHA256=${hash} ${timestamps})
endfunction()
