// A data file loads the same by every route the user has to it: the dialog by its button, menu item and
// shortcut, a drop on the window, File > Open Recent, and the command line. Each splices the file's
// numbers onto the waveform, shows the splice, reports it on the status line and names the file in the
// title.
#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <cctype>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "middle_progress.h"
#include "waveform.h"

namespace {

struct Route {
    const char *name;
    // Loads `file` (an absolute path in the test's directory) by this route, a dialog's title and
    // accept button seen on the way; the command line route loads it before `load` runs, which then
    // waits for it.
    std::function<void(const QString &file, QString *dialogTitle, QString *dialogButton)> load;
    std::vector<std::string> arguments; // on the command line, after the program's name
    bool throughTheDialog = false;      // the load dialog, which must be the one for loading
    // Run before the load: what the route needs in place, after which the buffer is back to the
    // starting waveform.
    std::function<void()> prepare = nullptr;
};

void PrintTo(const Route &route, std::ostream *out)
{
    *out << route.name;
}

std::vector<Route> routes()
{
    std::vector<Route> all;
    for (const Way &way : waysToOpen())
        all.push_back({way.name, [ask = way.ask](const QString &file, QString *title, QString *button) {
                           answerFileDialog(file, true, title, button);
                           ask();
                       },
                       {}, true});
    all.push_back({"drop on the graph", [](const QString &file, QString *, QString *) {
                       EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(file)}, centreOf(panelGraph(panelHandle))));
                   }});
    // A numeric field takes no file into its text: the window takes it.
    all.push_back({"drop on a number field", [](const QString &file, QString *, QString *) {
                       EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(file)}, centreOf(periodControl())));
                   }});
    // Second on the list, after a later file; the signal generated again after both loads.
    all.push_back({"File > Open Recent", [](const QString &, QString *, QString *) { chooseRecent(1); }, {}, false,
                   [] {
                       for (const char *name : {"three.dat", "other.dat"}) {
                           answerFileDialog(name);
                           QTest::keyClick(panelWindow(panelHandle), Qt::Key_O, Qt::ControlModifier);
                           ASSERT_TRUE(refocusPanel());
                       }
                       QTest::keyClick(panelWindow(panelHandle), Qt::Key_G, Qt::ControlModifier);
                       ASSERT_EQ(shownTitle(panelHandle), "other.dat* \u2014 Ondavel");
                   }});
    all.push_back({"command line, a name in the working directory", [](const QString &, QString *, QString *) {
                       EXPECT_TRUE(QTest::qWaitFor([] { return shownTitle(panelHandle) != "Ondavel"; }));
                   },
                   {"three.dat"}});
    return all;
}

class LoadRoute : public ProgramInDirectoryTest, public testing::WithParamInterface<Route>
{
};

TEST_P(LoadRoute, SplicesTheFileOntoTheWaveformShowsItAndSaysSo)
{
    const Route &route = GetParam();
    writeFile(path("three.dat"), "5\n-6.5\n7e-1\n");
    writeFile(path("other.dat"), "1\n");
    // The starting waveform as the program's own generator makes it, seen to be the known one.
    generateStartingWaveform();
    expectKnownSamples(buffer(), startingWaveform);
    std::vector<double> expected = buffer();
    expected[0] = 5;
    expected[1] = -6.5;
    expected[2] = 0.7;

    run(
        [&] {
            if (route.prepare) {
                route.prepare();
                ASSERT_TRUE(refocusPanel());
            }
            QString title, button;
            route.load(path("three.dat"), &title, &button);
            if (route.throughTheDialog) {
                EXPECT_EQ(title, "Load Data File");
                EXPECT_EQ(button, "Load") << "not the dialog the program asked for";
            }
            EXPECT_EQ(buffer(), expected);
            EXPECT_EQ(plottedSamples(panelGraph(panelHandle)), expected) << "the graph shows the splice";
            EXPECT_EQ(statusText(panelHandle).toStdString(),
                      "Loaded 3 values from " + path("three.dat").toStdString() +
                          " into samples 0\u2013" "2; samples 3\u2013" "499 kept");
            EXPECT_EQ(shownTitle(panelHandle).toStdString(), "three.dat \u2014 Ondavel");
        },
        route.arguments);
}

