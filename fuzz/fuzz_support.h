// What the fuzz targets share: a scratch file for each input, numbers in the C locale, exact comparison.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "data_file.h"
#include "waveform.h"

inline std::string &ScratchDirectory()
{
    static std::string directory;
    return directory;
}

// Empties and removes the scratch directory when the run ends.
inline void RemoveScratch()
{
    const std::string &directory = ScratchDirectory();
    if (DIR *listing = opendir(directory.c_str())) {
        while (const dirent *entry = readdir(listing))
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                unlink((directory + "/" + entry->d_name).c_str());
        closedir(listing);
    }
    rmdir(directory.c_str());
}

// A file in a private directory, on a memory file system where there is one: the routines take a path,
// and the save's flush to disk costs nothing there.
inline const char *ScratchPath(const char *name)
{
    std::string &directory = ScratchDirectory();
    if (directory.empty()) {
        const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
        std::string pattern = std::string(base) + "/ondavel-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            abort();
        directory = pattern;
        atexit(RemoveScratch);
    }
    static std::string path;
    path = directory + "/" + name;
    return path.c_str();
}

inline void WriteFile(const char *path, const uint8_t *bytes, size_t size)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        abort();
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n <= 0)
            abort();
        done += (size_t)n;
    }
    close(fd);
}

inline std::string ReadFile(const char *path)
{
    std::string text;
    FILE *file = fopen(path, "rb");
    if (!file)
        return "<unreadable>";
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, n);
    fclose(file);
    return text;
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

// Stops the run with the input saved by libFuzzer as a crash.
#define FUZZ_CHECK(condition, ...)                                                                    \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            fprintf(stderr, "Check failed: %s\n  ", #condition);                                      \
            fprintf(stderr, __VA_ARGS__);                                                             \
            fprintf(stderr, "\n");                                                                    \
            abort();                                                                                  \
        }                                                                                             \
    } while (0)
