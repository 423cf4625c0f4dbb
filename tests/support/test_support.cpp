/*
 * Gives tests numbers, text and samples to hold the program's results against, and on POSIX runs
 * child processes and watches files being opened. cFormat and cRead convert under a CNumbers,
 * which puts the thread in the C locale for that one call. In ChildProcess a positive pid means a
 * child still to be reaped: whichever method reaps it leaves the wait status in status and sets
 * pid to -1, after which the other calls do nothing. OpenWatch gathers names from inotify into
 * seen, and waitForOpen repeats opened until the name is there or time is up.
 */
#include "test_support.h"

#include <stdio.h>
#include <stdlib.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#ifdef __linux__
#include <poll.h>
#include <sys/inotify.h>
#endif
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include <float.h>

#include "waveform.h"

std::vector<double> buffer()
{
    return std::vector<double>(data, data + SAMPLE_COUNT);
}

namespace {
// The C locale for numbers on this thread only, for as long as this lives: other threads, and the
// locale the test set for the process, are left as they are.
class CNumbers
{
public:
#ifdef _WIN32
    // msvcrt's _strtod_l reads no hex, inf or nan; mingw's own strtod and printf read the thread's
    // locale, and a per-thread locale is the C run-time's thread-local form.
    CNumbers() : perThread_(_configthreadlocale(_ENABLE_PER_THREAD_LOCALE)), previous_(setlocale(LC_NUMERIC, nullptr))
    {
        setlocale(LC_NUMERIC, "C");
    }
    ~CNumbers()
    {
        // The name goes back while the locale is still this thread's own; once the next call has
        // run, setlocale could act on the whole process.
        setlocale(LC_NUMERIC, previous_.c_str());
        _configthreadlocale(perThread_);
    }

private:
    // Declared before previous_ so that it is initialised first: the thread has its own locale
    // before the name is read.
    int perThread_;
    std::string previous_;
#else
    CNumbers() : previous_(uselocale(c())) {}
    ~CNumbers()
    {
        uselocale(previous_);
    }

private:
    static locale_t c()
    {
        static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return c;
    }
    locale_t previous_;
#endif
};
} // namespace

std::string cFormat(const char *format, double value)
{
#ifdef _WIN32
    // mingw's printf drops the sign of a NaN, which glibc's, and the program, write: "-nan".
    if (std::isnan(value) && std::signbit(value))
        return "-" + cFormat(format, std::fabs(value));
#endif
    CNumbers c;
    char text[64];
    snprintf(text, sizeof text, format, value);
    return text;
}

double cRead(const std::string &text, bool *whole)
{
    char *end = nullptr;
    double value;
    {
        CNumbers c;
        value = strtod(text.c_str(), &end);
    }
    // strtod leaves end at the first character it did not take: "1,5" gives 1 and false. Empty
    // text is ruled out apart, since there end equals the text's end too.
    if (whole)
        *whole = !text.empty() && end == text.c_str() + text.size();
    return value;
}

// "%lg" keeps six significant digits, so 0.025130095443337479 becomes "0.0251301" and reading the
// text back does not give the same double.
std::string dataFileText(const std::vector<double> &samples)
{
    std::string text;
    for (double value : samples)
        text += cFormat("%lg\n", value);
    return text;
}

// python3: '%.17g' % (math.sin(6.283185307179586 * i / T))
const std::vector<KnownSample> startingWaveform = {
    {0, 0.0},
    {1, 0.025130095443337479},
    {2, 0.050244318179769556},
    {3, 0.075326805527932722},
    {62, 0.99992104420381611},
    {63, 0.99992104420381611},
    {100, 0.58778525229247325},
    {125, 1.2246467991473532e-16},
    {250, -2.4492935982947064e-16},
    {499, -0.02513009544333818},
};

const std::vector<KnownSample> sineOfPeriod125 = {
    {0, 0.0},
    {1, 0.050244318179769556},
    {31, 0.99992104420381611},
    {62, 0.025130095443337813},
    {93, -0.9992894726405892},
    {125, -2.4492935982947064e-16},
    {250, -4.8985871965894128e-16},
    {499, -0.050244318179770958},
};

#ifndef _WIN32
extern char **environ;

std::vector<std::string> environmentWith(const std::vector<std::string> &changes)
{
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; entry++)
        environment.emplace_back(*entry);
    for (const std::string &change : changes) {
        const std::string name = change.substr(0, change.find('='));
        // The '=' is part of the match, so that a change to PATH leaves an entry such as PATHEXT=
        // alone.
        std::erase_if(environment, [&](const std::string &entry) { return entry.starts_with(name + "="); });
        if (change.find('=') != std::string::npos)
            environment.push_back(change);
    }
    return environment;
}

