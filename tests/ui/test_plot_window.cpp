// The plotting window as a user works it: reading values off the graph, zooming and panning, exporting
// pictures, dropping files, the keyboard, the title and the About box.
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "needed_tool.h"
#include "plot_window_support.h"
#include "waveform.h"

namespace {

// ------------------------------------------------------------------------------------------------
// Reading values off the graph

TEST_F(PlotWindow, HoveringReadsOutTheNearestSample)
{
    run([] {
        data[10] = std::numeric_limits<double>::quiet_NaN();
        data[20] = -std::numeric_limits<double>::infinity();
        Refresh_Graph();
        settle();
        const struct {
            double x; // where the cursor is, in samples
            const char *expected;
        } cases[] = {
            {62, "sample 62: 0.999921"}, {61.85, "sample 62: 0.999921"},       {100.15, "sample 100: 0.587785"},
            {0, "sample 0: 0"},          {499, "sample 499: \u22120.0251301"}, // the minus sign, as typeset text writes it
            {10, "sample 10: nan"},      {20, "sample 20: \u2212inf"},
        };
        for (const auto &c : cases) {
            QTest::mouseMove(graph(), pixelOf(c.x, 0.5));
            // Numbers as the user's locale writes them, as the fields and axes do.
            EXPECT_EQ(readout(), QString::fromUtf8(c.expected).replace(".", QLocale().decimalPoint()))
                << "at x = " << c.x;
        }

        // Zoomed in, the readout still names the sample under the cursor.
        wheel(pixelOf(300, 0), 5);
        settle();
        QTest::mouseMove(graph(), pixelOf(310, 0));
        EXPECT_EQ(readout(), "sample 310: " + QString::asprintf("%g", data[310]).replace(".", QLocale().decimalPoint()));

        // The readout follows the data: a new waveform under a still cursor.
        typeInto(panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMAMPLITUDE), "2");
        EXPECT_EQ(readout(), "sample 310: " + QString::asprintf("%g", data[310]).replace(".", QLocale().decimalPoint()));

        // Off the plotting area, nothing is read out.
        QTest::mouseMove(panelButton(panelHandle, "exitButton"));
        EXPECT_EQ(readout(), "");
    });
}

// What an assistive tool reads as the graph's description.
QString graphDescription()
{
    QAccessibleInterface *graphInterface = QAccessible::queryAccessibleInterface(graph());
    return graphInterface ? graphInterface->text(QAccessible::Description) : QString();
}

// Whether a description tells the 500 samples of a sine of that peak, written as the locale writes it.
bool describedAs(const QString &description, const char *peak)
{
    const QString high = QString::fromUtf8(peak).replace('.', QLocale().decimalPoint());
    return description.startsWith(QString::fromUtf8("500 samples, values from \u2212%1 to %1.").arg(high));
}

