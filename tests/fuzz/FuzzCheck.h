#pragma once

#include <cstdio>
#include <cstdlib>

// A property a fuzz harness checks beyond "no crash": when it does not hold
// the input is a finding, kept by the fuzzer like a crash.
#define FUZZ_CHECK(condition)                                                             \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                       \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)
