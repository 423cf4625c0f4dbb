// A data file loads the same by every route the user has to it: the dialog by its button, menu item and
// shortcut, a drop on the window, File > Open Recent, and the command line. Each splices the file's
// numbers onto the waveform, shows the splice, reports it on the status line and names the file in the
// title.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "waveform.h"
#include "window/progress.h"

namespace {

// The name the routes load by (the recent files route opens it first): a test may change it.
std::string routeFile = "three.dat";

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
        all.push_back({way.name,
                       [ask = way.ask](const QString &file, QString *title, QString *button) {
                           answerFileDialog(file, true, title, button);
                           ask();
                       },
                       {},
                       true});
    all.push_back({"drop on the graph", [](const QString &file, QString *, QString *) {
                       EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(file)}, centreOf(panelGraph(panelHandle))));
                   }});
    // A numeric field takes no file into its text: the window takes it.
    all.push_back({"drop on a number field", [](const QString &file, QString *, QString *) {
                       EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(file)}, centreOf(periodControl())));
                   }});
    // Second on the list, after a later file; the signal generated again after both loads.
    all.push_back({"File > Open Recent",
                   [](const QString &, QString *, QString *) { chooseRecent(1); },
                   {},
                   false,
                   [] {
                       for (const std::string &name : {routeFile, std::string("other.dat")}) {
                           answerFileDialog(QString::fromStdString(name));
                           QTest::keyClick(panelWindow(panelHandle), Qt::Key_O, Qt::ControlModifier);
                           ASSERT_TRUE(refocusPanel());
                       }
                       QTest::keyClick(panelWindow(panelHandle), Qt::Key_G, Qt::ControlModifier);
                       ASSERT_EQ(shownTitle(panelHandle), "other.dat* \u2014 Ondavel");
                   }});
    all.push_back({"command line, a name in the working directory",
                   [](const QString &, QString *, QString *) {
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

// A table loaded by a route, `answer` given its import dialog. The command line's file comes as the
// window first shows: its answer is ready before the run. The recent files route's own loads of the
// table take the column offered.
void answerBeforeTheRun(const Route &route, const std::function<void(QDialog *)> &answer)
{
    if (!route.prepare)
        whenNamedDialogOpens(QStringLiteral("importDialog"), answer);
}

void loadTable(const Route &route, const QString &file, const std::function<void(QDialog *)> &answer)
{
    if (route.prepare) {
        whenNamedDialogOpens(QStringLiteral("importDialog"), [](QDialog *dialog) { dialog->accept(); });
        route.prepare();
        ASSERT_TRUE(refocusPanel());
        whenNamedDialogOpens(QStringLiteral("importDialog"), answer);
    }
    route.load(file, nullptr, nullptr);
}

// A table, here a German spreadsheet's, by the same routes: the import dialog shows its first rows and
// columns, the user picks the third, and that column is spliced as a data file's numbers are.
TEST_P(LoadRoute, ATableAsksForItsColumnAndSplicesThatOne)
{
    const Route &route = GetParam();
    writeFile(path("three.dat"), "Zeit;Ofen;Wert\n0;9;5\n1;9;-6,5\n2;9;0,7\n");
    writeFile(path("other.dat"), "1\n");
    generateStartingWaveform();
    std::vector<double> expected = buffer();
    expected[0] = 5;
    expected[1] = -6.5;
    expected[2] = 0.7;

    bool asked = false;
    auto answer = [&asked](QDialog *dialog) {
        asked = true;
        auto *column = dialog->findChild<QComboBox *>(QStringLiteral("column"));
        auto *preview = dialog->findChild<QTableWidget *>(QStringLiteral("preview"));
        ASSERT_TRUE(column && preview);
        ASSERT_EQ(column->count(), 4);
        EXPECT_EQ(column->itemText(2), "3 Wert");
        EXPECT_EQ(column->itemText(3), "all numbers, in reading order");
        EXPECT_EQ(preview->rowCount(), 3);
        EXPECT_EQ(preview->item(1, 2)->text(), "-6,5");
        EXPECT_EQ(preview->verticalHeaderItem(0)->text(), "line 2");
        bool delimiterShown = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            delimiterShown |= label->text().startsWith("semicolon");
        EXPECT_TRUE(delimiterShown);
        column->setFocus();
        QTest::keyClick(column, Qt::Key_Down); // from the second column offered to the third
        EXPECT_EQ(column->currentIndex(), 2);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Offscreen no window manager gives the panel the focus back, for which the harness may wait.
        QTimer::singleShot(0, [] { panelWindow(panelHandle)->activateWindow(); });
    };
    answerBeforeTheRun(route, answer);
    run(
        [&] {
            loadTable(route, path("three.dat"), answer);
            EXPECT_TRUE(QTest::qWaitFor([&] { return asked && buffer() == expected; })) << "no column loaded";
            EXPECT_EQ(plottedSamples(panelGraph(panelHandle)), expected);
            EXPECT_EQ(statusText(panelHandle).toStdString(),
                      "Loaded 3 values from column 3 (Wert) of " + path("three.dat").toStdString() +
                          " into samples 0\u2013" "2; samples 3\u2013" "499 kept");
            EXPECT_EQ(shownTitle(panelHandle).toStdString(), "three.dat \u2014 Ondavel");
        },
        route.arguments);
}

// What a user sees of a text: a rich one rendered, a plain one as it is.
QString shownAs(const QString &text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The tooltip the user sees on hovering that widget, as shown.
QString hoveredToolTip(QWidget *widget)
{
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, widget->rect().center(), widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &hover);
    QLabel *tip = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            tip = static_cast<QLabel *>(top);
    const QString text = tip ? shownAs(tip->text(), tip->textFormat()) : QString();
    QToolTip::hideText();
    return text;
}

// A name that would show an image of the test's folder, and take a huge size, were it rich text. Its
// slashes are character references, which a file name may hold.
std::string hostileName(const QString &image)
{
    QString name = QStringLiteral("<img src=%1 width=30000 height=30000>.dat").arg(image);
    name.replace(QLatin1Char('/'), QLatin1String("&#47;"));
    return name.toStdString();
}

// The status line and its tooltip show the report as written, and the image the name holds is not
// opened.
void expectReportShownAsWritten(const QString &report, OpenWatch &opens)
{
    auto *message = panelWindow(panelHandle)->findChild<QLabel *>(QStringLiteral("statusMessage"));
    ASSERT_NE(message, nullptr);
    // The line may be shortened to fit; it is plain text, and the whole report is its accessible name.
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(message->accessibleName(), report);
    EXPECT_EQ(hoveredToolTip(message), report) << "the status line's tooltip";
    EXPECT_FALSE(opens.opened("seen.png")) << "the image the name holds was opened";
}

// A table named so, by every route: the import dialog, the status line, its tooltip, the title and
// the recent files show the name as written, the dialog keeps a size a screen has, and the image is
// never opened.
TEST_P(LoadRoute, AHostileNameIsShownAsWrittenAndNothingItNamesIsOpened)
{
    const Route &route = GetParam();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path("seen.png")));
    const std::string name = hostileName(path("seen.png"));
    ASSERT_LT(name.size(), 256u) << "the test's folder has too long a path for the name";
    routeFile = name;
    writeFile(path(name.c_str()), "t,<b>v</b>\n0,5\n1,-6.5\n2,0.7\n");
    writeFile(path("other.dat"), "1\n");
    std::vector<std::string> arguments = route.arguments;
    for (std::string &argument : arguments)
        if (argument == "three.dat")
            argument = name;
    OpenWatch opens(directory.path().toStdString());
    ASSERT_TRUE(opens.watching) << "inotify";
    const QString shownName = QString::fromStdString(name);

    bool asked = false;
    auto answer = [&](QDialog *dialog) {
        asked = true;
        bool lineShown = false;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            lineShown |= shownAs(label->text(), label->textFormat())
                         == shownName + " is a table of 2 columns. Its first rows:";
        }
        EXPECT_TRUE(lineShown);
        EXPECT_LT(dialog->sizeHint().width(), 2000);
        EXPECT_LT(dialog->sizeHint().height(), 2000);
        EXPECT_LT(dialog->width(), 2000);
        EXPECT_LT(dialog->height(), 2000);
        dialog->findChild<QComboBox *>(QStringLiteral("column"))->setCurrentIndex(1);
        dialog->accept();
        QTimer::singleShot(0, [] { panelWindow(panelHandle)->activateWindow(); });
    };
    answerBeforeTheRun(route, answer);
    run(
        [&] {
            loadTable(route, path(name.c_str()), answer);
            ASSERT_TRUE(QTest::qWaitFor([&] { return asked && buffer()[1] == -6.5; })) << "no column loaded";
            const QString report = "Loaded 3 values from column 2 (<b>v</b>) of " + path(name.c_str()) +
                                   " into samples 0\u2013" "2; samples 3\u2013" "499 kept";
            expectReportShownAsWritten(report, opens);
            EXPECT_EQ(shownTitle(panelHandle), shownName + " \u2014 Ondavel");
            auto *recent = panelWindow(panelHandle)->findChild<QMenu *>("recentMenu");
            emit recent->aboutToShow();
            ASSERT_FALSE(recent->actions().isEmpty());
            EXPECT_EQ(recent->actions().first()->text(), "&1 " + QString(shownName).replace("&", "&&"));
            EXPECT_FALSE(opens.opened("seen.png")) << "the image the name holds was opened";
        },
        arguments);
    routeFile = "three.dat";
}

