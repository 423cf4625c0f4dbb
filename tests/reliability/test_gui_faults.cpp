// Faults from outside the program, met through its window: the chosen file changing or vanishing
// between the dialog and the read, a save through a symbolic link, and the display itself going away.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "needed_tool.h"
#include "waveform.h"

namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------------------------------
// The file changes between the open dialog and the read

struct Change {
    const char *name;
    std::function<void(const QString &file)> change; // done once the user has accepted the dialog
    bool redrawn;                                    // the graph is redrawn (the dialog's answer still names a file)
    std::vector<double> front;                       // the buffer's first slots after the load; the rest as before
    const char *status;                              // "PATH" stands for the chosen file
};

void PrintTo(const Change &c, std::ostream *out)
{
    *out << c.name;
}

class OpenedFileChanges : public ProgramInDirectoryTest, public testing::WithParamInterface<Change>
{
};

TEST_P(OpenedFileChanges, TheLoadTakesWhatIsThereOrChangesNothing)
{
    const Change &c = GetParam();
    const QString file = path("chosen.dat");
    writeFile(file, "1\n2\n3\n");
    run([&] {
        const std::vector<double> before = buffer();
        const int plot = plotHandle;
        whenFileDialogOpens([&](QFileDialog *dialog) {
            QObject::connect(dialog, &QDialog::finished, dialog, [&] { c.change(file); });
            answerFileDialog(file);
        });
        QTest::mouseClick(panelButton(panelHandle, "openButton"), Qt::LeftButton);

        std::vector<double> expected = before;
        std::copy(c.front.begin(), c.front.end(), expected.begin());
        EXPECT_EQ(buffer(), expected);
        EXPECT_EQ(plotHandle != plot, c.redrawn);
        EXPECT_EQ(plottedSamples(panelGraph(panelHandle)), expected) << "one plot, of the buffer";
        EXPECT_EQ(statusText(panelHandle), QString(c.status).replace("PATH", file));
    });
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    , OpenedFileChanges,
    testing::Values(
        Change{"removed", [](const QString &file) { QFile::remove(file); }, false, {},
               "Sine: period 250, amplitude 1, noise off"},
        Change{"replaced_by_a_directory",
               [](const QString &file) {
                   QFile::remove(file);
                   QDir().mkdir(file);
               },
               true, {}, "Could not load PATH: it is a directory"},
        Change{"replaced_by_another_data_file",
               [](const QString &file) {
                   writeFile(file + ".new", "7 8 9 10");
                   std::rename((file + ".new").toLocal8Bit().constData(), file.toLocal8Bit().constData());
               },
               true, {7, 8, 9, 10}, "Loaded 4 values from PATH into samples 0\u2013" "3; samples 4\u2013" "499 kept"},
        Change{"replaced_by_what_is_not_a_data_file",
               [](const QString &file) { writeFile(file, "7\neight\n"); }, true, {},
               "Could not load PATH: line 2 is not a number: \"eight\""}),
    [](const testing::TestParamInfo<Change> &p) { return p.param.name; });
// clang-format on

// ---------------------------------------------------------------------------------------------------
// Saving through a symbolic link

struct LinkCase {
    const char *name;
    const char *pointsTo; // the link's text, relative to the link's directory
    bool targetExists;
};

void PrintTo(const LinkCase &c, std::ostream *out)
{
    *out << c.name;
}

class SaveThroughALink : public ProgramInDirectoryTest, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(SaveThroughALink, UpdatesTheFileItPointsToAndKeepsTheLink)
{
    const LinkCase &c = GetParam();
    ASSERT_TRUE(QDir().mkdir(path("sub")));
    const QString target = directory.filePath(c.pointsTo);
    if (c.targetExists)
        writeFile(target, "old\n");
    const QString link = path("wave.dat");
    ASSERT_EQ(symlink(c.pointsTo, link.toLocal8Bit().constData()), 0);
    std::vector<std::string> expectedListing = listing(directory.path().toStdString());
    if (!c.targetExists) {
        expectedListing.push_back(c.pointsTo);
        std::sort(expectedListing.begin(), expectedListing.end());
    }

    std::string saved;
    run([&] {
        saved = dataFileText(buffer());
        answerFileDialog(link, true);
        QTest::mouseClick(panelButton(panelHandle, "saveButton"), Qt::LeftButton);
        EXPECT_TRUE(statusText(panelHandle).startsWith("Saved 500 samples to "))
            << statusText(panelHandle).toStdString();
    });

