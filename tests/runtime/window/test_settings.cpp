// The settings file: what is read from it and what is written over it, as the run-time promises.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "gui_test_support.h"
#include "needed_tool.h"

namespace {

// The settings file holding `bytes`, and the program's panel loaded over it.
class SettingsFile : public testing::Test
{
protected:
    void load(const std::string &bytes)
    {
        if (panel > 0)
            DiscardPanel(panel);
        const QString file = settingsFile();
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile::remove(file); // QSettings sees a new file, whatever its size and time
        writeFile(file.toStdString(), bytes);
        panel = LoadPanel(0, PANEL_FILE, PANEL);
        ASSERT_GE(panel, 1);
        DisplayPanel(panel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panelWindow(panel)));
    }
    void TearDown() override
    {
        if (panel > 0)
            DiscardPanel(panel);
        QFile::remove(settingsFile());
    }

    bool toolBarShown() { return !panelWindow(panel)->findChild<QToolBar *>("graphToolBar")->isHidden(); }

    // View > Toolbar, chosen from the menu by its keys.
    void toggleToolBarFromTheMenu()
    {
        QMainWindow *window = panelWindow(panel);
        auto *view = window->findChild<QMenu *>("viewMenu");
        window->menuBar()->setActiveAction(view->menuAction());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        QTest::keyClick(view, Qt::Key_T);
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }));
    }

    std::string fileNow() { return readFile(settingsFile().toStdString()); }

    int panel = 0;
};

TEST_F(SettingsFile, OneQSettingsRefusesIsNeitherReadNorWrittenOver)
{
    const struct {
        const char *what;
        std::string bytes;
    } refused[] = {
        {"a line with no '='", "[view]\ntoolbar=false\nno equals sign here\n"},
        {"a section left open", "[view]\ntoolbar=false\n[panel1\ngeometry=1\n"},
        // QSettings tells this only to the first look at a key of the section: the file stays refused.
        {"bytes of another kind of file", std::string("\x00\xff[view]\ntoolbar=false\n\x01\x02\x03\n", 27)},
    };
    for (const auto &c : refused) {
        load(c.bytes);
        EXPECT_TRUE(toolBarShown()) << c.what << ": nothing is read from it";
        toggleToolBarFromTheMenu();
        EXPECT_FALSE(toolBarShown()) << c.what;
        const std::string path = QDir(QDir::tempPath()).filePath("wave.dat").toStdString();
        EXPECT_EQ(SetPanelFileName(panel, path.c_str()), 0);
        EXPECT_EQ(fileNow(), c.bytes) << c.what << ": nothing is written over it";
    }
}

TEST_F(SettingsFile, WhatQSettingsDropsSilentlyIsGoneOnceASettingIsWritten)
{
    const struct {
        const char *what;
        std::string bytes;
        bool shownAtStart; // as the part QSettings reads says
        std::string dropped;
    } taken[] = {
        // A line beginning with ';' is a comment to QSettings, never written back.
        {"a note of the user's", "; the user's note\n[view]\ntoolbar=false\n", false, "note"},
        // Blanks about a key and its value are not part of them, nor written back.
        {"a key set out with blanks", "[view]\n  toolbar = false  \n", false, "  toolbar"},
    };
    for (const auto &c : taken) {
        load(c.bytes);
        EXPECT_EQ(toolBarShown(), c.shownAtStart) << c.what << ": the rest of the file is read";
        EXPECT_EQ(fileNow(), c.bytes) << c.what << ": until a setting is written";
        toggleToolBarFromTheMenu();
        EXPECT_EQ(toolBarShown(), !c.shownAtStart) << c.what;
        const std::string now = fileNow();
        const std::string written = c.shownAtStart ? "toolbar=false" : "toolbar=true";
        EXPECT_NE(now.find("[view]\n" + written), std::string::npos) << c.what << ": " << now;
        EXPECT_EQ(now.find(c.dropped), std::string::npos) << c.what << ": " << now;
    }
}

// What is at the settings file's place instead of a file of the user's own: made by `make` at `file`
// in `dir`; false when this system does not allow it.
struct NotOwnFile {
    const char *what;
    bool needsRoot;
    std::function<bool(const std::string &file, const std::string &dir)> make;
};

int typeOf(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? int(st.st_mode & S_IFMT) : -1;
}

