// Exported pictures are files the user keeps: saved as data files are, on white for a report, with
// lines a viewer draws at a real width.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include "gui_test_support.h"
#include "needed_tool.h"
#include "temp_files.h"
#include "waveform.h"

namespace {

class Export : public ProgramPanelTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramPanelTest::SetUp());
        ASSERT_TRUE(folder.isValid());
        plotPeriod(250);
    }
    // A sine of that period on the graph, as the program draws it.
    void plotPeriod(double period)
    {
        T = period;
        Generate_sin_data();
        Refresh_Graph();
    }
    runtime::GraphControl *graph() const { return panelGraph(panelHandle); }
    std::string file(const char *name) const { return folder.filePath(name).toStdString(); }
    int exportTo(const std::string &path) { return ExportGraph(panelHandle, PANEL_GRAPH, path.c_str()); }

    QTemporaryDir folder;
};

// A folder on a file system of its own, 256 KiB small, in a mount namespace of this test process's
// own (ctest runs each test in a process of its own); empty when the system does not allow that.
std::string smallFileSystem(const std::string &where)
{
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return {};
    if (mkdir(where.c_str(), 0700) != 0 || mount("tmpfs", where.c_str(), "tmpfs", 0, "size=256k") != 0)
        return {};
    return where;
}

// Fills the file system that holds dir up to its last byte.
void fill(const std::string &dir)
{
    const int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    static const char block[4096] = {};
    while (write(fd, block, sizeof block) > 0) {
    }
    while (write(fd, block, 1) > 0) {
    }
    close(fd);
}

// On a small file system of its own, filled up; where the system allows no mount, a file-size limit
// stands in for the full disk (the write fails with EFBIG instead of ENOSPC).
TEST_F(Export, OnAFullDiskSaysSoAndLeavesTheOldPictureWhole)
{
    std::string disk = smallFileSystem(file("disk"));
    const bool mounted = !disk.empty();
    if (!mounted) {
        disk = file("limited");
        ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
    }
    for (const char *name : {"keep.pdf", "keep.svg", "keep.png"}) {
        SCOPED_TRACE(name);
        const std::string keep = disk + "/" + name;
        ASSERT_EQ(exportTo(keep), 0);
        const std::string old = readFile(keep);
        ASSERT_GT(old.size(), 1000u);
        plotPeriod(50); // another picture
        struct rlimit unlimited;
        getrlimit(RLIMIT_FSIZE, &unlimited);
        if (mounted)
            fill(disk);
        else {
            const struct rlimit small = {1000, unlimited.rlim_max};
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }

        EXPECT_EQ(exportTo(keep), RT_ERR_WRITE_FAILED);

        setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_EQ(statusText(panelHandle).toStdString(),
                  "Could not export the graph to " + keep + ": " + strerror(mounted ? ENOSPC : EFBIG));
        EXPECT_EQ(readFile(keep), old);
        EXPECT_EQ(listing(disk), mounted ? (std::vector<std::string>{"filler", name}) : std::vector<std::string>{name});
        if (mounted)
            ASSERT_EQ(unlink((disk + "/filler").c_str()), 0);
        ASSERT_EQ(unlink(keep.c_str()), 0);
        plotPeriod(250);
    }
    if (mounted)
        umount2(disk.c_str(), MNT_DETACH);
}