    EXPECT_EQ(readFile(target.toStdString()), saved);
    struct stat st;
    ASSERT_EQ(lstat(link.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(QFile::symLinkTarget(link), QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(listing(directory.path().toStdString()), expectedListing) << "no stray file, nothing else replaced";
}

INSTANTIATE_TEST_SUITE_P(, SaveThroughALink,
                         testing::Values(LinkCase{"in_the_same_directory", "real.dat", true},
                                         LinkCase{"into_another_directory", "sub/real.dat", true},
                                         LinkCase{"to_a_file_not_there_yet", "sub/new.dat", false}),
                         [](const testing::TestParamInfo<LinkCase> &p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------------
// The display goes away

#ifdef HAVE_XCB
// The test's environment with these settings, and neither the desktop's Wayland display nor its X
// authority: the children are for the private display only.
std::vector<std::string> forThePrivateDisplay(std::vector<std::string> settings)
{
    settings.insert(settings.begin(), {"WAYLAND_DISPLAY", "XAUTHORITY"});
    return environmentWith(settings);
}

// One line from fd, waiting at most `limit` for it.
std::string readLine(int fd, std::chrono::milliseconds limit)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        pollfd ready = {fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0)
            return {};
        char chunk[64];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        line.append(chunk, size_t(n));
    }
    return line.substr(0, line.find('\n'));
}

// Top-level windows the server shows, each a viewable child of the root window; -1 when the server
// cannot be reached.
int viewableWindows(const std::string &display)
{
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    int count = -1;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root),
                                                            nullptr);
        if (tree) {
            count = 0;
            const xcb_window_t *children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); i++) {
                xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                    connection, xcb_get_window_attributes(connection, children[i]), nullptr);
                if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                    count++;
                free(attributes);
            }
            free(tree);
        }
    }
    xcb_disconnect(connection);
    return count;
}

bool waitForWindows(const std::string &display, int atLeast, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (viewableWindows(display) < atLeast) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

struct DisplayLoss {
    const char *name;
    bool dialogOpen; // the open dialog is up, in its own event loop, when the display goes
};

void PrintTo(const DisplayLoss &c, std::ostream *out)
{
    *out << c.name;
}

class DisplayGoesAway : public testing::TestWithParam<DisplayLoss>
{
};

// The real program on a private X server that is then killed: the program must end by itself, with an
// exit and not a crash, whatever it was doing.
TEST_P(DisplayGoesAway, TheProgramExitsByItselfWithoutACrash)
{
    const DisplayLoss &c = GetParam();
    NEED_TOOL("Xvfb", "xvfb");
    if (c.dialogOpen)
        NEED_TOOL("xdotool", "xdotool");
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const std::string dir = work.path().toStdString();

    // The server picks a free display and writes its number once it is ready for clients.
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    // -noreset: without it the server starts over whenever its last client leaves, as the test's own
    // look at the windows does, and a program connecting just then loses its display.
    ChildProcess server({"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                        forThePrivateDisplay({}), dir + "/xvfb.txt", {{ready[1], 3}});
    close(ready[1]);
    const std::string number = readLine(ready[0], 20s);
    close(ready[0]);
    ASSERT_TRUE(server.started() && !number.empty()) << "Xvfb did not start: " << readFile(dir + "/xvfb.txt");
    const std::string display = ":" + number;

    ChildProcess program({ONDAVEL_BINARY}, forThePrivateDisplay({"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"}),
                         dir + "/stderr.txt", {}, dir);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(waitForWindows(display, 1, 20s)) << "no window after 20 s; stderr:\n" << readFile(dir + "/stderr.txt");
    if (c.dialogOpen) {
        // A window that is mapped may not take keys yet on a busy machine: the key again until the
        // dialog is there (a second Ctrl+O in the dialog does nothing).
        bool up = false;
        for (int tries = 0; tries < 12 && !up; tries++) {
            ChildProcess key({"xdotool", "key", "ctrl+o"}, forThePrivateDisplay({"DISPLAY=" + display}),
                             dir + "/xdotool.txt");
            ASSERT_TRUE(key.waitFor(20s) && WIFEXITED(key.status) && WEXITSTATUS(key.status) == 0)
                << "xdotool: " << readFile(dir + "/xdotool.txt");
            up = waitForWindows(display, 2, 5s);
        }
        ASSERT_TRUE(up) << "the open dialog did not come up";
    }

    server.kill(SIGKILL);
    // Its lock and socket would stay behind.
    std::remove(("/tmp/.X" + number + "-lock").c_str());
    std::remove(("/tmp/.X11-unix/X" + number).c_str());

    ASSERT_TRUE(program.waitFor(20s)) << "still running 20 s after its display went away";
    const std::string errors = readFile(dir + "/stderr.txt");
    EXPECT_TRUE(WIFEXITED(program.status)) << program.describe();
    // Under the sanitizers a crash is a report and an exit.
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir + "/core")) << "a core file was left";
}

INSTANTIATE_TEST_SUITE_P(, DisplayGoesAway,
                         testing::Values(DisplayLoss{"while_idle", false}, DisplayLoss{"with_the_open_dialog_up", true}),
                         [](const testing::TestParamInfo<DisplayLoss> &p) { return p.param.name; });
#endif

} // namespace
