// The graph control: plots added and removed by handle, drawn as the program asks.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "waveform.h"

namespace {

// Drives the graph through the program's own globals and calls, then reads the control behind the
// panel to see what was drawn. The tests share a pattern: put samples into data, directly or by
// way of Amp and Generate_sin_data, then call Refresh_Graph, which plots them and leaves the new
// handle in plotHandle. Only after that do the line, its pen, its marks and the axis ranges hold
// what is to be checked. Status codes are checked the same way, with the plot count read
// afterwards to show that a refused call changed nothing.
class Graph : public ProgramPanelTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns only from that function; without this
        // wrapper the lookup below would go on with a panel that may not have been set up.
        ASSERT_NO_FATAL_FAILURE(ProgramPanelTest::SetUp());
        graph = panelGraph(panelHandle);
        // GoogleTest skips the test body after a fatal failure here, so the tests use graph
        // without checking it again.
        ASSERT_NE(graph, nullptr);
    }

    runtime::GraphControl *graph = nullptr;
};

TEST_F(Graph, TwoRefreshesLeaveExactlyOnePlot)
{
    Refresh_Graph();
    // Copied because the next refresh overwrites plotHandle.
    const int first = plotHandle;
    Refresh_Graph();
    EXPECT_GE(first, 1);
    // The new handle is larger, not the old one used again, so a stale handle cannot come to name
    // the new plot.
    EXPECT_GT(plotHandle, first);
    EXPECT_EQ(graph->graphCount(), 1);
    EXPECT_EQ(graph->plot(first), nullptr);
    ASSERT_NE(graph->plot(plotHandle), nullptr);

    const std::vector<double> samples = plottedSamples(graph);
    ASSERT_EQ(samples.size(), size_t(SAMPLE_COUNT));
    for (int i = 0; i < SAMPLE_COUNT; i++)
        ASSERT_EQ(samples[i], data[i]) << "sample " << i;
    EXPECT_EQ(graph->graph(0)->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(graph->graph(0)->dataCount(), SAMPLE_COUNT);
    // Keys are sample indices counted from 0, so the last of 500 samples sits at 499.
    EXPECT_EQ(graph->graph(0)->data()->at(SAMPLE_COUNT - 1)->key, 499.0);
    EXPECT_LE(graph->xAxis->range().lower, 0.0);
    EXPECT_GE(graph->xAxis->range().upper, 499.0);
}

// How much red each column of the line holds where it runs flattest, at its crests: the line's
// thickness in pixels, its antialiased edges counted by their strength.
double lineThicknessAtTheCrests(const QImage &image)
{
    // Both are indexed by column; a column without red has -1 in tops.
    std::vector<int> tops;
    std::vector<double> ink;
    for (int x = 0; x < image.width(); x++) {
        int top = -1;
        double sum = 0;
        for (int y = 0; y < image.height(); y++) {
            const QRgb pixel = image.pixel(x, y);
            // Red beyond the other channels: pure red gives 1, white and grey give 0, and red half
            // blended into white (255, 128, 128) gives about 0.5.
            const double red = std::max(0, qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel))) / 255.0;
            if (red > 0.1 && top < 0)
                top = y;
            sum += red;
        }
        tops.push_back(top);
        ink.push_back(sum);
    }
    // Rows count downwards, so the highest crest has the smallest row; with no red at all this
    // stays at the image height.
    int highest = image.height();
    for (int top : tops)
        if (top >= 0)
            highest = std::min(highest, top);
    double total = 0;
    int columns = 0;
    // Only columns whose line starts within a row of the highest crest count. On a slope one
    // column cuts through many rows of the line, which would make it look thicker than it is.
    for (size_t x = 0; x < tops.size(); x++)
        if (tops[x] >= 0 && tops[x] <= highest + 1) {
            total += ink[x];
            columns++;
        }
    return columns ? total / columns : 0;
}

TEST_F(Graph, TheWaveformIsTheThinLineItsPlotStyleNames)
{
    Refresh_Graph();
    ASSERT_EQ(graph->graphCount(), 1);
    const QImage image = graph->toPixmap(800, 400).toImage().convertToFormat(QImage::Format_RGB32);
    const double thickness = lineThicknessAtTheCrests(image);
    // A line one pixel thick sums to about 1 even when antialiasing spreads it over two rows, as
    // 0.5 + 0.5. An image without red gives 0 and fails here.
    EXPECT_GT(thickness, 0.5) << "no red line";
    EXPECT_LT(thickness, 1.5) << "not the thin line the plot style names: " << thickness << " pixels thick";
}