ChildProcess::ChildProcess(std::vector<std::string> argv, std::vector<std::string> environment,
                           const std::string &errorFile, const std::vector<std::pair<int, int>> &descriptors,
                           const std::string &workingDirectory)
    : errorFile(errorFile)
{
    // These arrays point into argv and environment, which are by-value parameters and so stay
    // alive and writable through the spawn. argv must not be empty, as args[0] names the program.
    std::vector<char *> args, envp;
    for (std::string &arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child carries out the actions in the order they were added. A pair here can thus replace
    // one of the standard streams set above, and a relative errorFile is opened before the
    // directory changes below.
    for (const auto &[ours, its] : descriptors)
        posix_spawn_file_actions_adddup2(&actions, ours, its);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    kill(SIGKILL);
}

// The test for a positive pid matters because ::kill with -1 signals every process it may reach.
// The wait has no limit, so the signal has to be one that ends the child.
void ChildProcess::kill(int signal)
{
    if (pid > 0) {
        ::kill(pid, signal);
        waitpid(pid, &status, 0);
        pid = -1;
    }
}

void ChildProcess::signal(int number)
{
    if (pid > 0)
        ::kill(pid, number);
}

bool ChildProcess::waitFor(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid > 0) {
        // WNOHANG makes this return 0 while the child runs. It comes before the deadline test, so
        // a limit of 0 still reaps a child that has already ended.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            pid = -1;
            return true;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool ChildProcess::waitForHandlerOf(int signal, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Signal n is bit n - 1: SIGTERM, 15, is 0x4000, which is set in the example mask below.
    const unsigned long long bit = 1ULL << (signal - 1);
    while (pid > 0) {
        // Linux lists the signals a process catches as a hexadecimal mask, "SigCgt:\t0000000180004002".
        std::istringstream text(readFile("/proc/" + std::to_string(pid) + "/status"));
        for (std::string line; std::getline(text, line);)
            if (line.starts_with("SigCgt:") && (std::stoull(line.substr(7), nullptr, 16) & bit))
                return true;
        // A child that has ended will install no handler, so it is reaped here and status is ready
        // for describe.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// status starts at 0, which reads as exit code 0, so the text tells how the child ended only once
// it has been reaped.
std::string ChildProcess::describe() const
{
    std::ostringstream text;
    if (WIFEXITED(status))
        text << "exit code " << WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        text << "killed by signal " << WTERMSIG(status) << (WCOREDUMP(status) ? " (core dumped)" : "");
    text << "; stderr:\n" << readFile(errorFile);
    return text.str();
}

#ifdef __linux__
OpenWatch::OpenWatch(const std::string &path) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    watching = fd >= 0 && inotify_add_watch(fd, path.c_str(), IN_OPEN) >= 0;
}

bool OpenWatch::opened(const std::string &name)
{
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = read(fd, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(events + at);
            seen.emplace_back(event->len ? event->name : "");
            // len counts the NULs that pad the name, so it leads to the next event, while the name
            // itself stops at its first NUL.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    // Names stay in seen, so an event drained while asking for one name still answers a later
    // question about another.
    return std::find(seen.begin(), seen.end(), name) != seen.end();
}

bool OpenWatch::waitForOpen(const std::string &name, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!opened(name)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready = {fd, POLLIN, 0};
        poll(&ready, 1, int(left.count())); // wakes at the next open in the watch
    }
    return true;
}
#else
OpenWatch::OpenWatch(const std::string &) : fd(-1) {}

bool OpenWatch::opened(const std::string &)
{
    return false;
}

bool OpenWatch::waitForOpen(const std::string &, std::chrono::milliseconds)
{
    return false;
}
#endif

OpenWatch::~OpenWatch()
{
    if (fd >= 0)
        close(fd);
}
#endif

void expectKnownSamples(const std::vector<double> &samples, const std::vector<KnownSample> &known, int from)
{
    ASSERT_EQ(samples.size(), size_t(SAMPLE_COUNT));
    // The bound is about 8.9e-16 for values up to 1 in size. Without the floor of 1.0, a known
    // value of 1.2e-16 would allow a difference of only about 1e-31.
    for (const KnownSample &sample : known)
        if (sample.index >= from)
            EXPECT_NEAR(samples[size_t(sample.index)], sample.value,
                        4 * DBL_EPSILON * std::max(1.0, std::fabs(sample.value)))
                << "sample " << sample.index;
}

std::vector<std::string> fixtureRows(const std::string &path)
{
    // A file that cannot be opened gives no rows, just as one with nothing but comments does.
    std::ifstream file(path);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#')
            rows.push_back(line);
    return rows;
}

int risingCrossings(const std::vector<double> &samples)
{
    int count = 0;
    // Zero counts as risen, so -0.1, 0, 0.1 is one crossing, at the 0. In the starting waveform
    // sample 250 is a tiny negative number, and the crossing is counted at 251 instead.
    for (size_t i = 1; i < samples.size(); i++)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            count++;
    return count;
}