// Without a mouse: with the graph focused, Shift+Left and Shift+Right read the samples one by one, on
// the status line and in the graph's accessible name, which a screen reader speaks; the readout's own
// accessible name is what it shows; the graph's description says what it holds.
TEST_F(PlotWindow, TheKeysReadTheSamplesAndAssistiveToolsHearThem)
{
    run([] {
        auto *label = panelWindow(panelHandle)->findChild<QLabel *>("graphReadout");
        ASSERT_NE(label, nullptr);
        const QString name = graph()->accessibleName();
        EXPECT_TRUE(describedAs(graphDescription(), "0.999921")) << graphDescription().toStdString();

        graph()->setFocus(Qt::TabFocusReason);
        const auto readoutOf = [](int i) {
            return QStringLiteral("sample %1: %2")
                .arg(i)
                .arg(QLocale().toString(data[i], 'g', 6).replace('-', QChar(0x2212)));
        };
        QTest::keyClick(graph(), Qt::Key_Home, Qt::ShiftModifier);
        EXPECT_EQ(readout(), readoutOf(0));
        QTest::keyClick(graph(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(graph(), Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(readout(), readoutOf(2));
        EXPECT_EQ(label->accessibleName(), readoutOf(2)) << "the readout's name is its text";
        EXPECT_EQ(graph()->accessibleName(), name + ": " + readoutOf(2));
        QTest::keyClick(graph(), Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(graph(), Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(readout(), readoutOf(498));

        // The arrows alone still pan, and the view stays as it was with Shift.
        const View before = view();
        QTest::keyClick(graph(), Qt::Key_Right, Qt::ShiftModifier);
        expectSameView(view(), before, "Shift+Right moves the cursor, not the view");
        QTest::keyClick(graph(), Qt::Key_Right);
        EXPECT_GT(view().x.lower, before.x.lower) << "Right pans";

        // A new waveform under the keys' cursor is read out at once, and the description tells it.
        typeInto(amplitudeControl(), "2");
        EXPECT_TRUE(describedAs(graphDescription(), "1.99984")) << graphDescription().toStdString();
        graph()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(graph(), Qt::Key_Home, Qt::ShiftModifier);
        const int first = int(std::ceil(graph()->xAxis->range().lower));
        EXPECT_EQ(readout(), readoutOf(first));

        // Leaving the graph ends the reading.
        QTest::keyClick(graph(), Qt::Key_Tab);
        EXPECT_EQ(readout(), "");
        EXPECT_EQ(graph()->accessibleName(), name);
        EXPECT_EQ(label->accessibleName(), "No sample read out");
    });
}

// With a tool listening, the description is made at the commit, so that the tool is told of it then;
// with none, at the first question.
TEST_F(PlotWindow, TheDescriptionIsMadeAtTheCommitWhileAToolListens)
{
    run([] {
        QAccessible::setActive(true);
        typeInto(amplitudeControl(), "3");
        QAccessible::setActive(false);
        EXPECT_TRUE(describedAs(graph()->accessibleDescription(), "2.99976"))
            << graph()->accessibleDescription().toStdString();
        typeInto(amplitudeControl(), "4");
        EXPECT_TRUE(describedAs(graphDescription(), "3.99968")) << graphDescription().toStdString();
    });
}

// The value axis, like the readout, writes negative numbers with the minus sign.
TEST_F(PlotWindow, TheAxesWriteTheMinusSign)
{
    run([] {
        settle();
        const QVector<QString> labels = graph()->yAxis->tickVectorLabels();
        ASSERT_FALSE(labels.isEmpty());
        bool negative = false;
        for (const QString &label : labels) {
            EXPECT_FALSE(label.contains('-')) << label.toStdString();
            negative = negative || label.startsWith(QChar(0x2212));
        }
        EXPECT_TRUE(negative) << "the sine goes below zero";
    });
}

TEST_F(PlotWindow, AMarkerOnTheScreenFollowsTheCursorAndGoesWithIt)
{
    run([] {
        const QPoint crest = pixelOf(62, data[62]);
        const QPoint ring = crest - QPoint(0, 4); // the marker is a white disc in a black ring
        ASSERT_FALSE(dark(shownGraph().pixel(ring)));

        QTest::mouseMove(graph(), crest);
        QImage shown = shownGraph();
        EXPECT_TRUE(dark(shown.pixel(ring)));
        EXPECT_GT(qGray(shown.pixel(crest)), 230) << "the disc covers the line";

        // Along the line to the next crest: the marker with it, nothing left behind.
        const QPoint next = pixelOf(312, data[312]);
        QTest::mouseMove(graph(), next);
        shown = shownGraph();
        EXPECT_TRUE(dark(shown.pixel(next - QPoint(0, 4))));
        EXPECT_FALSE(dark(shown.pixel(ring)));
        EXPECT_TRUE(partOfRedLine(shown.pixel(crest)) || partOfRedLine(shown.pixel(crest + QPoint(0, 1)))
                    || partOfRedLine(shown.pixel(crest - QPoint(0, 1))))
            << "the line shows again where the marker was";

        QTest::mouseMove(panelButton(panelHandle, "exitButton"));
        EXPECT_FALSE(dark(shownGraph().pixel(next - QPoint(0, 4))));
    });
}

TEST_F(PlotWindow, TheZoomRectangleShowsWhileItIsDrawnAndGoesWhenLetGo)
{
    run([] {
        // Well inside the rectangle, away from the line (which is near 0.59 there).
        const QPoint inside = pixelOf(350, 0.85);
        const auto bluish = [](QRgb pixel) { return qBlue(pixel) - qRed(pixel) > 12; };
        ASSERT_FALSE(bluish(shownGraph().pixel(inside)));

        const QPoint from = pixelOf(320, 0.95), to = pixelOf(380, 0.35);
        QTest::mousePress(graph(), Qt::RightButton, {}, from);
        QTest::mouseMove(graph(), (from + to) / 2);
        QTest::mouseMove(graph(), to);
        EXPECT_TRUE(bluish(shownGraph().pixel(inside)));

        QTest::mouseRelease(graph(), Qt::RightButton, {}, to);
        EXPECT_LT(graph()->xAxis->range().size(), 100) << "zoomed to the rectangle";
        EXPECT_FALSE(bluish(shownGraph().pixel(graph()->axisRect()->center())));
    });
}

// ------------------------------------------------------------------------------------------------
// Zooming and panning

TEST_F(PlotWindow, AZoomSurvivesRegenerationUntilTheUserReturnsToTheFullView)
{
    QPointF underCursor; // the point of the data under the cursor as the wheel turns
    const ViewChange zooms[] = {
        {"wheel about the cursor",
         [&] {
             const QPoint at = pixelOf(100, 0.5);
             underCursor = QPointF(graph()->xAxis->pixelToCoord(at.x()), graph()->yAxis->pixelToCoord(at.y()));
             wheel(at, 2);
         },
         [&](const View &before, const View &after) {
             EXPECT_NEAR(after.x.size(), before.x.size() * 0.85 * 0.85, 1e-6);
             EXPECT_NEAR(after.y.size(), before.y.size() * 0.85 * 0.85, 1e-6);
             // The point under the cursor keeps its place in the view.
             const double x = underCursor.x(), y = underCursor.y();
             EXPECT_NEAR((x - after.x.lower) / after.x.size(), (x - before.x.lower) / before.x.size(), 1e-9);
             EXPECT_NEAR((y - after.y.lower) / after.y.size(), (y - before.y.lower) / before.y.size(), 1e-9);
         }},
        {"Shift+drag a rectangle",
         [] { drag(Qt::LeftButton, Qt::ShiftModifier, pixelOf(100, 0.5), pixelOf(200, -0.5)); },
         [](const View &, const View &after) {
             EXPECT_NEAR(after.x.lower, 100, 1) << after.x.lower;
             EXPECT_NEAR(after.x.upper, 200, 1) << after.x.upper;
             EXPECT_NEAR(after.y.lower, -0.5, 0.02) << after.y.lower;
             EXPECT_NEAR(after.y.upper, 0.5, 0.02) << after.y.upper;
         }},
        {"right-drag a rectangle", [] { drag(Qt::RightButton, {}, pixelOf(300, 1), pixelOf(400, 0)); },
         [](const View &, const View &after) {
             // Within a pixel and a half: the window fits the offscreen screen's 800 pixels.
             EXPECT_NEAR(after.x.lower, 300, 1.5) << after.x.lower;
             EXPECT_NEAR(after.x.upper, 400, 1.5) << after.x.upper;
             EXPECT_NEAR(after.y.lower, 0, 0.02) << after.y.lower;
             EXPECT_NEAR(after.y.upper, 1, 0.02) << after.y.upper;
         }},
        {"drag to pan", [] { drag(Qt::LeftButton, {}, pixelOf(200, 0), pixelOf(100, 0)); },
         [](const View &before, const View &after) {
             EXPECT_NEAR(after.x.lower, before.x.lower + 100, 1);
             EXPECT_NEAR(after.x.size(), before.x.size(), 1e-9);
             EXPECT_NEAR(after.y.lower, before.y.lower, 1e-9);
         }},
        {"+ key",
         [] {
             graph()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(graph(), Qt::Key_Plus);
         },
         [](const View &before, const View &after) { EXPECT_NEAR(after.x.size(), before.x.size() / 1.25, 1e-9); }},
    };
    const struct {
        const char *name;
        std::function<void()> reset;
    } resets[] = {
        {"double-click", [] { doubleClick(pixelOf(250, 0)); }},
        {"Home",
         [] {
             graph()->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(graph(), Qt::Key_Home);
         }},
    };

    run([&] {
        auto *period = panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMT);
        for (const auto &zoom : zooms)
            for (const auto &reset : resets) {
                expectAllDataInView("at the start");
                const View full = view();
                zoom.act();
                const View zoomed = view();
                zoom.check(full, zoomed); // against the axes as they were laid out for the user's action
                settle();

                typeInto(period, period->value() == 125 ? "250" : "125");
                ASSERT_EQ(plottedSamples(graph()), buffer());
                expectSameView(view(), zoomed, zoom.name);
                QTest::keyClick(panelWindow(panelHandle), Qt::Key_R, Qt::ControlModifier); // New Noise
                expectSameView(view(), zoomed, zoom.name);

                reset.reset();
                settle();
                expectAllDataInView(reset.name);
            }

        // Without a zoom, every refresh shows all the data.
        typeInto(panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMAMPLITUDE), "3");
        expectAllDataInView("after a new amplitude");
        EXPECT_GT(view().y.upper, 3.0);
    });
}

// ------------------------------------------------------------------------------------------------
// Export

// The crests of the red line: runs of columns whose topmost red pixel lies in the top quarter of `area`.
int crests(const QImage &image, const QRect &area)
{
    int count = 0;
    bool inCrest = false;
    for (int x = area.left(); x <= area.right(); x++) {
        int top = -1;
        for (int y = area.top(); y <= area.bottom() && top < 0; y++)
            if (partOfRedLine(image.pixel(x, y)))
                top = y;
        const bool high = top >= 0 && top < area.top() + area.height() / 4;
        count += high && !inCrest;
        inCrest = high;
    }
    return count;
}

TEST_F(PlotWindow, ExportWritesPicturesOfTheRedLineInEachFormat)
{
    NEED_TOOL("pdftoppm", "poppler-utils"); // to look at the PDF
    run([&] {
        const QSize shown = graph()->size();
        for (const auto &format : pictureFormats()) {
            const QString file = path(format.name);
            ASSERT_TRUE(refocusPanel());
            QString title;
            answerFileDialog(file, true, &title);
            QTest::keyClick(panelWindow(panelHandle), Qt::Key_E, Qt::ControlModifier);
            EXPECT_EQ(title, "Export Graph") << format.name;
            EXPECT_EQ(statusText(panelHandle), "Exported the graph to " + file) << format.name;
            ASSERT_GT(QFileInfo(file).size(), 0) << format.name;
            const QImage picture = format.render(file);
            ASSERT_FALSE(picture.isNull()) << format.name;
            EXPECT_NEAR(picture.width(), shown.width() * format.scale, 2) << format.name;
            EXPECT_NEAR(picture.height(), shown.height() * format.scale, 2) << format.name;
            // The line runs across the whole plotting area, as on the screen.
            const double plotWidth = graph()->axisRect()->width() * format.scale;
            EXPECT_GT(columnsWithRed(picture), plotWidth * 0.9) << format.name;
            EXPECT_LT(columnsWithRed(picture), plotWidth * 1.05) << format.name << ": red beyond the plot";
        }
        EXPECT_EQ(QDir(QDir::currentPath()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"document.pdf", "document.pdf.page.png", "picture.png", "vector.svg"}));
    });
}

TEST_F(PlotWindow, ExportShowsTheViewTheUserZoomedTo)
{
    run([&] {
        const QRect area(graph()->axisRect()->topLeft() * 2, graph()->axisRect()->size() * 2);
        answerFileDialog(path("full"));
        menuAction(panelHandle, "exportAction")->trigger();
        const QImage full(path("full.png")); // the dialog's usual extension
        ASSERT_FALSE(full.isNull());
        EXPECT_EQ(crests(full, area), 2);

        ASSERT_TRUE(refocusPanel());
        settle();
        // Samples 0 to 125: one crest, and the line across the whole width.
        drag(Qt::RightButton, {}, pixelOf(0, 1.1), pixelOf(125, -0.1));
        settle();
        answerFileDialog(path("zoomed.png"));
        menuAction(panelHandle, "exportAction")->trigger();
        const QImage zoomed(path("zoomed.png"));
        ASSERT_FALSE(zoomed.isNull());
        EXPECT_EQ(crests(zoomed, area), 1);
        EXPECT_GT(columnsWithRed(zoomed), area.width() * 0.9);
    });
}

TEST_F(PlotWindow, AnExportThatCannotBeDoneSaysWhyAndWritesNothing)
{
    writeFile(path("keep.png"), "not touched");
    const struct {
        QString file;
        const char *why;
    } cases[] = {
        {path("graph.jpg"), ": the name must end in .png, .pdf or .svg"},
        // No one, root included, can make a file in a process's /proc directory.
        {"/proc/self/graph.png", ""},
    };
    run([&] {
        for (const auto &c : cases) {
            ASSERT_TRUE(refocusPanel());
            answerFileDialog(c.file);
            QTest::keyClick(panelWindow(panelHandle), Qt::Key_E, Qt::ControlModifier);
            const QString status = statusText(panelHandle);
            // The dialog names /proc/self by the process's number.
            EXPECT_TRUE(status.startsWith("Could not export the graph to /")) << status.toStdString();
            EXPECT_TRUE(status.contains(QFileInfo(c.file).fileName() + ": ")) << status.toStdString();
            EXPECT_TRUE(status.endsWith(c.why)) << status.toStdString();
            EXPECT_FALSE(QFileInfo::exists(c.file)) << c.file.toStdString();
        }
    });
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.png"});
}

// ------------------------------------------------------------------------------------------------
// Dropping files

// A drop that loads, as Open does: test_load_routes.cpp. Here what a drop refuses.
TEST_F(PlotWindow, ADroppedFileThatIsNoDataFileOrNotOneFileChangesNothing)
{
    writeFile(path("three.dat"), "5\n-6.5\n7e-1\n");
    writeFile(path("bad.dat"), "1\n2\nthree\n");
    run([&] {
        ASSERT_TRUE(dropOnPanel({QUrl::fromLocalFile(path("three.dat"))}, centreOf(graph())));
        ASSERT_EQ(shownTitle(panelHandle), "three.dat \u2014 Ondavel");
        const std::vector<double> loaded = buffer();
        const int plot = plotHandle;

        // A file that is no data file: the same report as Open gives, nothing changed but a redraw.
        EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(path("bad.dat"))}, centreOf(graph())));
        EXPECT_EQ(buffer(), loaded);
        EXPECT_EQ(statusText(panelHandle), "Could not load " + path("bad.dat") + ": line 3 is not a number: \"three\"");
        EXPECT_EQ(shownTitle(panelHandle), "three.dat \u2014 Ondavel");

        // What is not one file is not taken at all.
        SetPanelStatusText(panelHandle, "");
        const struct {
            const char *what;
            QList<QUrl> urls;
        } refused[] = {
            {"two files", {QUrl::fromLocalFile(path("three.dat")), QUrl::fromLocalFile(path("bad.dat"))}},
            {"a folder", {QUrl::fromLocalFile(directory.path())}},
            {"a file that is not there", {QUrl::fromLocalFile(path("gone.dat"))}},
            {"a web address", {QUrl("https://example.org/wave.dat")}},
        };
        for (const auto &r : refused) {
            EXPECT_FALSE(dropOnPanel(r.urls, centreOf(graph()))) << r.what;
            EXPECT_EQ(plotHandle, plot + 1) << r.what << ": not even redrawn";
            EXPECT_EQ(statusText(panelHandle), "") << r.what;
        }
        // The drop event without a drop being delivered: nothing to load.
        Panel_Proc(panelHandle, EVENT_FILES_DROPPED, nullptr, 0, 0);
        EXPECT_EQ(plotHandle, plot + 1);
        EXPECT_EQ(buffer(), loaded);
    });
}