TEST_F(Graph, DeletingAnUnknownPlotIsAStatusAndHarmsNothing)
{
    Refresh_Graph();
    // The error code is tried as a handle too, since PlotY returns such codes in the place of a
    // handle.
    for (int handle : {0, -1, RT_ERR_INVALID_PLOT, plotHandle + 1000})
        EXPECT_EQ(DeleteGraphPlot(panelHandle, PANEL_GRAPH, handle, 1), RT_ERR_INVALID_PLOT) << handle;
    EXPECT_EQ(graph->graphCount(), 1);
    EXPECT_EQ(DeleteGraphPlot(panelHandle, PANEL_GRAPH, plotHandle, 1), 0);
    EXPECT_EQ(graph->graphCount(), 0);
    EXPECT_EQ(DeleteGraphPlot(panelHandle, PANEL_GRAPH, plotHandle, 1), RT_ERR_INVALID_PLOT);
}

TEST_F(Graph, PlotYRefusesWhatIsNotAGraphOrNotAPanel)
{
    EXPECT_EQ(PlotY(panelHandle, PANEL_NUMT, data, SAMPLE_COUNT, DATA_DOUBLE, PLOT_THIN_LINE, POINT_EMPTY_SQUARE,
                    LINE_SOLID, 1, COLOUR_RED),
              RT_ERR_NOT_A_GRAPH);
    EXPECT_EQ(PlotY(panelHandle + 1000, PANEL_GRAPH, data, SAMPLE_COUNT, DATA_DOUBLE, PLOT_THIN_LINE,
                    POINT_EMPTY_SQUARE, LINE_SOLID, 1, COLOUR_RED),
              RT_ERR_INVALID_PANEL);
    EXPECT_EQ(graph->graphCount(), 0);
}

TEST_F(Graph, NonFiniteSamplesAreGapsAndNeverBreakTheScale)
{
    data[10] = std::numeric_limits<double>::quiet_NaN();
    data[20] = std::numeric_limits<double>::infinity();
    data[30] = -std::numeric_limits<double>::infinity();
    Refresh_Graph();
    const std::vector<double> samples = plottedSamples(graph);
    ASSERT_EQ(samples.size(), size_t(SAMPLE_COUNT));
    // Infinities become NaN as well, and each gap keeps its place, so later samples don't shift.
    for (int gap : {10, 20, 30})
        EXPECT_TRUE(std::isnan(samples[gap])) << "sample " << gap;
    const QCPRange y = graph->yAxis->range();
    EXPECT_TRUE(std::isfinite(y.lower) && std::isfinite(y.upper));
    EXPECT_LE(y.lower, -1.0);
    EXPECT_GE(y.upper, 1.0);
    // The wave itself is about 2 high, so this leaves less than 1 for padding and shows that the
    // gaps didn't stretch the scale.
    EXPECT_LT(y.upper - y.lower, 3.0);
}

TEST_F(Graph, ValuesNearTheEndsOfTheDoubleRangeStillGetAScaleTheAxisTakes)
{
    // Once the axis refused such a range it kept the old one, and drawing the line took a minute.
    const struct {
        const char *what;
        double big;
        double small;
    } cases[] = {{"huge both ways", 1e300, -1.797e308},
                 {"huge up only", 1.797e308, 0.0},
                 {"a flat line of a tiny value", 1e-300, 1e-300},
                 {"a flat line of the largest", 1.797e308, 1.797e308}};
    for (const auto &c : cases) {
        // Starts from a fresh wave, since the case before left its extremes in data.
        Generate_sin_data();
        data[100] = c.big;
        data[200] = c.small;
        // Equal extremes mean a flat line, so every sample takes the value, not just two.
        if (c.big == c.small)
            for (double &sample : data)
                sample = c.big;
        Refresh_Graph();
        const QCPRange y = graph->yAxis->range();
        EXPECT_TRUE(QCPRange::validRange(y)) << c.what << ": " << y.lower << " .. " << y.upper;
        // The line reaches the edges, or runs off them where the axis can go no further.
        const double limit = QCPRange::maxRange / 4;
        // With QCustomPlot's maxRange of 1e250 the limit is 2.5e249: for 1e300 and -1.797e308 the
        // axis need only reach 2.5e249 either way, while a small of 0 must itself be within the
        // range.
        EXPECT_LE(y.lower, std::max(c.small, -limit)) << c.what;
        EXPECT_GE(y.upper, std::min(c.big, limit)) << c.what;
    }
}

TEST_F(Graph, AFlatLineStillGetsAVisibleRange)
{
    Amp = 0.0;
    Generate_sin_data();
    Refresh_Graph();
    const QCPRange y = graph->yAxis->range();
    EXPECT_LT(y.lower, 0.0);
    EXPECT_GT(y.upper, 0.0);
}

