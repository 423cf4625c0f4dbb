// The program's window as the X server shows it: the starting waveform is on the screen, red.
#include "gui_test_support.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The screen's own pixels, read back from the server, of the window with its frame.
QImage screenshotOf(QWidget *window)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QImage whole = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    return whole.copy(window->frameGeometry());
}

// Column by column across the graph's plotting area: the topmost and bottommost red row, -1 for none.
struct RedExtent {
    std::vector<int> top, bottom;
    int columnsWithRed = 0;
};

RedExtent redExtent(const QImage &image, const QRect &area)
{
    RedExtent extent;
    for (int x = area.left(); x <= area.right(); x++) {
        int top = -1, bottom = -1;
        for (int y = area.top(); y <= area.bottom(); y++)
            if (partOfRedLine(image.pixel(x, y))) {
                if (top < 0)
                    top = y - area.top();
                bottom = y - area.top();
            }
        extent.top.push_back(top);
        extent.bottom.push_back(bottom);
        extent.columnsWithRed += top >= 0;
    }
    return extent;
}

// The centres of the runs of columns where `inBand` holds: one run for each crest (or trough).
std::vector<double> runCentres(const std::vector<int> &rows, const std::function<bool(int)> &inBand)
{
    std::vector<double> centres;
    int start = -1;
    for (int x = 0; x <= int(rows.size()); x++) {
        const bool in = x < int(rows.size()) && rows[x] >= 0 && inBand(rows[x]);
        if (in && start < 0)
            start = x;
        if (!in && start >= 0) {
            centres.push_back((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

TEST(RealWindow, TheScreenShowsTwoPeriodsOfTheRedSine)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QImage shot;
    QRect area; // the graph's plotting area, in the screenshot's coordinates
    QPushButton *exitButton = nullptr;

    const int result = runProgram([&] {
        QMainWindow *window = panelWindow(panelHandle);
        runtime::GraphControl *graph = panelGraph(panelHandle);
        ASSERT_TRUE(window && graph);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        // The plot is drawn on a queued replot and reaches the server some time after: look again until
        // the line is there or time runs out (far more than a loaded machine takes: a passing run waits
        // only as long as the drawing does). The axes' margins settle with that replot too.
        QElapsedTimer waited;
        waited.start();
        do {
            QTest::qWait(50);
            const QRect axes = graph->axisRect()->rect();
            area = QRect(graph->mapToGlobal(axes.topLeft()) - window->frameGeometry().topLeft(), axes.size());
            shot = screenshotOf(window);
        } while (redExtent(shot, area).columnsWithRed < area.width() * 9 / 10 && waited.elapsed() < 20000);

        exitButton = panelButton(panelHandle, "exitButton");
        ASSERT_TRUE(exitButton);
        QTest::mouseClick(exitButton, Qt::LeftButton);
    });

    // For a person to look at: the window as it was on the screen.
    if (!shot.isNull())
        shot.save(QStringLiteral("real_window.png"));

    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QRect(QPoint(0, 0), shot.size()).contains(area)) << "graph area off the window";
    const RedExtent extent = redExtent(shot, area);
    EXPECT_GE(extent.columnsWithRed, area.width() * 9 / 10)
        << "red in " << extent.columnsWithRed << " of " << area.width() << " columns";

    // Two periods of 500 samples starting at 0: crests at samples 62.5 and 312.5, troughs at 187.5 and
    // 437.5, reaching into the top and bottom quarter of the plotting area.
    const int quarter = area.height() / 4;
    const std::vector<double> crests = runCentres(extent.top, [&](int row) { return row < quarter; });
    const std::vector<double> troughs = runCentres(extent.bottom,
                                                   [&](int row) { return row >= area.height() - quarter; });
    const double pixelsPerSample = area.width() / 499.0;
    const double tolerance = 10 * pixelsPerSample;
    ASSERT_EQ(crests.size(), 2u) << "crests in the top quarter";
    ASSERT_EQ(troughs.size(), 2u) << "troughs in the bottom quarter";
    EXPECT_NEAR(crests[0], 62.5 * pixelsPerSample, tolerance);
    EXPECT_NEAR(crests[1], 312.5 * pixelsPerSample, tolerance);
    EXPECT_NEAR(troughs[0], 187.5 * pixelsPerSample, tolerance);
    EXPECT_NEAR(troughs[1], 437.5 * pixelsPerSample, tolerance);

    EXPECT_TRUE(exitButton) << "no Exit button";
    EXPECT_EQ(result, 0) << "the Exit button did not end the program with 0";
}

} // namespace