TEST_F(PlotWindow, ADroppedFileWhosePathIsTooLongIsRefusedNeverCut)
{
    const QString file = pathTooLongForTheProgram();
    writeFile(file, "5\n");
    run([&] {
        const std::vector<double> before = buffer();
        EXPECT_TRUE(dropOnPanel({QUrl::fromLocalFile(file)}, centreOf(graph())));
        EXPECT_TRUE(statusText(panelHandle).startsWith("The path is too long"))
            << statusText(panelHandle).toStdString();
        EXPECT_EQ(buffer(), before);
        EXPECT_EQ(shownTitle(panelHandle), "Ondavel");
    });
}

// ------------------------------------------------------------------------------------------------
// Keyboard, title and About

TEST_F(PlotWindow, TabGoesThroughTheControlsInTheOrderTheyAreShown)
{
    run([] {
        QStringList chain;
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus, periodControl()) << "the window opens with the focus where a user types first";
        EXPECT_FALSE(graph()->hasFocus()) << "no focus frame round the graph at the start";
        for (int i = 0; i < 7; i++) {
            chain << focus->objectName();
            EXPECT_FALSE(focus->accessibleName().isEmpty()) << focus->objectName().toStdString();
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
        }
        chain << focus->objectName();
        EXPECT_EQ(chain, (QStringList{"period", "amplitude", "noise", "openButton", "saveButton", "exitButton", "graph",
                                      "period"}));
        // Backwards, the first stop is the one shown before: the graph.
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), graph());
    });
}