// What differs only by rounding is drawn as the flat line it is; what differs more is a signal.
TEST_F(Graph, ALineFlatButForRoundingGetsTheRangeOfTheExactlyFlatOne)
{
    const auto rangeOf = [&](const std::function<double(int)> &sample) {
        for (int i = 0; i < SAMPLE_COUNT; i++)
            data[i] = sample(i);
        Refresh_Graph();
        // Flatness may affect only the scale: the samples must arrive unrounded.
        EXPECT_EQ(plottedSamples(graph), std::vector<double>(data, data + SAMPLE_COUNT)) << "the samples as they are";
        return graph->yAxis->range();
    };
    const struct {
        const char *what;
        // The sines of whole turns miss zero by up to some 1e-13, as the rounding of 2 * M_PI * i
        // grows with i. Near -1e6 neighbouring doubles lie about 1.2e-10 apart, so those steps
        // come to 0, 1 or 2 ulps.
        std::function<double(int)> nearlyFlat;
        double exactly;
    } cases[] = {
        {"zero give or take 1e-16", [](int i) { return std::sin(2 * M_PI * i); }, 0.0},
        {"five give or take an ulp", [](int i) { return i % 2 ? std::nextafter(5.0, 6.0) : 5.0; }, 5.0},
        {"-1e6 give or take a few ulps", [](int i) { return -1e6 + (i % 3) * 1e-10; }, -1e6},
    };
    for (const auto &c : cases) {
        const QCPRange flat = rangeOf([&](int) { return c.exactly; });
        const QCPRange nearly = rangeOf(c.nearlyFlat);
        // The tolerance grows with the value, 1e-3 at -1e6, and the floor of 1 keeps it from being
        // zero for the line at 0.
        EXPECT_NEAR(nearly.lower, flat.lower, 1e-9 * std::max(1.0, std::fabs(c.exactly))) << c.what;
        EXPECT_NEAR(nearly.upper, flat.upper, 1e-9 * std::max(1.0, std::fabs(c.exactly))) << c.what;
    }
    // A thousandth, the amplitude's smallest step, is a signal: scaled to its own size.
    const QCPRange small = rangeOf([](int i) { return 0.001 * std::sin(2 * M_PI * i / 250); });
    // The wave spans 0.002 from trough to crest, so the range must exceed that by less than a
    // quarter.
    EXPECT_LT(small.size(), 0.0025);
    EXPECT_GT(small.size(), 0.002);
}

// Marks belong to their plot: refused for a plot or a sample that is not there (the old ones kept),
// replaced by the next marks, and gone with the plot.
TEST_F(Graph, MarksAreOfOnePlotAndGoWithIt)
{
    Refresh_Graph();
    const int marked[] = {3, 499};
    EXPECT_EQ(MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, marked, 2, COLOUR_AMBER, "marks"), 0);
    ASSERT_NE(graph->marksOf(plotHandle), nullptr);
    EXPECT_EQ(graph->marksOf(plotHandle)->dataCount(), 2);
    EXPECT_EQ(graph->marksOf(plotHandle)->data()->at(1)->value, data[499]);
    // Sample 3 is valid, but 500 is one past the end, and one bad index refuses the whole call.
    const int outside[] = {3, 500}, negative[] = {-1};
    EXPECT_EQ(MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, outside, 2, COLOUR_AMBER, ""),
              RT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, negative, 1, COLOUR_AMBER, ""),
              RT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, nullptr, 1, COLOUR_AMBER, ""),
              RT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle + 1000, marked, 2, COLOUR_AMBER, ""),
              RT_ERR_INVALID_PLOT);
    EXPECT_EQ(graph->marksOf(plotHandle)->dataCount(), 2) << "the marks before the refusals";
    EXPECT_EQ(MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, marked, 1, COLOUR_AMBER, "marks"), 0);
    EXPECT_EQ(graph->marksOf(plotHandle)->dataCount(), 1);
    // The line and its marks each count as a graph; marking again replaced the marks' graph and
    // didn't add a third.
    EXPECT_EQ(graph->graphCount(), 2);
    Refresh_Graph(); // the plot the marks were on is deleted
    EXPECT_EQ(graph->graphCount(), 1);
    // A null list is accepted when the count is 0, and no empty marks graph is left behind.
    EXPECT_EQ(MarkPlotSamples(panelHandle, PANEL_GRAPH, plotHandle, nullptr, 0, COLOUR_AMBER, ""), 0);
    EXPECT_EQ(graph->graphCount(), 1);
}

} // namespace
