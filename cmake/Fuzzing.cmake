# The fuzz build: every target instrumented for libFuzzer's coverage, with
# the address and undefined-behaviour sanitizers, and the harnesses of
# tests/fuzz. Clang only (libFuzzer comes with it).
option(QUENNA_FUZZ "Build the libFuzzer harnesses (Clang, with QUENNA_SANITIZE)" OFF)
if(QUENNA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUENNA_FUZZ needs Clang: configure with the fuzz preset")
  endif()
  if(NOT QUENNA_SANITIZE)
    message(FATAL_ERROR "QUENNA_FUZZ needs QUENNA_SANITIZE: its runtimes carry the coverage hooks")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