TEST_F(PlotWindow, EveryMenuItemHasItsOwnShortcutAndAStatusTip)
{
    run([] {
        QStringList shortcuts;
        for (QAction *action : panelWindow(panelHandle)->findChildren<QAction *>()) {
            if (action->property("callback").toString().isEmpty())
                continue;
            const std::string name = action->objectName().toStdString();
            EXPECT_FALSE(action->shortcut().isEmpty()) << name;
            EXPECT_FALSE(action->statusTip().isEmpty()) << name;
            EXPECT_FALSE(shortcuts.contains(action->shortcut().toString())) << name;
            shortcuts << action->shortcut().toString();
        }
        EXPECT_EQ(shortcuts.size(), 13);
    });
}

TEST_F(PlotWindow, TheTitleNamesTheLastFileLoadedOrSaved)
{
    writeFile(path("three.dat"), "1 2 3");
    writeFile(path("bad.dat"), "x");
    writeFile(path("comments.dat"), "# no values\n");
    run([&] {
        QMainWindow *window = panelWindow(panelHandle);
        EXPECT_EQ(shownTitle(panelHandle), "Ondavel");
        answerFileDialog(path("wave.dat"));
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(shownTitle(panelHandle), "wave.dat \u2014 Ondavel");
        ASSERT_TRUE(refocusPanel());
        answerFileDialog(path("bad.dat"));
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(shownTitle(panelHandle), "wave.dat \u2014 Ondavel") << "a failed load names no file";
        ASSERT_TRUE(refocusPanel());
        answerFileDialog(path("comments.dat"));
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(shownTitle(panelHandle), "wave.dat \u2014 Ondavel") << "a load of no value names no file";
        EXPECT_EQ(statusText(panelHandle), "No numbers in " + path("comments.dat") + "; nothing changed");
        ASSERT_TRUE(refocusPanel());
        answerFileDialog(path("three.dat"));
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(shownTitle(panelHandle), "three.dat \u2014 Ondavel");
    });
}

