// What the graph shows after each change is exactly what it shows once everything is drawn again: a
// commit over an unchanged view redraws only the line, and nothing of the axes, the grid or the frame
// may differ for it. Run at scale 1, 1.5 and 2 (tests/gui_tests.cmake).
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "plot_window_support.h"

namespace {

QImage graphFrame()
{
    return graph()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two frames first differ, and in how many pixels.
std::string difference(const QImage &shown, const QImage &full)
{
    if (shown.size() != full.size())
        return "sizes differ";
    int count = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); y++)
        for (int x = 0; x < shown.width(); x++)
            if (shown.pixel(x, y) != full.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels, the first at (" + std::to_string(first.x()) + ", "
           + std::to_string(first.y()) + ")";
}

void key(QWidget *to, Qt::Key pressed, Qt::KeyboardModifiers modifiers = {})
{
    to->setFocus(Qt::TabFocusReason);
    QTest::keyClick(to, pressed, modifiers);
}

void typeInto(QDoubleSpinBox *field, const char *text)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, QString::fromLatin1(text));
    QTest::keyClick(field, Qt::Key_Return);
}

// A reference as Compare With leaves one, of `count` samples near the signal's, and the comparison
// drawn; none for 0.
void compareWith(int count, const char *name)
{
    for (int i = 0; i < count; i++)
        reference.values[i] = 0.9 * std::sin(i / 17.0);
    reference.count = count;
    snprintf(reference.name, sizeof reference.name, "%s", name);
    Refresh_Comparison();
}