// What a save does to what is there, an export does too.
TEST_F(Export, OverAPipeOrAHardLinkedFileDoesWhatASaveDoes)
{
    const std::string pipe = file("pipe.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(exportTo(pipe), RT_ERR_WRITE_FAILED);
    EXPECT_EQ(statusText(panelHandle).toStdString(),
              "Could not export the graph to " + pipe + ": it is not a regular file");
    struct stat st;
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";

    const std::string linked = file("linked.svg"), other = file("other name.svg");
    writeFile(linked, "old");
    ASSERT_EQ(link(linked.c_str(), other.c_str()), 0);
    EXPECT_EQ(exportTo(linked), 0);
    EXPECT_EQ(statusText(panelHandle).toStdString(), "Exported the graph to " + linked + " (written in place)");
    EXPECT_NE(readFile(linked).find("<svg"), std::string::npos);
    EXPECT_EQ(readFile(other), readFile(linked)) << "the hard link was split";
}

// Another user's `ln -s ~victim/notes.txt /tmp/graph.png`, then the victim exporting to /tmp/graph.png.
TEST_F(Export, ThroughAnotherUsersLinkInASharedFolderIsRefused)
{
    NEED(geteuid() == 0, "root, to make a link as the user nobody");
    const std::string shared = file("shared"), notes = file("notes.txt"), link = shared + "/graph.png";
    ASSERT_EQ(chmod(folder.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    writeFile(notes, "the victim's notes\n");
    const pid_t child = fork();
    if (child == 0)
        _exit(setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0
                      && symlink(notes.c_str(), link.c_str()) == 0
                  ? 0
                  : 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the link could not be made";

    EXPECT_EQ(exportTo(link), RT_ERR_WRITE_FAILED);
    EXPECT_EQ(statusText(panelHandle).toStdString(),
              "Could not export the graph to " + link + ": it is another user's link in a shared folder");
    EXPECT_EQ(readFile(notes), "the victim's notes\n");
    EXPECT_EQ(listing(shared), std::vector<std::string>{"graph.png@"});
}

// The picture's colour at its top left corner, outside the plot: the background.
QRgb cornerOf(const std::string &png)
{
    const QImage image(QString::fromStdString(png));
    return image.isNull() ? 0 : image.pixel(2, 2);
}

TEST_F(Export, IsOnWhiteUnderADarkThemeUnlessTheWindowsColoursAreAskedFor)
{
    QPalette dark = graph()->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    graph()->setPalette(dark);
    const QImage screen = graph()->grab().toImage();
    ASSERT_EQ(screen.pixel(2, 2), QColor(30, 30, 30).rgb()) << "the window is dark";

    ASSERT_EQ(exportTo(file("report.png")), 0);
    EXPECT_EQ(cornerOf(file("report.png")), QColor(Qt::white).rgb());
    EXPECT_EQ(graph()->grab().toImage().pixel(2, 2), QColor(30, 30, 30).rgb()) << "the window stays dark";

    QSettings().setValue("export/windowColours", true);
    ASSERT_EQ(exportTo(file("window.png")), 0);
    EXPECT_EQ(cornerOf(file("window.png")), QColor(30, 30, 30).rgb());
}

// How many columns of the picture are dark over the whole middle half of its height: the width of
// the plot frame's upright lines, in dots.
int frameWidth(const QImage &image)
{
    int columns = 0;
    for (int x = 0; x < image.width(); x++) {
        int dark = 0;
        for (int y = image.height() / 4; y < image.height() * 3 / 4; y++)
            dark += qGray(image.pixel(x, y)) < 160;
        columns += dark > image.height() / 2 * 9 / 10;
    }
    return columns;
}

// A hairline is one device dot at any zoom; a line of one logical pixel is 4 dots at 384 dpi.
TEST_F(Export, APdfsFrameIsALineOfARealWidth)
{
    NEED_TOOL("pdftoppm", "poppler-utils");
    const std::string pdf = file("frame.pdf");
    ASSERT_EQ(exportTo(pdf), 0);
    const std::string page = file("frame");
    const std::string command = "pdftoppm -r 384 -singlefile -png '" + pdf + "' '" + page + "'";
    ASSERT_EQ(system(command.c_str()), 0);
    const QImage image(QString::fromStdString(page + ".png"));
    ASSERT_FALSE(image.isNull());
    // The frame's left line and the zero line beside it: 2 dots as hairlines, 8 a logical pixel wide.
    EXPECT_GE(frameWidth(image), 6);
}

} // namespace