// The status line is as high as its message, however it changed: a message of two lines shows both,
// the next of one line takes the line back to its height, one line after another keeps it, and a
// larger font makes it higher.
TEST_F(PlotWindow, TheStatusLineIsAsHighAsItsMessage)
{
    run([] {
        QMainWindow *window = panelWindow(panelHandle);
        auto *label = window->statusBar()->findChild<QLabel *>("statusMessage");
        ASSERT_NE(label, nullptr);
        // The label gets at least the height its text wants: the whole of it shows. Where a height is
        // expected, the line is waited for until it has it: the window's layout follows a new message
        // in its own time, later on a busy machine, and a line that never gets there fails.
        const auto heightFor = [&](const char *text, int expected = -1) {
            SetPanelStatusText(panelHandle, text);
            const int wanted = label->sizeHint().height();
            const auto settled = [&] {
                return label->height() >= wanted && (expected < 0 || label->height() == expected);
            };
            EXPECT_TRUE(QTest::qWaitFor(settled, 60000))
                << text << ": " << label->height() << " px, its text wants " << wanted << ", expected " << expected;
            return label->height();
        };
        const int one = heightFor("Sine: period 250, amplitude 1, noise off");
        const int two = heightFor("Could not load one.dat\nline 3 is not a number");
        EXPECT_GT(two, one);
        EXPECT_EQ(heightFor("Sine: period 251, amplitude 1, noise off", one), one);
        EXPECT_EQ(heightFor("A longer message of one line: Exported 500 samples to /tmp/wave.csv", one), one);
        heightFor("");
        EXPECT_EQ(heightFor("Sine: period 252, amplitude 1, noise off", one), one);

        QFont larger = label->font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        label->setFont(larger);
        EXPECT_GT(heightFor("Sine: period 253, amplitude 1, noise off"), one);
    });
}

