// The exit code of the real executable, run as a user would run it: from a directory of its own, with
// or without its panel file beside it, with or without a display.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using namespace std::chrono_literals;

constexpr auto startLimit = 20s; // far more than any start takes; a hung start fails, never waits

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test's own environment with some variables set (name=value) or removed (a bare name).
std::vector<std::string> environmentWith(const std::vector<std::string> &changes)
{
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; entry++)
        environment.emplace_back(*entry);
    for (const std::string &change : changes) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(environment, [&](const std::string &entry) { return entry.starts_with(name + "="); });
        if (change.find('=') != std::string::npos)
            environment.push_back(change);
    }
    return environment;
}

// One run of the executable. The child is killed and reaped when this goes away, whatever happened.
class ProgramRun
{
public:
    ProgramRun(const std::string &binary, const std::string &workingDirectory,
               const std::vector<std::string> &environment, const std::string &errorFile)
        : errorFile(errorFile)
    {
        std::vector<char *> env;
        for (const std::string &entry : environment)
            env.push_back(const_cast<char *>(entry.c_str()));
        env.push_back(nullptr);
        std::string name = binary;
        char *argv[] = {name.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
        if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, env.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~ProgramRun()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }

    void signal(int number) const
    {
        if (pid > 0)
            kill(pid, number);
    }

    // Waits until the child ends or `limit` passes; true when it ended, its wait status in `status`.
    bool waitFor(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (pid > 0) {
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                pid = -1;
                return true;
            }
            if (done < 0 || std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::string describe() const
    {
        std::ostringstream text;
        if (WIFEXITED(status))
            text << "exit code " << WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            text << "killed by signal " << WTERMSIG(status);
        text << "; stderr:\n" << readFile(errorFile);
        return text.str();
    }

    int status = 0;

private:
    pid_t pid = -1;
    std::string errorFile;
};

enum class PanelBeside { None, Real, WithoutPanel1 };

// A directory laid out as an installation, bin/ondavel and share/ondavel/, holding the executable and
// the chosen panel file beside it; so neither an installed nor a build-tree panel file can stand in.
// Beside it the working directory, work/, holds the real panel file, which the program must not use.
std::string installCopy(const QTemporaryDir &root, PanelBeside panel)
{
    namespace fs = std::filesystem;
    const fs::path top = root.path().toStdString();
    const fs::path bin = top / "bin";
    fs::create_directories(bin);
    fs::create_directories(top / "share" / "ondavel");
    fs::create_directories(top / "work");
    fs::copy_file(PANEL_FILE, top / "work" / "Ondavel.uir");
    fs::copy_file(ONDAVEL_BINARY, bin / "ondavel");

    if (panel != PanelBeside::None) {
        std::string definition = readFile(PANEL_FILE);
        if (panel == PanelBeside::WithoutPanel1) {
            const size_t property = definition.find("name=\"panelNumber\"");
            const size_t number = definition.find("<number>1</number>", property);
            if (property == std::string::npos || number == std::string::npos)
                return {};
            definition.replace(number, 18, "<number>2</number>");
        }
        std::ofstream(bin / "Ondavel.uir", std::ios::binary) << definition;
    }
    return (bin / "ondavel").string();
}

struct ExitCase {
    const char *name;
    const char *what;
    PanelBeside panel;
    std::vector<std::string> environment; // name=value sets, a bare name removes
};

// gtest shows a case by what it sets up, not by its bytes.
void PrintTo(const ExitCase &c, std::ostream *out)
{
    *out << c.what;
}

const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                            "XDG_SESSION_TYPE"};

std::vector<std::string> plus(std::vector<std::string> base, const std::vector<std::string> &more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

class ExitCode : public testing::TestWithParam<ExitCase>
{
};

// main returns -1, which the process reports as 255: never a crash, never a window left open.
TEST_P(ExitCode, StartThatCannotBringUpThePanelExitsWith255)
{
    const ExitCase &c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string binary = installCopy(root, c.panel);
    ASSERT_FALSE(binary.empty()) << "no panelNumber 1 in " << PANEL_FILE;

    ProgramRun run(binary, root.filePath("work").toStdString(), environmentWith(c.environment),
                   root.filePath("stderr.txt").toStdString());
    ASSERT_TRUE(run.started()) << binary;
    ASSERT_TRUE(run.waitFor(startLimit)) << c.what << ": still running after 20 s (a window is up)";
    ASSERT_TRUE(WIFEXITED(run.status)) << c.what << ": " << run.describe();
    EXPECT_EQ(WEXITSTATUS(run.status), 255) << c.what << ": " << run.describe();
}

const ExitCase exitCases[] = {
    {"MissingPanelFile", "no Ondavel.uir beside the executable, only in the working directory",
     PanelBeside::None, {"QT_QPA_PLATFORM=offscreen"}},
    {"NoPanel1", "an Ondavel.uir whose panel is number 2", PanelBeside::WithoutPanel1,
     {"QT_QPA_PLATFORM=offscreen"}},
    {"NoDisplay", "no display at all", PanelBeside::Real, noDisplay},
    {"XServerGone", "an X display with no server", PanelBeside::Real,
     plus(noDisplay, {"DISPLAY=:9999", "QT_QPA_PLATFORM=xcb"})},
    {"WaylandGone", "a Wayland session whose compositor is gone", PanelBeside::Real,
     plus(noDisplay, {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=ondavel-test-no-compositor"})},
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
        ASSERT_TRUE(root.isValid());
        binary = installCopy(root, PanelBeside::Real);
        run = std::make_unique<ProgramRun>(binary, root.filePath("work").toStdString(),
                                           environmentWith({"QT_QPA_PLATFORM=offscreen"}),
                                           root.filePath("stderr.txt").toStdString());
        ASSERT_TRUE(run->started()) << binary;
    }

    QTemporaryDir root;
    std::string binary;
    std::unique_ptr<ProgramRun> run;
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
    ASSERT_FALSE(run->waitFor(1s)) << "ended by itself: " << run->describe();
    run->signal(GetParam());
    ASSERT_TRUE(run->waitFor(startLimit)) << strsignal(GetParam()) << ": still running";
    ASSERT_TRUE(WIFEXITED(run->status)) << run->describe();
    EXPECT_EQ(WEXITSTATUS(run->status), 0) << run->describe();
}

INSTANTIATE_TEST_SUITE_P(Program, ExitCodeSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int> &info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
