// The exit code of the real executable, run as a user would run it: from a directory of its own, with
// or without its panel file beside it, with or without a display.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "installed_copy.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;

constexpr auto startLimit = 10s; // far more than any start takes; a hung start fails, never waits

enum class PanelBeside { None, Real, WithoutPanel1 };

std::optional<std::string> panelText(PanelBeside panel)
{
    if (panel == PanelBeside::None)
        return std::nullopt;
    std::string definition = readFile(PANEL_FILE);
    if (panel == PanelBeside::WithoutPanel1) {
        const size_t property = definition.find("name=\"panelNumber\"");
        const size_t number = definition.find("<number>1</number>", property);
        if (property == std::string::npos || number == std::string::npos)
            return std::string();
        definition.replace(number, 18, "<number>2</number>");
    }
    return definition;
}

// An X display that takes connections and never says a word: a listening socket under a display
// number no server uses, claimed with the lock file an X server would hold. Empty when none is free.
class SilentXDisplay
{
public:
    SilentXDisplay()
    {
        mkdir("/tmp/.X11-unix", 01777);
        // The first number no server holds, as X servers take one: by its lock file, made only where
        // there is none, holding our process id as theirs do (a lock without a live one is taken as
        // stale and removed), then its sockets, which fail where a server without a lock listens.
        for (int number = 700; number < 65536 && fd < 0; number++) {
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            const int lockFd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
            if (lockFd < 0) {
                if (errno != EEXIST)
                    break; // /tmp refuses: no number will do
                continue;
            }
            char pid[16];
            snprintf(pid, sizeof pid, "%10d\n", int(getpid()));
            const bool locked = write(lockFd, pid, 11) == 11;
            close(lockFd);
            if (!locked) {
                unlink(lock.c_str());
                break;
            }
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            // xcb tries the abstract name before the file: both are ours.
            const int abstractFd = listening('\0' + path);
            const int fileFd = abstractFd < 0 ? -1 : listening(path);
            if (fileFd < 0) {
                if (abstractFd >= 0)
                    close(abstractFd);
                unlink(lock.c_str());
                continue;
            }
            fd = fileFd;
            abstract = abstractFd;
            lockPath = lock;
            socketPath = path;
            display = ":" + std::to_string(number);
        }
    }
    ~SilentXDisplay()
    {
        if (fd < 0)
            return;
        close(fd);
        close(abstract);
        unlink(socketPath.c_str());
        unlink(lockPath.c_str());
    }

    std::string display; // ":N"

private:
    static int listening(const std::string &path)
    {
        sockaddr_un address{};
        if (path.size() >= sizeof address.sun_path)
            return -1;
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] ? 1 : 0));
        if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(s, 16) != 0) {
            if (s >= 0)
                close(s);
            return -1;
        }
        return s;
    }

    int fd = -1;
    int abstract = -1;
    std::string lockPath, socketPath;
};

struct ExitCase {
    const char *name;
    const char *what;
    PanelBeside panel;
    std::vector<std::string> environment; // name=value sets, a bare name removes
    const char *says;                     // the one line on standard error holds this
    bool silentDisplay = false;           // DISPLAY names a display that never answers
};

// gtest shows a case by what it sets up, not by its bytes.
void PrintTo(const ExitCase &c, std::ostream *out)
{
    *out << c.what;
}

const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};