// A report longer than the window at its usual width loses the middle of its path and then whole
// words from its end, never part of a word; the tooltip holds the whole of it, as plain text.
TEST_F(PlotWindow, ALongReportIsShortenedByWholeWordsKeepingTheFileName)
{
    QString folder = directory.path();
    for (const char *level :
         {"measurements-from-the-long-campaign", "second-run-of-the-afternoon", "channel-three-after-the-filter"}) {
        folder += QLatin1Char('/') + QLatin1String(level);
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    QString values;
    for (int i = 0; i < 200; i++)
        values += QStringLiteral("%1\n").arg(i);
    writeFile(folder + "/data.dat", values.toStdString());
    run([&] {
        QMainWindow *window = panelWindow(panelHandle);
        auto *label = window->statusBar()->findChild<QLabel *>("statusMessage");
        ASSERT_NE(label, nullptr);
        const auto shownWhole = [&](const QString &whole) {
            // The whole text; the run-time shows any tooltip as written (the hostile-name tests hover it).
            EXPECT_EQ(label->toolTip(), whole) << "the tooltip";
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
            return label->text();
        };
        answerFileDialog(folder + "/data.dat");
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        const QString report = statusText(panelHandle);
        ASSERT_TRUE(report.endsWith("into samples 0\u2013199; samples 200\u2013499 kept")) << report.toStdString();
        const QString shown = shownWhole(report);
        EXPECT_NE(shown, report) << "too long for the window: shortened";
        EXPECT_TRUE(shown.endsWith("/data.dat into samples 0\u2013199; samples 200\u2013499 kept"))
            << shown.toStdString();
        EXPECT_TRUE(shown.startsWith("Loaded 200 values from " + directory.path().section('/', 0, 1) + "/"))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();

        // No path to shorten: whole words go from the end.
        QStringList words;
        for (int i = 0; i < 60; i++)
            words << QStringLiteral("word%1").arg(i);
        const QString sentence = "<b>" + words.join(' ') + "</b>";
        SetPanelStatusText(panelHandle, sentence.toUtf8().constData());
        const QString cut = shownWhole(sentence);
        ASSERT_TRUE(cut.endsWith(" \u2026")) << cut.toStdString();
        EXPECT_TRUE(sentence.startsWith(cut.chopped(2) + ' ')) << "whole words only: " << cut.toStdString();
        // As many words as fit: one more would not.
        const QStringList all = sentence.split(' ');
        const QString oneMore = all.mid(0, cut.chopped(2).split(' ').size() + 1).join(' ') + " \u2026";
        EXPECT_GT(label->fontMetrics().horizontalAdvance(oneMore), label->contentsRect().width())
            << oneMore.toStdString();
    });
}

TEST_F(PlotWindow, TheWindowShowsTheApplicationIconInTheSizesAWindowManagerUses)
{
    run([] {
        // Set once the window's first frame is out.
        ASSERT_TRUE(QTest::qWaitFor([] { return !panelWindow(panelHandle)->windowIcon().isNull(); }));
        const QIcon icon = panelWindow(panelHandle)->windowIcon();
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
        // The pixels themselves: the icon's middle is not blank.
        const QImage small = icon.pixmap(QSize(16, 16)).toImage();
        EXPECT_GT(qAlpha(small.pixel(8, 8)), 0);
    });
}

TEST_F(PlotWindow, AboutShowsTheNameTheVersionAndTheIcon)
{
    const struct {
        const char *way;
        std::function<void()> ask;
    } ways[] = {
        {"F1", [] { QTest::keyClick(panelWindow(panelHandle), Qt::Key_F1); }},
        {"Help > About", [] { menuAction(panelHandle, "aboutAction")->trigger(); }},
    };
    run([&] {
        for (const auto &way : ways) {
            QString title, text;
            bool icon = false;
            ASSERT_TRUE(refocusPanel());
            whenMessageBoxOpens([&](QMessageBox *box) {
                title = box->windowTitle();
                text = box->text();
                icon = !box->iconPixmap().isNull();
                QTest::keyClick(box, Qt::Key_Return);
            });
            way.ask();
            EXPECT_EQ(title, "About Ondavel") << way.way;
            EXPECT_TRUE(text.contains("<h3>Ondavel</h3>")) << text.toStdString();
            EXPECT_TRUE(text.contains("Version 1.0")) << text.toStdString();
            EXPECT_TRUE(icon) << way.way;
        }
    });
}

} // namespace

