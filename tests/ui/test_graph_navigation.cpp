// Finding one's way about the graph: the navigation toolbar and its modes, the history of views, the
// wheel over an axis, pictures of a zoomed view, dark palettes, high-DPI screens and lines flat but
// for rounding.
#include <QLocale>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "needed_tool.h"
#include "plot_window_support.h"
#include "waveform.h"

namespace {

QToolBar *toolBar()
{
    // Looked up on each call and not kept, as a test may run the program more than once, each time
    // with a window of its own. The result is null if there is no such toolbar.
    return panelWindow(panelHandle)->findChild<QToolBar *>(QStringLiteral("graphToolBar"));
}

QAction *action(const char *name)
{
    return menuAction(panelHandle, name);
}

// A click on the toolbar's button for that action.
void clickTool(const char *name)
{
    // An ASSERT here returns from this helper only: the caller goes on after the failure is
    // recorded.
    ASSERT_NE(action(name), nullptr) << name;
    // The toolbar's own button is clicked instead of triggering the action, so the test also needs
    // the button to be there and to be tied to that action.
    QWidget *button = toolBar()->widgetForAction(action(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

QDoubleSpinBox *periodField()
{
    return panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMT);
}

// A key pressed where the focus is.
void press(QWidget *focus, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // The focus is moved first because where it is decides which widget gets the key before or
    // after the shortcuts; the tests use this to show that a shortcut works from each place.
    focus->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focus, key, modifiers);
}

void expectNear(const QCPRange &range, double lower, double upper, double within, const char *what)
{
    // One tolerance serves both ends, in the axis's own units: samples for x, signal values for y.
    EXPECT_NEAR(range.lower, lower, within) << what;
    EXPECT_NEAR(range.upper, upper, within) << what;
}

// A pixel of the red line over any background: red well above green and blue.
bool reddish(QRgb pixel)
{
    // White and greys give 0 whatever their brightness, so the same limit serves light and dark
    // grounds. Pure red gives 255; a faint edge pixel such as (230, 150, 140) gives 80 and is not
    // counted.
    return qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 90;
}

QRect redExtent(const QImage &image)
{
    // Starts null and grows by one pixel at a time, as uniting a null rectangle with another gives
    // the other. An image without red returns it still null, and QRect::contains() is false for a
    // null rectangle, so such a picture fails the caller's check.
    QRect extent;
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++)
            if (partOfRedLine(image.pixel(x, y)))
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// ------------------------------------------------------------------------------------------------
// The toolbar

TEST_F(PlotWindow, TheToolbarShowsItsActionsWithIconsAndTooltipsThatGiveTheShortcut)
{
    const struct {
        const char *action;
        const char *toolTip;
    } buttons[] = {
        {"homeAction", "Home (Alt+Home)"},        {"backAction", "Back (Alt+Left)"},
        {"forwardAction", "Forward (Alt+Right)"}, {"panAction", "Pan (P)"},
        {"zoomAction", "Zoom to Rectangle (Z)"},  {"exportAction", "Export Graph (Ctrl+E)"},
    };
    run([&] {
        ASSERT_NE(toolBar(), nullptr);
        EXPECT_TRUE(toolBar()->isVisible());
        // Separators are left out, and both lists are built in order, so the comparison checks the
        // order of the buttons as well as which there are.
        QStringList onToolBar;
        for (QAction *item : toolBar()->actions())
            if (!item->isSeparator())
                onToolBar << item->objectName();
        QStringList expected;
        for (const auto &button : buttons) {
            expected << button.action;
            EXPECT_EQ(action(button.action)->toolTip(), button.toolTip);
            EXPECT_FALSE(action(button.action)->icon().pixmap(24).isNull()) << button.action;
        }
        EXPECT_EQ(onToolBar, expected);
        EXPECT_FALSE(action("backAction")->isEnabled()) << "no view to go back to yet";
        EXPECT_FALSE(action("forwardAction")->isEnabled());

        // View lists the panel's own items, then the same, the toolbar itself and the differences.
        QStringList inViewMenu;
        for (QAction *item : panelWindow(panelHandle)->findChild<QMenu *>("viewMenu")->actions())
            if (!item->isSeparator())
                inViewMenu << item->objectName();
        EXPECT_EQ(inViewMenu,
                  (QStringList{"measurementsAction", "spectrumAction", "toolBarAction", "homeAction", "backAction",
                               "forwardAction", "panAction", "zoomAction", "differenceAction", "logDifferenceAction"}));
    });
}

TEST_F(PlotWindow, EachToolbarActionAndModeGivesTheViewItStandsFor)
{
    // Each case has a name, an act on the graph and a check that gets the view before and after
    // it. The tolerances allow for drags that begin and end on whole pixels: 1 sample along x,
    // 0.02 along y.
    const ViewChange cases[] = {
        {"Zoom to Rectangle, then a plain left-drag",
         [] {
             clickTool("zoomAction");
             drag(Qt::LeftButton, {}, pixelOf(100, 0.5), pixelOf(200, -0.5));
         },
         [](const View &, const View &after) {
             expectNear(after.x, 100, 200, 1, "x");
             expectNear(after.y, -0.5, 0.5, 0.02, "y");
         }},
        {"Zoom to Rectangle, Esc in the period field, then a left-drag pans",
         [] {
             clickTool("zoomAction");
             press(periodField(), Qt::Key_Escape);
             drag(Qt::LeftButton, {}, pixelOf(200, 0), pixelOf(100, 0));
         },
         [](const View &full, const View &after) {
             // Dragging from sample 200 to sample 100 pulls the line left by 100 samples, so both
             // ends of the x range go up by 100.
             expectNear(after.x, full.x.lower + 100, full.x.upper + 100, 1, "x");
             // The x range is taken from the full view on both sides, which leaves y as the one
             // thing compared: a level drag must not move it.
             expectSameView({full.x, after.y}, full, "y");
         }},
        {"Pan, then a Shift+drag pans too",
         [] {
             clickTool("panAction");
             // With Pan chosen, holding Shift must not turn the left-drag into anything else, so
             // the range moves by 100 as in the case above.
             drag(Qt::LeftButton, Qt::ShiftModifier, pixelOf(200, 0), pixelOf(100, 0));
         },
         [](const View &full, const View &after) {
             expectNear(after.x, full.x.lower + 100, full.x.upper + 100, 1, "x");
         }},
        {"Pan, then Zoom to Rectangle: the one chosen last",
         [] {
             clickTool("panAction");
             clickTool("zoomAction");
             drag(Qt::LeftButton, {}, pixelOf(300, 1), pixelOf(400, 0));
         },
         [](const View &, const View &after) {
             expectNear(after.x, 300, 400, 1, "x");
             expectNear(after.y, 0, 1, 0.02, "y");
         }},
        {"Home after a zoom",
         [] {
             wheel(pixelOf(100, 0.5), 3);
             clickTool("homeAction");
         },
         [](const View &full, const View &after) { expectSameView(after, full, "home"); }},
        {"Back after a zoom",
         [] {
             // The right button zooms to a rectangle without any mode, so this case and the next
             // test the history without the toolbar's modes.
             drag(Qt::RightButton, {}, pixelOf(300, 1), pixelOf(400, 0));
             clickTool("backAction");
         },
         [](const View &full, const View &after) { expectSameView(after, full, "back"); }},
        {"Forward after Back",
         [] {
             drag(Qt::RightButton, {}, pixelOf(300, 1), pixelOf(400, 0));
             clickTool("backAction");
             clickTool("forwardAction");
         },
         [](const View &, const View &after) { expectNear(after.x, 300, 400, 1, "x"); }},
    };
    run([&] {
        for (const auto &c : cases) {
            // Taken anew for each case, after the end of the loop has restored it. A mode left on
            // would upset the next case too: clicking the button of a mode that is already on
            // switches it off.
            const View full = view();
            c.act();
            c.check(full, view());
            // Out of any mode and back to all the data for the next.
            if (graph()->dragMode() != runtime::GraphControl::DragMode::Default)
                press(graph(), Qt::Key_Escape);
            clickTool("homeAction");
            settle();
            expectAllDataInView(c.name);
        }
    });
}

TEST_F(PlotWindow, PanAndZoomAreModesThatExcludeEachOtherAndEscLeavesThemWhateverHasTheFocus)
{
    run([] {
        auto *noise = panelWindow(panelHandle)->findChild<QCheckBox *>("noise");
        // The casts give the list one element type; pointers to three different classes would not
        // let it be deduced.
        for (QWidget *focus :
             {static_cast<QWidget *>(graph()), static_cast<QWidget *>(periodField()), static_cast<QWidget *>(noise)}) {
            const std::string where = focus->objectName().toStdString();
            clickTool("panAction");
            EXPECT_TRUE(action("panAction")->isChecked()) << where;
            EXPECT_EQ(graph()->cursor().shape(), Qt::OpenHandCursor) << where;
            clickTool("zoomAction");
            EXPECT_TRUE(action("zoomAction")->isChecked()) << where;
            // Zoom was clicked while Pan was still on, with no Escape between, so Pan's button
            // must have come up by itself.
            EXPECT_FALSE(action("panAction")->isChecked()) << where;
            EXPECT_EQ(graph()->dragMode(), runtime::GraphControl::DragMode::ZoomToRectangle) << where;
            press(focus, Qt::Key_Escape);
            EXPECT_FALSE(action("zoomAction")->isChecked()) << where;
            EXPECT_EQ(graph()->dragMode(), runtime::GraphControl::DragMode::Default) << where;
            EXPECT_EQ(graph()->cursor().shape(), Qt::CrossCursor) << where;
        }
        // Checked again, a mode's button leaves it; so do the shortcuts that tell of it.
        clickTool("zoomAction");
        clickTool("zoomAction");
        EXPECT_EQ(graph()->dragMode(), runtime::GraphControl::DragMode::Default);
        press(noise, Qt::Key_P);
        EXPECT_EQ(graph()->dragMode(), runtime::GraphControl::DragMode::Pan);
        press(noise, Qt::Key_Z);
        EXPECT_EQ(graph()->dragMode(), runtime::GraphControl::DragMode::ZoomToRectangle);
        press(noise, Qt::Key_Escape);
        EXPECT_EQ(graph()->dragMode(), runtime::GraphControl::DragMode::Default);
    });
}

TEST_F(PlotWindow, ViewToolbarHidesTheToolbarAndTheNextStartRemembersIt)
{
    // Three runs, since a setting shows itself only at the next start: the first hides the
    // toolbar, the second finds it hidden and shows it again, the third finds it shown.
    run([] {
        EXPECT_TRUE(action("toolBarAction")->isChecked());
        action("toolBarAction")->trigger();
        EXPECT_FALSE(toolBar()->isVisible());
        // Its shortcuts still work.
        wheel(pixelOf(100, 0.5), 3);
        // With the toolbar hidden there is no Back button to click, so the way back from the zoom
        // is the shortcut, pressed in a field outside the graph.
        press(periodField(), Qt::Key_Left, Qt::AltModifier);
        expectAllDataInView("back with the toolbar hidden");
    });
    run([] {
        EXPECT_FALSE(toolBar()->isVisible());
        EXPECT_FALSE(action("toolBarAction")->isChecked());
        action("toolBarAction")->trigger();
        EXPECT_TRUE(toolBar()->isVisible());
    });
    run([] { EXPECT_TRUE(toolBar()->isVisible()); });
}

// ------------------------------------------------------------------------------------------------
// The history of views

TEST_F(PlotWindow, BackAndForwardGoThroughEveryZoomAndPanWhateverHasTheFocus)
{
    run([] {
        // views[0] is the view at the start and views[n] the one after the nth step, so the list
        // mirrors what the history should hold.
        std::vector<View> views{view()};
        const auto xAxisAt = [](double sample) {
            return QPoint(pixelOf(sample, 0).x(), graph()->axisRect()->bottom() + 12);
        };
        // Held as std::function because one step captures xAxisAt and the lambdas have different
        // types. Together they cover a zoom and a pan by mouse, the wheel over an axis, a key and
        // the wheel over the plot.
        const std::function<void()> steps[] = {
            [] { drag(Qt::RightButton, {}, pixelOf(100, 1), pixelOf(300, -0.5)); },
            [] { drag(Qt::LeftButton, {}, pixelOf(200, 0), pixelOf(150, 0)); },
            // A wheel turned notch by notch is one step.
            [&] {
                for (int notch = 0; notch < 3; notch++)
                    wheel(xAxisAt(250), 1);
            },
            [] { press(graph(), Qt::Key_Plus); },
            [] { wheel(pixelOf(250, 0), -2); },
        };
        for (const auto &step : steps) {
            step();
            settle();
            views.push_back(view());
        }
        // The first drag made the range 200 samples wide and the pan kept that, so three notches
        // should leave 200 * 0.614125, about 122.8. A single notch would leave 170.
        EXPECT_NEAR(views[3].x.size(), views[2].x.size() * std::pow(0.85, 3), 1e-9) << "all three notches";

        // Alt+Left from the period field, back to the start.
        for (int at = int(views.size()) - 2; at >= 0; at--) {
            // Five steps made six views, so the countdown runs from 4 to 0 with one key press
            // each. Had the three notches been kept as three steps, the press for views[2] would
            // stop short of it. The index is a signed int so that it can drop below 0 and end the
            // loop.
            EXPECT_TRUE(action("backAction")->isEnabled()) << at;
            press(periodField(), Qt::Key_Left, Qt::AltModifier);
            expectSameView(view(), views[size_t(at)], "back");
        }
        EXPECT_FALSE(action("backAction")->isEnabled());
        expectAllDataInView("back at the start");
        // Alt+Right from the graph.
        press(graph(), Qt::Key_Right, Qt::AltModifier);
        press(graph(), Qt::Key_Right, Qt::AltModifier);
        // Two presses forward from views[0] land on views[2]; views[3] to views[5] are still
        // ahead, which is why Forward stays enabled.
        expectSameView(view(), views[2], "forward");
        EXPECT_TRUE(action("forwardAction")->isEnabled());

        // A new view there drops the views ahead.
        settle();
        // Made from the middle of the history, this pan takes the place of views[3] to views[5]:
        // the history is now views[0], views[1], views[2] and the panned view, with nothing ahead.
        drag(Qt::LeftButton, {}, pixelOf(200, 0), pixelOf(220, 0));
        const View panned = view();
        EXPECT_FALSE(action("forwardAction")->isEnabled());
        press(periodField(), Qt::Key_Left, Qt::AltModifier);
        expectSameView(view(), views[2], "back from the new view");
        press(periodField(), Qt::Key_Right, Qt::AltModifier);
        expectSameView(view(), panned, "forward to the new view");

        // Home from the noise box is a step too.
        press(panelWindow(panelHandle)->findChild<QCheckBox *>("noise"), Qt::Key_Home, Qt::AltModifier);
        expectAllDataInView("home");
        // Home was added after the panned view and did not clear the history, so one step back
        // returns to the pan.
        press(periodField(), Qt::Key_Left, Qt::AltModifier);
        expectSameView(view(), panned, "back from home");

        // The first view is all the data, whatever the data is by then.
        for (int i = 0; i < 4; i++)
            press(graph(), Qt::Key_Left, Qt::AltModifier);
        // Three of the four presses above lead from the panned view to the first; the fourth has
        // nothing to go back to and must do no harm. With amplitude 3 the sine outgrows the range
        // it had at amplitude 1, so a first view kept as fixed numbers would cut it off.
        typeInto(panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMAMPLITUDE), "3");
        expectAllDataInView("a new amplitude at the first view");
    });
}

TEST_F(PlotWindow, TheWheelOverAnAxisZoomsThatAxisAlone)
{
    // The places are functions, not points, because a pixel depends on the view and the size of
    // the graph, which are known only once the program runs and Home has been clicked.
    const struct {
        const char *where;
        std::function<QPoint()> at;
        bool zoomsX, zoomsY;
    } cases[] = {
        {"over the plot", [] { return pixelOf(150, 0.3); }, true, true},
        {"over the x axis's numbers", [] { return QPoint(pixelOf(150, 0).x(), graph()->axisRect()->bottom() + 12); },
         true, false},
        {"over the y axis's numbers", [] { return QPoint(graph()->axisRect()->left() - 15, pixelOf(0, 0.3).y()); },
         false, true},
    };
    run([&] {
        for (const auto &c : cases) {
            clickTool("homeAction");
            settle();
            const View before = view();
            const QPoint at = c.at();
            // Read back from the whole pixel, since that is where the wheel really turns and
            // rounding moves it a little off sample 150 or value 0.3. This must come before the
            // wheel, which changes the mapping.
            const double x = graph()->xAxis->pixelToCoord(at.x()), y = graph()->yAxis->pixelToCoord(at.y());
            wheel(at, 2);
            const View after = view();
            const auto check = [&](bool zooms, const QCPRange &was, const QCPRange &now, double under,
                                   const char *axis) {
                if (!zooms) {
                    // Exact equality, unlike the zoomed axis: a range that is not meant to change
                    // must not even be computed again with a rounding error.
                    EXPECT_EQ(now.lower, was.lower) << c.where << ": " << axis;
                    EXPECT_EQ(now.upper, was.upper) << c.where << ": " << axis;
                    return;
                }
                // Two notches leave 0.7225 of the range. With 0 to 500 and the cursor at 150, the
                // new size is 361.25; the cursor stays at 0.3 of it, so the range would begin at
                // 150 - 108.375 = 41.625.
                EXPECT_NEAR(now.size(), was.size() * 0.85 * 0.85, 1e-9) << c.where << ": " << axis;
                // What is under the cursor stays there.
                EXPECT_NEAR((under - now.lower) / now.size(), (under - was.lower) / was.size(), 1e-9)
                    << c.where << ": " << axis;
            };
            check(c.zoomsX, before.x, after.x, x, "x");
            check(c.zoomsY, before.y, after.y, y, "y");
        }
    });
}

// ------------------------------------------------------------------------------------------------
// Pictures of a zoomed view

TEST_F(PlotWindow, APictureOfAZoomedViewIsCutToThePlotAreaInEveryFormat)
{
    NEED_TOOL("pdftoppm", "poppler-utils"); // to look at the PDF
    run([&] {
        // The line leaves this view through its top and its bottom and runs on beyond both.
        drag(Qt::RightButton, {}, pixelOf(100, 0.5), pixelOf(200, -0.9));
        settle();
        // In the graph's logical pixels; each picture has its own scale, by which this rectangle
        // is multiplied before the comparison.
        const QRect area = graph()->axisRect()->rect();
        QRect first; // the PNG's red, at the screen's scale
        for (const auto &format : pictureFormats()) {
            ASSERT_TRUE(refocusPanel());
            answerFileDialog(path(format.name));
            clickTool("exportAction");
            const QImage picture = format.render(path(format.name));
            ASSERT_FALSE(picture.isNull()) << format.name;
            const QRect plot(area.topLeft() * format.scale, area.size() * format.scale);
            const QRect red = redExtent(picture);
            // One logical pixel and one of the picture's own, for antialiasing and the line's
            // width: 2 at scale 1, 3 at scale 2.
            const int slack = format.scale + 1;
            EXPECT_TRUE(plot.adjusted(-slack, -slack, slack, slack).contains(red))
                << format.name << ": red at " << red.x() << "," << red.y() << " " << red.width() << "x" << red.height()
                << ", the plot at " << plot.x() << "," << plot.y() << " " << plot.width() << "x" << plot.height();
            // Lying inside the plot area is not enough, as a line cut too short would too. This
            // view is left through the top and the bottom, so the red must come to both edges.
            EXPECT_LE(red.top(), plot.top() + slack) << format.name << ": the line reaches the top";
            EXPECT_GE(red.bottom(), plot.bottom() - slack) << format.name << ": and the bottom";
            // Brought back to logical pixels, so that pictures of different scales can be compared
            // with the first one.
            const QRect shown(red.topLeft() / format.scale, red.size() / format.scale);
            if (first.isNull())
                first = shown;
            EXPECT_NEAR(shown.left(), first.left(), 4) << format.name;
            EXPECT_NEAR(shown.right(), first.right(), 4) << format.name;
        }
    });
}

// ------------------------------------------------------------------------------------------------
// Palettes and scales

TEST_F(PlotWindow, TheGraphTakesTheWindowsPaletteAndTheLineStaysRed)
{
    run([] {
        QPalette darkPalette;
        darkPalette.setColor(QPalette::Window, QColor(53, 53, 53));
        darkPalette.setColor(QPalette::WindowText, QColor(230, 230, 230));
        darkPalette.setColor(QPalette::Base, QColor(35, 35, 35));
        darkPalette.setColor(QPalette::Text, QColor(230, 230, 230));
        darkPalette.setColor(QPalette::Button, QColor(53, 53, 53));
        darkPalette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        darkPalette.setColor(QPalette::Highlight, QColor(42, 130, 218));
        const QRect area = graph()->axisRect()->rect();
        // Away from the line, the grid and the numbers: the margin above the plot, and a spot inside it.
        const QPoint margin(area.center().x(), area.top() / 2), inside = pixelOf(230, 0.85);
        // Dark comes first, so the light round also shows that the graph follows a change back.
        // QPalette() holds no colours of its own, which lets the window return to the
        // application's.
        const struct {
            const char *name;
            QPalette palette;
            bool dark;
        } palettes[] = {{"dark", darkPalette, true}, {"light", QPalette(), false}};
        for (const auto &p : palettes) {
            panelWindow(panelHandle)->setPalette(p.palette);
            settle();
            const QImage shown = shownGraph();
            for (const QPoint &ground : {margin, inside})
                EXPECT_EQ(dark(shown.pixel(ground)), p.dark)
                    << p.name << " at " << ground.x() << "," << ground.y() << ": " << std::hex << shown.pixel(ground);
            // The numbers beside the y axis, in the palette's text colour.
            int text = 0;
            // Stops short of the plot area, so that neither its edge nor the red line is counted.
            // Each pixel that fits adds 1: brighter than 150 on the dark palette, where text is
            // 230 and the grounds 53 and 35, or dark on the light one.
            for (int x = 0; x < area.left() - 4; x++)
                for (int y = area.top(); y <= area.bottom(); y++)
                    text += p.dark ? qGray(shown.pixel(x, y)) > 150 : dark(shown.pixel(x, y));
            EXPECT_GT(text, 20) << p.name;
            int redColumns = 0;
            for (int x = area.left(); x <= area.right(); x++)
                for (int y = area.top(); y <= area.bottom(); y++)
                    if (reddish(shown.pixel(x, y))) {
                        // The break counts a column once however many red pixels it has, so a
                        // steep stretch can't make up for a gap elsewhere. A plot 400 pixels wide
                        // needs more than 380 such columns.
                        redColumns++;
                        break;
                    }
            EXPECT_GT(redColumns, area.width() * 0.95) << p.name;
        }
    });
}

// Also run with QT_SCALE_FACTOR=2 (its own entry in the suite).
TEST_F(PlotWindow, TheLineIsOneLogicalPixelWideAtAnyScaleAndTheMarkerAndFocusFrameScaleWithIt)
{
    run([] {
        // Device pixels for each logical one. Positions from pixelOf() and the widget are logical,
        // those in the grabbed image are device pixels, so everything looked up in the image below
        // is multiplied by this.
        const double scale = graph()->devicePixelRatioF();
        if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
            ASSERT_EQ(scale, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        graph()->setFocus(Qt::TabFocusReason);
        settle();
        QImage image = graph()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.width(), qRound(graph()->width() * scale));

        // Across the first crest, where the line runs level: the red in a column adds up to its width
        // (the fullest of the columns beside the crest's, which antialiasing may split between two).
        const QPoint crest = pixelOf(62, data[62]);
        const int column = qRound(crest.x() * scale);
        double ink = 0;
        for (int x = column - 1; x <= column + 1; x++) {
            double inColumn = 0;
            for (int y = qRound((crest.y() - 6) * scale); y <= qRound((crest.y() + 6) * scale); y++) {
                const QRgb pixel = image.pixel(x, y);
                // Greys are passed over, their red and green being equal. A red pixel counts for
                // the share of white it covers: (255, 0, 0) adds 1, (255, 128, 128) about 0.5, so
                // a line blurred over two rows still adds up to its width.
                if (qRed(pixel) > qGreen(pixel) + 20)
                    inColumn += 1 - qGreen(pixel) / 255.0;
            }
            ink = std::max(ink, inColumn);
        }
        // Antialiasing gives its edges a little more than the width.
        EXPECT_GT(ink, 0.8 * scale) << "device pixels";
        EXPECT_LT(ink, 1.4 * scale) << "device pixels";

        // The focus frame: the highlight's colour, one logical pixel in from each side.
        const QRgb highlight = graph()->palette().color(QPalette::Highlight).rgb();
        int frame = 0;
        // Walks in from the left edge at half the height, away from the corners, and counts pixels
        // of exactly the highlight's colour. The width is tested first, so no pixel beyond the
        // image is read.
        while (frame < image.width() && image.pixel(frame, image.height() / 2) == highlight)
            frame++;
        EXPECT_EQ(frame, qRound(scale));

        // The marker's ring, from its top to its bottom edge.
        QTest::mouseMove(graph(), crest);
        // Grabbed again, since the earlier image was taken before the mouse moved onto the crest
        // and brought up the marker.
        image = graph()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int centre = qRound(graph()->yAxis->coordToPixel(data[62]) * scale);
        int top = centre, bottom = centre;
        for (int y = centre - int(12 * scale); y <= centre + int(12 * scale); y++)
            if (dark(image.pixel(column, y))) {
                // Only the outermost dark pixels matter, so the ring's inside may have any colour.
                // Without a ring both stay at the centre, the height comes to 1 and the check
                // below fails.
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        // Both ends are included, hence the 1. At scale 2 the ring should be 19 device pixels
        // high, give or take 2.
        EXPECT_NEAR(bottom - top + 1, 9.5 * scale, 2) << "device pixels";
    });
}

// ------------------------------------------------------------------------------------------------
// Rounding

TEST_F(PlotWindow, PeriodsOneAndTwoShowAFlatLineAsAmplitudeZeroDoesWithTheSamplesExact)
{
    run([&] {
        typeInto(panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMAMPLITUDE), "0");
        // The view of a line that is exactly 0 is the measure for the two periods below; the
        // amplitude then goes back to 1, so that their samples come from the sine and not from a
        // factor of 0.
        const View zero = view();
        typeInto(panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMAMPLITUDE), "1");
        for (const char *period : {"1", "2"}) {
            typeInto(periodField(), period);
            settle();
            const int sample = period[0] == '1' ? 3 : 5; // a new place for the cursor, so that it moves
            // At these periods each sample is the sine of a multiple of pi, which is 0 in
            // mathematics but not for a rounded pi. If this sample were 0, the view would be flat
            // without any help and the test would prove nothing.
            EXPECT_NE(data[sample], 0.0) << "the rounding the test is about";
            EXPECT_NEAR(view().y.lower, zero.y.lower, 1e-12) << "period " << period;
            EXPECT_NEAR(view().y.upper, zero.y.upper, 1e-12) << "period " << period;
            // The line may look flat only through the choice of the y range: the plotted samples
            // must keep their tiny values, equal to the buffer's to the last bit.
            EXPECT_EQ(plottedSamples(graph()), buffer());
            QTest::mouseMove(graph(), pixelOf(sample, 0));
            // The readout writes the sample as the axes do, in the user's locale ("−7,34788E−16" in German).
            EXPECT_EQ(readout(), QStringLiteral("sample %1: %2")
                                     .arg(sample)
                                     .arg(QLocale().toString(data[sample], 'g', 6).replace('-', QChar(0x2212))));
            const QString file = path(QStringLiteral("period%1.dat").arg(period));
            ASSERT_TRUE(refocusPanel());
            answerFileDialog(file);
            QTest::keyClick(panelWindow(panelHandle), Qt::Key_S, Qt::ControlModifier);
            QFile saved(file);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            // The file must hold the rounding errors as well, written as the buffer has them and
            // not as zeros.
            EXPECT_EQ(saved.readAll().toStdString(), dataFileText(buffer()));
            ASSERT_TRUE(refocusPanel());
        }
    });
}

} // namespace