std::string routeName(const testing::TestParamInfo<Route> &info)
{
    std::string name;
    for (const char *c = info.param.name; *c && *c != ','; c++)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Program, LoadRoute, testing::ValuesIn(routes()), routeName);

// A name that is not UTF-8 names the file by its bytes all the way to the system; the window shows
// it with replacement characters.
TEST_F(ProgramInDirectoryTest, ANameThatIsNotUtf8LoadsFromTheCommandLineAndFromADrop)
{
    const std::string name = "bad\xff\xfename.dat";
    const std::string file = QFile::encodeName(directory.path()).toStdString() + "/" + name;
    writeFile(file, "5\n6\n7\n");
    const QString report = QString::fromUtf8(file + " into samples 0\u2013" "2; samples 3\u2013" "499 kept");
    const QString title = QString::fromUtf8(name) + QString::fromUtf8(" \u2014 Ondavel");
    ASSERT_TRUE(title.contains(QChar::ReplacementCharacter));
    const auto expectLoaded = [&](const char *route) {
        EXPECT_EQ(buffer()[0], 5) << route;
        EXPECT_EQ(buffer()[2], 7) << route;
        EXPECT_EQ(statusText(panelHandle), "Loaded 3 values from " + report) << route;
        EXPECT_EQ(shownTitle(panelHandle), title) << route;
    };
    run(
        [&] {
            ASSERT_TRUE(QTest::qWaitFor([] { return shownTitle(panelHandle) != "Ondavel"; }));
            expectLoaded("the command line");
            QTest::keyClick(panelWindow(panelHandle), Qt::Key_G, Qt::ControlModifier);
            ASSERT_NE(buffer()[0], 5);
            const QUrl url = QUrl::fromEncoded("file://" + QByteArray(file.c_str()).toPercentEncoding("/"));
            ASSERT_TRUE(dropOnPanel({url}, centreOf(panelGraph(panelHandle))));
            ASSERT_TRUE(QTest::qWaitFor([] { return buffer()[0] == 5; }));
            expectLoaded("a drop");
        },
        {name});
}

// A long load shows its progress, and Cancel leaves everything as it was. The dialog is shown at once
// here, so that the test needs no load slow enough.
TEST_F(ProgramInDirectoryTest, ALongLoadShowsItsProgressAndCanBeCancelledChangingNothing)
{
    runtime::SetProgressDelay(0);
    // Many pieces of white space before the numbers: the load is told about each.
    writeFile(path("long.dat"), std::string(16 << 20, ' ') + "5 6 7\n");
    const auto progressDialog = [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QProgressDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        return static_cast<QProgressDialog *>(nullptr);
    };
    run([&] {
        const std::vector<double> before = buffer();
        int shown = 0;
        bool cancel = true;
        // Answers the dialog as a user would, as soon as it is up: Cancel, or only looks at it.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (QProgressDialog *dialog = progressDialog()) {
                shown++;
                EXPECT_EQ(dialog->labelText(), QString::fromUtf8("Loading the data file\u2026"));
                if (cancel)
                    QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
            }
        });
        user.start(0);

        answerFileDialog(path("long.dat"));
        QTest::keyClick(panelWindow(panelHandle), Qt::Key_O, Qt::ControlModifier);
        EXPECT_GT(shown, 0) << "no progress shown";
        EXPECT_EQ(statusText(panelHandle), "Loading " + path("long.dat") + " was cancelled; nothing changed");
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(shownTitle(panelHandle), "Ondavel");
        EXPECT_EQ(progressDialog(), nullptr) << "the dialog stays after the load";

        cancel = false;
        shown = 0;
        ASSERT_TRUE(refocusPanel());
        answerFileDialog(path("long.dat"));
        QTest::keyClick(panelWindow(panelHandle), Qt::Key_O, Qt::ControlModifier);
        EXPECT_GT(shown, 0) << "no progress shown: " << statusText(panelHandle).toStdString();
        EXPECT_EQ(buffer()[2], 7);
        EXPECT_EQ(shownTitle(panelHandle), "long.dat \u2014 Ondavel");
        EXPECT_EQ(progressDialog(), nullptr) << "the dialog stays after the load";
    });
    runtime::SetProgressDelay(500);
}

} // namespace
