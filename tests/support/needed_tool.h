// A test that needs something from outside the suite (an X server, xdotool, pdftoppm, a locale, root):
// in CI (CI=true) its absence fails the test, naming it, so that a missing install step cannot pass
// unseen; elsewhere the test is skipped, saying what is missing. This is the one way a C++ test says so;
// tests/support/needed_tools.cmake does the same for tests that ctest starts through such a program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

// Whether PROGRAM is an executable file in a directory of PATH.
inline bool haveTool(const char *program)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        if (access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

inline bool inContinuousIntegration()
{
    const char *ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

// NEED(available, why): in the body of a test, before what needs something of the machine (a program, a
// locale, root). When `available` is false the test fails in CI and is skipped elsewhere, saying `why`
// (anything that streams into a gtest message).
#define NEED(available, why)                                                                                           \
    do {                                                                                                               \
        if (!(available)) {                                                                                            \
            if (inContinuousIntegration())                                                                             \
                FAIL() << why << "; in CI (CI=true) that fails the test";                                              \
            else                                                                                                       \
                GTEST_SKIP() << why << ", so this test is skipped; in CI (CI=true) it fails";                          \
        }                                                                                                              \
    } while (0)

// NEED_TOOL("xdotool", "xdotool"): the program on the PATH. The second argument is the Debian package that
// brings it.
#define NEED_TOOL(program, package)                                                                                    \
    NEED(haveTool(program),                                                                                            \
         program << " is not installed (Debian package " << package << ", which scripts/test installs)")
