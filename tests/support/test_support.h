// What the tests share that needs no Qt: the buffer, files (temp_files.h), numbers as C writes and reads them in the C
// locale, waveform samples worked out apart from the program, and child processes.
#pragma once

#include <sys/types.h>

#include <locale.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "temp_files.h"

// The 500 samples of the buffer, as they are now.
std::vector<double> buffer();

// Samples of sin(6.283185307179586 * i / T) with amplitude 1, worked out apart from the program to
// 17 significant digits.
struct KnownSample {
    int index;
    double value;
};
extern const std::vector<KnownSample> startingWaveform; // T = 250
extern const std::vector<KnownSample> sineOfPeriod125;
// Each known sample from index `from` on, within a few units in the last place of the amplitude (1):
// near the sine's zeros the C libraries' sin differ in their last bits (on Windows,
// 1.2246063538223773e-16 for sin(pi)), which no wrong formula comes near.
void expectKnownSamples(const std::vector<double> &samples, const std::vector<KnownSample> &known, int from = 0);
// The rows of a fixture's table that a script wrote, its empty and '#' lines left out.
std::vector<std::string> fixtureRows(const std::string &path);
// Rising zero crossings: a buffer of N full periods starting at 0 has N - 1 of them.
int risingCrossings(const std::vector<double> &samples);

// The process locale for the length of a test.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char *name) : previous_(setlocale(LC_ALL, nullptr))
    {
        active_ = setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { setlocale(LC_ALL, previous_.c_str()); }
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_;
};

// Numbers as C writes and reads them in the C locale, whatever the process's own locale is.
std::string cFormat(const char *format, double value);
// `whole`, when given, says whether all of `text` is the number.
double cRead(const std::string &text, bool *whole = nullptr);
// A data file's text for these samples, as a save writes it: "%lg\n" of each in the C locale.
std::string dataFileText(const std::vector<double> &samples);

#ifndef _WIN32 // what needs POSIX
// The test's own environment with some variables set (name=value) or removed (a bare name).
std::vector<std::string> environmentWith(const std::vector<std::string> &changes);

// A child process, killed and reaped when this goes away, whatever happened. argv[0] is looked up on
// the PATH unless it names a path. Its input is /dev/null, its output goes nowhere, its errors to
// `errorFile`; `descriptors` hands it ours: (ours, its).
class ChildProcess
{
public:
    ChildProcess(std::vector<std::string> argv, std::vector<std::string> environment, const std::string &errorFile,
                 const std::vector<std::pair<int, int>> &descriptors = {}, const std::string &workingDirectory = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return pid > 0; }
    // Sends `signal` and reaps the child, its wait status then in `status`.
    void kill(int signal);
    // Sends `signal` and leaves the child to end (or not) by itself.
    void signal(int number);
    // True when the child ended within `limit`, its wait status then in `status`.
    bool waitFor(std::chrono::milliseconds limit);
    // True once the child has a handler of its own in place for `signal`, within `limit`: from then on
    // the signal reaches the program, never the system's default action.
    bool waitForHandlerOf(int signal, std::chrono::milliseconds limit);
    // How it ended, and what it wrote on its standard error.
    std::string describe() const;

    int status = 0;

private:
    pid_t pid = -1;
    std::string errorFile;
};

// Whether a file, or a file in a watched folder, was opened since the watch began (Linux's inotify).
class OpenWatch
{
public:
    explicit OpenWatch(const std::string &path);
    ~OpenWatch();
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    // The watched file itself, or the one of that name in the watched folder.
    bool opened(const std::string &name = {});
    // Waits on the watch itself until that name is opened: true, or false once limit has passed.
    bool waitForOpen(const std::string &name, std::chrono::milliseconds limit);

    bool watching = false;

private:
    int fd;
    std::vector<std::string> seen; // names opened so far, "" for the watched file itself
};
#endif
