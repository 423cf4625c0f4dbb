// What the fuzz targets share: a scratch file for each input (temp_files.h), numbers in the C locale, exact comparison.
#pragma once

#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "data_file.h"
#include "fuzz_check.h"
#include "temp_files.h"
#include "waveform.h"

// A file in a private directory, on a memory file system where there is one: the routines take a path,
// and the save's flush to disk costs nothing there. The directory goes when the run ends.
inline const char *ScratchPath(const char *name)
{
    static TempDir directory("ondavel-fuzz", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
    static std::string path;
    path = directory.file(name);
    return path.c_str();
}

inline locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return c;
}

// Numbers must be read and written with '.', whatever the process locale: each target runs under one
// with decimal commas, where it is installed, so that any slip shows. (Each target is one file.)
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setlocale(LC_ALL, "de_DE.UTF-8");
    return 0;
}

inline bool SameBits(double a, double b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}