// Never waited on (a pipe would freeze the start before any window), never replaced by a plain file
// (a link to a device would make root replace the device), never read: the settings last the run.
TEST_F(SettingsFile, APipeADeviceOrAnotherUsersFileIsLeftAloneAndTheSettingsLastTheRun)
{
    const std::string others = "[view]\ntoolbar=false\n";
    const NotOwnFile cases[] = {
        {"a pipe", false, [](const std::string &file, const std::string &) { return mkfifo(file.c_str(), 0600) == 0; }},
        {"a link to a pipe", false,
         [](const std::string &file, const std::string &dir) {
             return mkfifo((dir + "/pipe").c_str(), 0600) == 0 && symlink("pipe", file.c_str()) == 0;
         }},
        {"a link to a device", true,
         [](const std::string &file, const std::string &dir) {
             return mknod((dir + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0
                    && symlink("null", file.c_str()) == 0;
         }},
        {"a link to another user's file", true,
         [&](const std::string &file, const std::string &dir) {
             writeFile(dir + "/theirs.conf", others);
             return chown((dir + "/theirs.conf").c_str(), 65534, 65534) == 0
                    && symlink("theirs.conf", file.c_str()) == 0;
         }},
    };
    // Looked up before anything unusual is there: the harness's own QSettings would wait on a pipe.
    const std::string file = settingsFile().toStdString();
    const std::string dir = QFileInfo(settingsFile()).absolutePath().toStdString();
    QDir().mkpath(QString::fromStdString(dir));
    for (const NotOwnFile &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
            continue;
        QFile::remove(QString::fromStdString(file));
        ASSERT_TRUE(c.make(file, dir)) << strerror(errno);
        const QString linkTarget = QFileInfo(QString::fromStdString(file)).symLinkTarget();
        const std::string target = linkTarget.isEmpty() ? file : linkTarget.toStdString();
        const int type = typeOf(file), targetType = typeOf(target);

        panel = LoadPanel(0, PANEL_FILE, PANEL);
        ASSERT_GE(panel, 1);
        DisplayPanel(panel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panelWindow(panel)));
        EXPECT_TRUE(toolBarShown()) << "nothing is read from it";
        toggleToolBarFromTheMenu();
        DiscardPanel(panel);
        panel = LoadPanel(0, PANEL_FILE, PANEL);
        ASSERT_GE(panel, 1);
        DisplayPanel(panel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panelWindow(panel)));
        EXPECT_FALSE(toolBarShown()) << "remembered for the run";
        toggleToolBarFromTheMenu(); // as it was, for the next case
        DiscardPanel(panel);
        panel = 0;

        EXPECT_EQ(typeOf(file), type) << "the settings file's place was replaced";
        EXPECT_EQ(typeOf(target), targetType) << "what the link names was replaced";
        if (typeOf(dir + "/theirs.conf") == S_IFREG)
            EXPECT_EQ(readFile(dir + "/theirs.conf"), others);
        for (const char *name : {"pipe", "null", "theirs.conf"})
            unlink((dir + "/" + name).c_str());
    }
}

// A size no screen has (a damaged or hostile file's: 30000×30000) is not restored, nor saved back.
TEST_F(SettingsFile, ASavedSizeNoScreenHasIsNotRestored)
{
    QWidget huge;
    huge.resize(30000, 30000);
    QSettings().setValue("panel1/geometry", huge.saveGeometry());
    panel = LoadPanel(0, PANEL_FILE, PANEL);
    ASSERT_GE(panel, 1);
    DisplayPanel(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panelWindow(panel)));
    const QSize room = panelWindow(panel)->screen()->availableGeometry().size();
    EXPECT_LE(panelWindow(panel)->width(), room.width());
    EXPECT_LE(panelWindow(panel)->height(), room.height());
    DiscardPanel(panel);
    panel = 0;
    QWidget saved;
    ASSERT_TRUE(saved.restoreGeometry(QSettings().value("panel1/geometry").toByteArray()));
    EXPECT_LE(saved.width(), room.width()) << "saved back";
}

// Two runs that each put files first in the recent files at the same moment: each reads the list
// afresh under the lock, so none of the names is lost.
TEST(RecentFiles, TwoRunsAddingAtOnceLoseNone)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (int round = 0; round < 10; round++) {
        SCOPED_TRACE(round);
        QSettings(settingsFile(), QSettings::IniFormat).clear();
        QStringList expected;
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const char *run : {"a", "b"}) {
            QStringList arguments;
            for (int k = 0; k < 4; k++)
                arguments << work.filePath(QStringLiteral("%1%2-%3.dat").arg(run).arg(round).arg(k));
            expected << arguments;
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            runs.back()->start(QStringLiteral(RECENT_FILES_WRITER), arguments);
            ASSERT_TRUE(runs.back()->waitForStarted());
        }
        for (const auto &run : runs) // both start adding at once
            run->closeWriteChannel();
        for (const auto &run : runs) {
            ASSERT_TRUE(run->waitForFinished(60000));
            ASSERT_EQ(run->exitCode(), 0);
        }
        QStringList recent = QSettings(settingsFile(), QSettings::IniFormat).value("recentFiles").toStringList();
        recent.sort();
        expected.sort();
        EXPECT_EQ(recent, expected);
    }
}

} // namespace