TEST_F(PlotWindow, EveryChangeShowsExactlyWhatAFullRedrawShows)
{
    run([] {
        auto *period = panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMT);
        auto *amplitude = panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMAMPLITUDE);
        auto *noise = panelControl<QCheckBox>(panelHandle, PANEL_CHKNOISE);
        const auto centre = [] { return graph()->axisRect()->rect().center(); };
        // Exports draw the graph at another size and in a picture's colours, then give it back.
        QTemporaryDir pictures;
        const auto exportAs = [&pictures](const char *name) {
            const QByteArray path = QFile::encodeName(pictures.filePath(QString::fromLatin1(name)));
            ASSERT_EQ(ExportGraph(panelHandle, PANEL_GRAPH, path.constData()), 0) << name;
        };
        struct Step {
            const char *name;
            std::function<void()> act;
        };
        // A plot beside the waveform that the commits keep, as a reference is: named in the legend. Drawn
        // again over itself where it was not restored first, its antialiased edge darkens. With gaps, a
        // steep zigzag broken by values that are not numbers.
        int beside = 0;
        const auto plotBeside = [&beside](int count, int colour, const char *name, bool gaps = false) {
            if (beside > 0)
                DeleteGraphPlot(panelHandle, PANEL_GRAPH, beside, 1);
            std::vector<double> values(static_cast<size_t>(count), 0.0);
            for (int i = 0; i < count; i++)
                values[size_t(i)] = !gaps                             ? 0.8 * std::cos(i / 23.0)
                                    : i % 7 == 3 || (i / 40) % 3 == 1 ? std::nan("")
                                                                      : (i % 2 ? 0.9 : -0.9);
            beside = PlotY(panelHandle, PANEL_GRAPH, values.data(), count, DATA_DOUBLE, PLOT_THIN_LINE,
                           POINT_EMPTY_SQUARE, LINE_DASH, 1, colour);
            ASSERT_GT(beside, 0);
            SetPlotName(panelHandle, PANEL_GRAPH, beside, name);
            SetPlotName(panelHandle, PANEL_GRAPH, plotHandle, "Signal");
        };
        const auto trigger = [](const char *action) { menuAction(panelHandle, action)->trigger(); };
        const std::vector<Step> steps = {
            {"period up", [=] { key(period, Qt::Key_Up); }},
            {"period up again", [=] { key(period, Qt::Key_Up); }},
            {"period down", [=] { key(period, Qt::Key_Down); }},
            {"period typed", [=] { typeInto(period, "33"); }},
            {"period 2", [=] { typeInto(period, "2"); }},
            {"period back", [=] { typeInto(period, "250"); }},
            {"amplitude up", [=] { key(amplitude, Qt::Key_Up); }},
            {"amplitude typed", [=] { typeInto(amplitude, "-0.4"); }},
            {"amplitude 0", [=] { typeInto(amplitude, "0"); }},
            {"amplitude back", [=] { typeInto(amplitude, "1"); }},
            {"noise on", [=] { QTest::mouseClick(noise, Qt::LeftButton); }},
            {"period with noise", [=] { key(period, Qt::Key_Up); }},
            {"noise off", [=] { QTest::mouseClick(noise, Qt::LeftButton); }},
            {"zoom in with the wheel", [=] { wheel(centre(), 2); }},
            {"period in the zoomed view", [=] { key(period, Qt::Key_Up); }},
            {"amplitude in the zoomed view", [=] { key(amplitude, Qt::Key_Down); }},
            {"pan by a drag", [=] { drag(Qt::LeftButton, {}, centre(), centre() + QPoint(37, 11)); }},
            {"period in the panned view", [=] { key(period, Qt::Key_Down); }},
            {"pan by a key", [=] { key(graph(), Qt::Key_Left); }},
            {"period after the key", [=] { key(period, Qt::Key_Up); }},
            {"all the data again", [=] { key(graph(), Qt::Key_Home); }},
            {"period in the full view", [=] { key(period, Qt::Key_Up); }},
            {"period once more", [=] { key(period, Qt::Key_Down); }},
            {"export a PNG", [=] { exportAs("graph.png"); }},
            {"period after a PNG", [=] { key(period, Qt::Key_Up); }},
            {"export a PDF", [=] { exportAs("graph.pdf"); }},
            {"period after a PDF", [=] { key(period, Qt::Key_Down); }},
            // A commit takes the objects of the plot it removes for the plot it adds: whatever the
            // new plot is, and whatever replaced it before, the frame is that plot's.
            {"undo", [=] { trigger("undoAction"); }},
            {"redo", [=] { trigger("redoAction"); }},
            {"a shorter teal dashed plot in the waveform's place",
             [=] {
                 DeleteGraphPlot(panelHandle, PANEL_GRAPH, plotHandle, 1);
                 plotHandle = PlotY(panelHandle, PANEL_GRAPH, buffer().data(), 120, DATA_DOUBLE, PLOT_THIN_LINE,
                                    POINT_EMPTY_SQUARE, LINE_DASH, 1, COLOUR_TEAL);
             }},
            {"period over the shorter plot", [=] { key(period, Qt::Key_Up); }},
            {"a named plot beside the waveform", [&] { plotBeside(300, COLOUR_TEAL, "Reference: one"); }},
            {"period beside it", [=] { key(period, Qt::Key_Down); }},
            {"period beside it again", [=] { key(period, Qt::Key_Up); }},
            {"the plot beside renamed", [&] { SetPlotName(panelHandle, PANEL_GRAPH, beside, "Reference: two"); }},
            {"the plot beside, another length and colour", [&] { plotBeside(450, 0x00AA00, "Reference: two"); }},
            {"period beside the new one", [=] { key(period, Qt::Key_Down); }},
            {"undo beside it", [=] { trigger("undoAction"); }},
            {"a steep plot with gaps beside it", [&] { plotBeside(400, COLOUR_TEAL, "Reference: gaps", true); }},
            {"period beside the gaps", [=] { key(period, Qt::Key_Up); }},
            {"period beside the gaps again", [=] { key(period, Qt::Key_Down); }},
            {"the plot beside taken away", [&] { DeleteGraphPlot(panelHandle, PANEL_GRAPH, beside, 1); }},
            {"period alone again", [=] { key(period, Qt::Key_Up); }},
            // A reference compared, as the window shows it: the legend over the plots, the marks
            // beyond tolerance moved to each new plot's samples.
            {"a reference compared", [] { compareWith(400, "steps.dat"); }},
            {"period with the reference", [=] { key(period, Qt::Key_Up); }},
            {"period with the reference again", [=] { key(period, Qt::Key_Down); }},
            {"period typed with the reference", [=] { typeInto(period, "40"); }},
            {"zoom in with the reference", [=] { wheel(centre(), 3); }},
            {"period in the zoomed view with the reference", [=] { key(period, Qt::Key_Up); }},
            {"all the data with the reference", [=] { key(graph(), Qt::Key_Home); }},
            {"another reference", [] { compareWith(250, "other.dat"); }},
            {"period with the other reference", [=] { key(period, Qt::Key_Up); }},
            {"the reference cleared", [] { compareWith(0, ""); }},
            {"period without the reference", [=] { key(period, Qt::Key_Down); }},
        };
        for (const Step &step : steps) {
            const std::vector<double> before = buffer();
            step.act();
            QCoreApplication::processEvents(); // the replot the change asked for
            const QImage shown = graphFrame();
            graph()->replotFully(QCustomPlot::rpImmediateRefresh);
            EXPECT_EQ(difference(shown, graphFrame()), "") << step.name;
            if (std::string(step.name).rfind("period", 0) == 0)
                EXPECT_NE(buffer(), before) << step.name << ": the step changed nothing";
        }
    });
}

// A new sine of the same amplitude keeps the axes where they were: the value axis ends on round
// numbers, not on the sampled sine's extremes.
TEST_F(PlotWindow, ANewPeriodKeepsTheValueAxis)
{
    run([] {
        auto *period = panelControl<QDoubleSpinBox>(panelHandle, PANEL_NUMT);
        const QCPRange before = graph()->yAxis->range();
        EXPECT_DOUBLE_EQ(before.upper, 1.1);
        EXPECT_DOUBLE_EQ(before.lower, -1.1);
        for (const char *value : {"251", "97", "250"}) {
            typeInto(period, value);
            QCoreApplication::processEvents();
            EXPECT_EQ(graph()->yAxis->range(), before) << value;
        }
    });
}

} // namespace
