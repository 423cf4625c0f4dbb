// What the graph shows after each change is exactly what it shows once everything is drawn again: a
// commit over an unchanged view redraws only the line, and nothing of the axes, the grid or the frame
// may differ for it. Run at scale 1, 1.5 and 2 (tests/gui_tests.cmake).
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTemporaryDir>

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