std::vector<std::string> plus(std::vector<std::string> base, const std::vector<std::string> &more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

class ExitCode : public testing::TestWithParam<ExitCase>
{
};

// main returns -1, which the process reports as 255, after one line on standard error that says why:
// never a crash, never a hang, never a window left open.
TEST_P(ExitCode, StartThatCannotBringUpThePanelExitsWith255AndSaysWhy)
{
    const ExitCase &c = GetParam();
    const std::optional<std::string> panel = panelText(c.panel);
    ASSERT_TRUE(!panel || !panel->empty()) << "no panelNumber 1 in " << PANEL_FILE;
    InstalledCopy copy;
    ASSERT_TRUE(copy.install(panel));
    std::optional<SilentXDisplay> silent;
    std::vector<std::string> environment = c.environment;
    if (c.silentDisplay) {
        silent.emplace();
        ASSERT_FALSE(silent->display.empty()) << "no free display number";
        environment.push_back("DISPLAY=" + silent->display);
    }

    const std::unique_ptr<ChildProcess> run = copy.start(environment);
    ASSERT_TRUE(run->started());
    ASSERT_TRUE(run->waitFor(startLimit)) << c.what << ": still running after 10 s";
    ASSERT_TRUE(WIFEXITED(run->status)) << c.what << ": " << run->describe();
    EXPECT_EQ(WEXITSTATUS(run->status), 255) << c.what << ": " << run->describe();
    const std::string said = copy.errors();
    EXPECT_TRUE(said.starts_with("ondavel: ")) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
    EXPECT_TRUE(said.ends_with("\n")) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << "says \"" << c.says << "\": " << said;
}

const ExitCase exitCases[] = {
    {"MissingPanelFile",
     "no Ondavel.uir beside the executable, only in the working directory",
     PanelBeside::None,
     {"QT_QPA_PLATFORM=offscreen"},
     "panel file \"Ondavel.uir\" not found (looked in: "},
    {"NoPanel1",
     "an Ondavel.uir whose panel is number 2",
     PanelBeside::WithoutPanel1,
     {"QT_QPA_PLATFORM=offscreen"},
     "Ondavel.uir\" holds no panel number 1"},
    {"NoDisplay", "no display at all", PanelBeside::Real, noDisplay, "no display (DISPLAY is not set)"},
    {"XServerGone", "an X display with no server", PanelBeside::Real,
     plus(noDisplay, {"DISPLAY=:9999", "QT_QPA_PLATFORM=xcb"}), "cannot connect to display \":9999\""},
    // Whether Qt's Wayland plug-in is installed or not, the fallback to X is told too.
    {"WaylandGone", "a Wayland session whose compositor is gone", PanelBeside::Real,
     plus(noDisplay, {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=ondavel-test-no-compositor"}),
     "no display (DISPLAY is not set)"},
    {"MissingPlugin", "QT_QPA_PLATFORM naming a platform plug-in that is not installed", PanelBeside::Real,
     plus(noDisplay, {"QT_QPA_PLATFORM=ondavel-test-no-such-platform"}),
     "Qt platform plug-in \"ondavel-test-no-such-platform\" is not installed (looked in: "},
    {"SilentDisplay", "an X display that takes the connection and never answers", PanelBeside::Real,
     plus(noDisplay, {"QT_QPA_PLATFORM=xcb"}), "\" did not answer within 5 seconds", true},
};

std::string caseName(const testing::TestParamInfo<ExitCase> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Program, ExitCode, testing::ValuesIn(exitCases), caseName);

// The same copy with its panel file beside it, started on the offscreen platform.
class ExitCodeStart : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copy.install(panelText(PanelBeside::Real)));
        run = copy.start({"QT_QPA_PLATFORM=offscreen"});
        ASSERT_TRUE(run->started());
    }

    InstalledCopy copy;
    std::unique_ptr<ChildProcess> run;
};

// It starts and stays up, waiting for the user.
TEST_F(ExitCodeStart, StartsAndKeepsRunningWithItsPanelFile)
{
    EXPECT_FALSE(run->waitFor(1s)) << "ended by itself: " << run->describe();
}

// SIGTERM, SIGINT and SIGHUP end the running program as its Exit does: exit code 0, not death by the
// signal.
class ExitCodeSignal : public ExitCodeStart, public testing::WithParamInterface<int>
{
};

TEST_P(ExitCodeSignal, EndsTheProgramAsExitDoes)
{
    // Sent once the program has its handler in place: before, the system's default action would end
    // it, which is no fault of the program's.
    ASSERT_TRUE(run->waitForHandlerOf(GetParam(), startLimit))
        << strsignal(GetParam()) << ": no handler in place; " << run->describe();
    run->signal(GetParam());
    ASSERT_TRUE(run->waitFor(startLimit)) << strsignal(GetParam()) << ": still running";
    ASSERT_TRUE(WIFEXITED(run->status)) << run->describe();
    EXPECT_EQ(WEXITSTATUS(run->status), 0) << run->describe();
}

// After "--" every argument is FILE, and none reaches Qt: one that reads as Qt's -stylesheet option
// loads as the file of that name, and the style sheet it names is never opened.
TEST(ExitCodeArguments, NothingAfterTheDoubleDashReachesQt)
{
    InstalledCopy copy;
    ASSERT_TRUE(copy.install(panelText(PanelBeside::Real)));
    writeFile(copy.path("work/evil.qss"), "QWidget { background: red; }\n");
    writeFile(copy.path("work/-stylesheet=evil.qss"), "1\n2\n");
    OpenWatch opens(copy.path("work"));
    ASSERT_TRUE(opens.watching) << "inotify";
    const std::unique_ptr<ChildProcess> run = copy.start({"QT_QPA_PLATFORM=offscreen"}, {"--", "-stylesheet=evil.qss"});
    ASSERT_TRUE(run->started());
    EXPECT_TRUE(opens.waitForOpen("-stylesheet=evil.qss", startLimit)) << "FILE not loaded; " << run->describe();
    EXPECT_FALSE(opens.opened("evil.qss")) << "Qt read the style sheet";
    EXPECT_FALSE(run->waitFor(0ms)) << "ended by itself: " << run->describe();
    ASSERT_TRUE(run->waitForHandlerOf(SIGTERM, startLimit)) << run->describe();
    run->signal(SIGTERM);
    ASSERT_TRUE(run->waitFor(startLimit)) << "still running";
}

INSTANTIATE_TEST_SUITE_P(Program, ExitCodeSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int> &info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
