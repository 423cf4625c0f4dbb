// How every fuzz target reports a failed check.
#pragma once

#include <stdio.h>
#include <stdlib.h>

// Stops the run with the input saved by libFuzzer as a crash.
#define FUZZ_CHECK(condition, ...)                                                                                     \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            fprintf(stderr, "Check failed: %s\n  ", #condition);                                                       \
            fprintf(stderr, __VA_ARGS__);                                                                              \
            fprintf(stderr, "\n");                                                                                     \
            abort();                                                                                                   \
        }                                                                                                              \
    } while (0)