// Saved and exported under such a name, by each way there is: the report and the title name it as
// written.
TEST_F(ProgramInDirectoryTest, SavedOrExportedUnderAHostileNameTheNameIsShownAsWritten)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path("seen.png")));
    std::string name = hostileName(path("seen.png"));
    name.replace(name.size() - 4, 4, ".dat");
    OpenWatch opens(directory.path().toStdString());
    ASSERT_TRUE(opens.watching) << "inotify";
    run([&] {
        for (const Way &way : waysToSave()) {
            SCOPED_TRACE(way.name);
            QFile::remove(path(name.c_str()));
            ASSERT_TRUE(refocusPanel());
            answerFileDialog(path(name.c_str()));
            way.ask();
            ASSERT_TRUE(refocusPanel());
            expectReportShownAsWritten("Saved 500 samples to " + path(name.c_str()), opens);
            EXPECT_EQ(shownTitle(panelHandle), QString::fromStdString(name) + " \u2014 Ondavel");
        }
        std::string csv = name;
        csv.replace(csv.size() - 4, 4, ".csv");
        answerFileDialog(path(csv.c_str()));
        chooseMenuItem("fileMenu", "exportDataAction");
        ASSERT_TRUE(refocusPanel());
        expectReportShownAsWritten("Exported 500 samples to " + path(csv.c_str()), opens);
    });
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

