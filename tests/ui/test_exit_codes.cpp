// The exit code of the real executable, run as a user would run it: from a directory of its own, with
// or without its panel file beside it, with or without a display.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "test_support.h"

namespace {

using namespace std::chrono_literals;

constexpr auto startLimit = 20s; // far more than any start takes; a hung start fails, never waits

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

    ChildProcess run({binary}, environmentWith(c.environment), root.filePath("stderr.txt").toStdString(), {},
                     root.filePath("work").toStdString());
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

// With its panel file beside it the same copy starts and stays up, waiting for the user.
TEST(ExitCodeStart, StartsAndKeepsRunningWithItsPanelFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string binary = installCopy(root, PanelBeside::Real);
    ChildProcess run({binary}, environmentWith({"QT_QPA_PLATFORM=offscreen"}),
                     root.filePath("stderr.txt").toStdString(), {}, root.filePath("work").toStdString());
    ASSERT_TRUE(run.started()) << binary;
    EXPECT_FALSE(run.waitFor(1s)) << "ended by itself: " << run.describe();
}

} // namespace