namespace {

// The panel's layout fits in 640 logical pixels of width, so that at scale 2 it fits a 1280-pixel
// screen: every control whole inside the window, none covering another.
TEST_F(PlotWindow, TheWindowFitsIn640LogicalPixels)
{
    run([] {
        QMainWindow *window = panelWindow(panelHandle);
        EXPECT_LE(window->minimumSizeHint().width(), 640);
        window->resize(640, window->height());
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->width() == 640; })) << window->width();
        QCoreApplication::processEvents();
        std::vector<QWidget *> controls;
        for (const char *name : {"period", "amplitude", "noise", "openButton", "saveButton", "exitButton", "graph"})
            controls.push_back(window->findChild<QWidget *>(name));
        for (QWidget *control : controls) {
            ASSERT_NE(control, nullptr);
            const QRect at(control->mapTo(window, QPoint()), control->size());
            EXPECT_TRUE(window->rect().contains(at)) << control->objectName().toStdString();
            // A button may be narrower than the style's usual width, never than its text.
            if (auto *button = qobject_cast<QPushButton *>(control))
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text().remove('&'))
                                               + 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin))
                    << control->objectName().toStdString();
            else
                EXPECT_GE(control->width(), control->minimumSizeHint().width()) << control->objectName().toStdString();
            for (QWidget *other : controls)
                if (other != control)
                    EXPECT_FALSE(at.intersects(QRect(other->mapTo(window, QPoint()), other->size())))
                        << control->objectName().toStdString() << " covers " << other->objectName().toStdString();
        }
        const QRect status(window->statusBar()->mapTo(window, QPoint()), window->statusBar()->size());
        EXPECT_TRUE(window->rect().contains(status));
    });
}

} // namespace