// A pipe where the recent files' lock is kept is never opened (an open of it would wait for a writer
// for ever): the load completes, the file goes on the list, and the window goes on taking input.
TEST_F(ProgramInDirectoryTest, APipeAtTheRecentFilesLockHoldsNothingUp)
{
    writeFile(path("three.dat"), "5\n6\n7\n");
    const QByteArray lock = QFile::encodeName(settingsFile() + QStringLiteral(".lists-lock"));
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile::remove(QFile::decodeName(lock));
    ASSERT_EQ(mkfifo(lock.constData(), 0600), 0) << strerror(errno);
    run([&] {
        EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(path("three.dat"))}, centreOf(panelGraph(panelHandle))));
        ASSERT_TRUE(QTest::qWaitFor([] { return buffer()[2] == 7; }));
        EXPECT_EQ(shownTitle(panelHandle), "three.dat \u2014 Ondavel");
        auto *recent = panelWindow(panelHandle)->findChild<QMenu *>("recentMenu");
        emit recent->aboutToShow();
        ASSERT_FALSE(recent->actions().isEmpty());
        EXPECT_EQ(recent->actions().first()->text(), "&1 three.dat");
        QTest::keyClick(panelWindow(panelHandle), Qt::Key_G, Qt::ControlModifier);
        EXPECT_NE(buffer()[2], 7) << "the window takes no input";
    });
    struct stat status;
    ASSERT_EQ(lstat(lock.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
    unlink(lock.constData());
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

namespace {

class TableImport : public ProgramInDirectoryTest
{
};

// Chosen on the command line, the column loads without a dialog; a dialog cancelled loads nothing.
TEST_F(TableImport, ColumnOnTheCommandLineLoadsWithoutAsking)
{
    writeFile(path("sheet.csv"), "time,value\n0,1.5\n1,2.5\n");
    run(
        [&] {
            EXPECT_TRUE(QTest::qWaitFor([] { return shownTitle(panelHandle) == "sheet.csv \u2014 Ondavel"; }));
            EXPECT_EQ(buffer()[0], 1.5);
            EXPECT_EQ(buffer()[1], 2.5);
        },
        {"--column", "value", "sheet.csv"});
}

// Saved after a table was imported, the samples are offered a data file beside the table, never the
// table itself: gnuplot's xy.dat is a table too.
TEST_F(TableImport, SaveOffersADataFileBesideTheTableNeverTheTable)
{
    ASSERT_TRUE(QDir(directory.path()).mkdir("tables"));
    writeFile(path("tables/sheet.csv"), "time,value\n0,1.5\n1,2.5\n");
    writeFile(path("tables/xy.dat"), "0 5\n1 6\n2 7\n");
    run([&] {
        const struct {
            const char *table, *offered;
        } cases[] = {{"sheet.csv", "sheet.dat"}, {"xy.dat", "xy-1.dat"}};
        for (const auto &with : cases) {
            whenNamedDialogOpens(QStringLiteral("importDialog"),
                                 [](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
            ASSERT_TRUE(refocusPanel());
            answerFileDialog(path("tables/") + with.table);
            QTest::keyClick(panelWindow(panelHandle), Qt::Key_O, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return shownTitle(panelHandle) == QString(with.table) + " \u2014 Ondavel";
            })) << shownTitle(panelHandle).toStdString();
            QString folder, offered;
            whenFileDialogOpens([&](QFileDialog *dialog) {
                folder = dialog->directory().absolutePath();
                offered = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
                answerFileDialog(QString());
            });
            ASSERT_TRUE(refocusPanel());
            QTest::keyClick(panelWindow(panelHandle), Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(folder, path("tables")) << with.table;
            EXPECT_EQ(offered, with.offered) << with.table;
        }
    });
}

// Numbers that only stand ten to a line: the dialog's last choice reads them in order.
TEST_F(TableImport, TheDialogReadsAllNumbersInReadingOrder)
{
    std::string text;
    std::vector<double> expected;
    for (int i = 0; i < 500; i++) {
        text += std::to_string(i) + (i % 10 == 9 ? "\n" : " ");
        expected.push_back(i);
    }
    writeFile(path("tens.txt"), text);
    run([&] {
        bool asked = false;
        whenNamedDialogOpens(QStringLiteral("importDialog"), [&asked](QDialog *dialog) {
            asked = true;
            auto *column = dialog->findChild<QComboBox *>(QStringLiteral("column"));
            ASSERT_TRUE(column);
            ASSERT_EQ(column->count(), 11);
            column->setFocus();
            QTest::keyClick(column, Qt::Key_End);
            EXPECT_EQ(column->currentText(), "all numbers, in reading order");
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            QTimer::singleShot(0, [] { panelWindow(panelHandle)->activateWindow(); });
        });
        EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(path("tens.txt"))}, centreOf(panelGraph(panelHandle))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked && buffer() == expected; })) << "not read in order";
        EXPECT_EQ(statusText(panelHandle).toStdString(),
                  "Loaded 500 values from " + path("tens.txt").toStdString() + " into samples 0\u2013" "499");
    });
}

TEST_F(TableImport, CancellingTheDialogChangesNothing)
{
    writeFile(path("sheet.csv"), "time,value\n0,1.5\n1,2.5\n");
    generateStartingWaveform();
    const std::vector<double> before = buffer();
    run([&] {
        const QString status = statusText(panelHandle);
        bool asked = false;
        whenNamedDialogOpens(QStringLiteral("importDialog"), [&asked](QDialog *dialog) {
            asked = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(path("sheet.csv"))}, centreOf(panelGraph(panelHandle))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked; }));
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(statusText(panelHandle), status);
        EXPECT_EQ(shownTitle(panelHandle), "Ondavel");
    });
}

} // namespace
