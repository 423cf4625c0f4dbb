// The difference of the signal from a reference as a user looks at it: View > Difference and its
// logarithmic axis, the marks of the samples beyond tolerance, and both in the exported pictures.
#include <QLabel>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compare.h"
#include "needed_tool.h"
#include "plot_window_support.h"

namespace {

// A reference file with those values, each written so that it reads back exactly, with '.' in any
// language.
void writeReference(const QString &file, const std::vector<double> &values)
{
    std::string text;
    char number[40];
    for (double v : values) {
        text.append(number, std::to_chars(number, number + sizeof number, v).ptr);
        text += '\n';
    }
    writeFile(file, text);
}

// The signal as it is now, with the values added at those samples.
std::vector<double> signalOffBy(const std::vector<std::pair<int, double>> &offsets)
{
    std::vector<double> values(data, data + SAMPLE_COUNT);
    for (const auto &[sample, by] : offsets)
        values[size_t(sample)] += by;
    return values;
}

void compareWith(const QString &file)
{
    answerFileDialog(file);
    chooseMenuItem("fileMenu", "compareAction");
    settle();
}

QAction *differenceItem()
{
    return menuAction(panelHandle, "differenceAction");
}

QAction *logDifferenceItem()
{
    return menuAction(panelHandle, "logDifferenceAction");
}

// The difference trace's values, sample by sample; empty while none is drawn.
std::vector<double> differenceShown()
{
    std::vector<double> values;
    if (QCPGraph *trace = graph()->differencePlot())
        for (auto point = trace->data()->constBegin(); point != trace->data()->constEnd(); ++point)
            values.push_back(point->value);
    return values;
}

// signal - reference over the shorter of the two, as the graph should show it.
void expectDifferenceOf(const std::vector<double> &against, const char *what)
{
    const std::vector<double> shown = differenceShown();
    ASSERT_EQ(shown.size(), std::min(against.size(), size_t(SAMPLE_COUNT))) << what;
    for (size_t i = 0; i < shown.size(); i++)
        ASSERT_DOUBLE_EQ(shown[i], data[i] - against[i]) << what << ", sample " << i;
}

std::vector<int> markedSamples()
{
    std::vector<int> samples;
    if (QCPGraph *marks = graph()->marksOf(plotHandle))
        for (auto point = marks->data()->constBegin(); point != marks->data()->constEnd(); ++point)
            samples.push_back(int(point->key));
    return samples;
}

QStringList legendNames()
{
    QStringList names;
    for (int i = 0; i < graph()->legend->itemCount(); i++)
        if (auto *item = qobject_cast<QCPPlottableLegendItem *>(graph()->legend->item(i)))
            names << item->plottable()->name();
    names.sort();
    return names;
}

class Difference : public PlotWindow
{
};

TEST_F(Difference, IsAVioletTraceOnAnAxisOfItsOwnOnlyWhileThereIsAReference)
{
    writeReference(path("captured.dat"), std::vector<double>(SAMPLE_COUNT, -0.5));
    run([&] {
        EXPECT_FALSE(differenceItem()->isEnabled()) << "no reference yet";
        compareWith(path("captured.dat"));
        ASSERT_TRUE(differenceItem()->isEnabled());
        const QImage before = shownGraph();
        const QCPRange leftBefore = graph()->yAxis->range();
        chooseMenuItem("viewMenu", "differenceAction");
        settle();
        EXPECT_TRUE(differenceItem()->isChecked());
        ASSERT_NE(graph()->differencePlot(), nullptr);
        QCPAxis *right = graph()->yAxis2;
        EXPECT_TRUE(right->tickLabels());
        EXPECT_EQ(right->label(), "Difference");
        // signal + 0.5: near 1.5 at the crest (sample 62), near -0.5 at the trough (187).
        const QImage shown = shownGraph();
        EXPECT_FALSE(seenNear(before, 55, 70, data[62] + 0.5, violet, right)) << "nothing violet before";
        EXPECT_TRUE(seenNear(shown, 18, 22, data[20] + 0.5, violet, right)) << "the difference on the way up";
        EXPECT_FALSE(seenNear(shown, 18, 22, data[20], violet)) << "not at the signal's height";
        EXPECT_TRUE(seenNear(shown, 180, 195, data[187] + 0.5, violet, right)) << "the difference at the trough";
        EXPECT_FALSE(seenNear(shown, 180, 195, data[62] + 0.5, violet, right)) << "not at the crest's height there";
        // The signal's and the reference's traces and scale stay as they were.
        EXPECT_TRUE(seenNear(shown, 60, 64, data[62], partOfRedLine));
        EXPECT_TRUE(seenNear(shown, 150, 170, -0.5, teal));
        EXPECT_EQ(graph()->yAxis->range(), leftBefore);
        EXPECT_EQ(legendNames(),
                  (QStringList{"Beyond tolerance", "Reference: captured.dat", "Signal", "Signal − reference"}));
        // The readout keeps to the signal and the reference.
        QTest::mouseMove(graph(), pixelOf(62, 0));
        EXPECT_TRUE(readout().startsWith("sample 62: ")) << readout().toStdString();
        const QString half = QLocale().toString(-0.5).replace('-', QChar(0x2212));
        EXPECT_NE(readout().indexOf(", reference " + half + ", difference "), -1) << readout().toStdString();

        chooseMenuItem("fileMenu", "clearReferenceAction");
        settle();
        EXPECT_EQ(graph()->differencePlot(), nullptr);
        EXPECT_FALSE(right->tickLabels());
        EXPECT_EQ(right->range(), graph()->yAxis->range()) << "the frame's right side follows the left again";
        EXPECT_FALSE(seenNear(shownGraph(), 55, 70, data[62] + 0.5, violet, right));
        EXPECT_FALSE(differenceItem()->isEnabled());
        EXPECT_TRUE(differenceItem()->isChecked()) << "the choice is kept for the next reference";
    });
}

// Each change of the signal or the reference draws the difference anew; Undo and Redo bring back
// the difference of the state they bring back, and none where there was no reference.
TEST_F(Difference, FollowsEveryCommitLoadReferenceAndUndoStep)
{
    const std::vector<double> first(SAMPLE_COUNT, -0.5), second = {1, 2, 3, 4, 5};
    writeReference(path("first.dat"), first);
    writeReference(path("second.dat"), second);
    writeFile(path("splice.dat"), "7\n8\n9\n");
    run([&] {
        compareWith(path("first.dat"));
        chooseMenuItem("viewMenu", "differenceAction");
        expectDifferenceOf(first, "shown");
        struct Step {
            const char *name;
            std::function<void()> act;
            const std::vector<double> *reference; // null: none shown
        };
        const std::vector<Step> steps = {
            {"a commit", [] { typeInto(amplitudeControl(), "2"); }, &first},
            {"a load",
             [&] {
                 answerFileDialog(path("splice.dat"));
                 chooseMenuItem("fileMenu", "openAction");
             },
             &first},
            {"a new reference", [&] { compareWith(path("second.dat")); }, &second},
            {"Clear Reference", [] { chooseMenuItem("fileMenu", "clearReferenceAction"); }, nullptr},
        };
        const auto expectState = [](const std::vector<double> *reference, const std::string &what) {
            if (reference)
                expectDifferenceOf(*reference, what.c_str());
            else
                EXPECT_EQ(graph()->differencePlot(), nullptr) << what;
            EXPECT_EQ(differenceItem()->isEnabled(), reference != nullptr) << what;
        };
        for (const Step &step : steps) {
            ASSERT_TRUE(refocusPanel());
            step.act();
            settle();
            expectState(step.reference, step.name);
        }
        QAction *undo = menuAction(panelHandle, "undoAction"), *redo = menuAction(panelHandle, "redoAction");
        for (size_t i = steps.size(); i-- > 0;) {
            undo->trigger();
            expectState(i == 0 ? &first : steps[i - 1].reference, std::string("undo of ") + steps[i].name);
        }
        for (const Step &step : steps) {
            redo->trigger();
            expectState(step.reference, std::string("redo of ") + step.name);
        }
        EXPECT_TRUE(differenceItem()->isChecked()) << "Undo and Redo leave the view as the user chose it";
    });
}

// One sample 1e-7 off, one 1e-2 off, every other one exact: on the logarithmic axis both stand out of
// a line that dives below the axis where the difference is 0.
TEST_F(Difference, OnALogarithmicAxisShowsADifferenceOf1e7AndOneOf1e2Both)
{
    run([&] {
        writeReference(path("near.dat"), signalOffBy({{100, -1e-7}, {300, -1e-2}}));
        compareWith(path("near.dat"));
        chooseMenuItem("viewMenu", "logDifferenceAction");
        settle();
        EXPECT_TRUE(logDifferenceItem()->isChecked());
        EXPECT_FALSE(differenceItem()->isChecked()) << "one difference at a time";
        QCPAxis *right = graph()->yAxis2;
        EXPECT_EQ(right->scaleType(), QCPAxis::stLogarithmic);
        EXPECT_EQ(right->label(), "|Difference|");
        EXPECT_LT(right->range().lower, 1e-7);
        EXPECT_GT(right->range().upper, 1e-2);
        const QImage shown = shownGraph();
        EXPECT_TRUE(seenNear(shown, 99, 101, 1e-7, violet, right)) << "the difference of 1e-7";
        EXPECT_TRUE(seenNear(shown, 299, 301, 1e-2, violet, right)) << "the difference of 1e-2";
        // Elsewhere no violet inside the plotting area: the line runs below its bottom.
        const QRect area = graph()->axisRect()->rect();
        int violetAt200 = 0;
        for (int y = area.top(); y < area.bottom(); y++)
            violetAt200 += violet(shown.pixel(pixelOf(200, 0).x(), y));
        EXPECT_EQ(violetAt200, 0);
        EXPECT_EQ(legendNames(),
                  (QStringList{"Beyond tolerance", "Reference: near.dat", "Signal", "|Signal − reference|"}));

        // Back to the linear difference, and off.
        chooseMenuItem("viewMenu", "differenceAction");
        EXPECT_EQ(right->scaleType(), QCPAxis::stLinear);
        EXPECT_FALSE(logDifferenceItem()->isChecked());
        chooseMenuItem("viewMenu", "differenceAction");
        EXPECT_EQ(graph()->differencePlot(), nullptr);
        EXPECT_FALSE(right->tickLabels());
    });
}

// Rings at the samples beyond the current tolerance, on the signal, or at the reference's value where
// the signal is no number; within the tolerance, none.
TEST_F(Difference, SamplesBeyondTheToleranceAreMarked)
{
    writeFile(path("gap.dat"), "nan\n");
    run([&] {
        writeReference(path("near.dat"), signalOffBy({{17, 0.25}, {350, -0.25}, {200, 1e-9}}));
        answerFileDialog(path("gap.dat")); // sample 0 is no number: beyond tolerance of the reference's 0
        chooseMenuItem("fileMenu", "openAction");
        compareWith(path("near.dat"));
        EXPECT_EQ(markedSamples(), (std::vector<int>{0, 17, 350}));
        const QImage shown = shownGraph();
        EXPECT_TRUE(seenNear(shown, 16, 18, data[17], amber));
        EXPECT_TRUE(seenNear(shown, 349, 351, data[350], amber));
        EXPECT_TRUE(seenNear(shown, 0, 1, 0, amber)) << "at the reference's value";
        EXPECT_FALSE(seenNear(shown, 190, 210, data[200], amber)) << "within the tolerance";
        EXPECT_NE(legendNames().indexOf("Beyond tolerance"), -1);

        // The comparison's current tolerance: a wider one leaves only the sample that is no number.
        compareAtol = 0.5;
        typeInto(amplitudeControl(), "1"); // a commit, the signal as it was (sample 0 generated anew)
        EXPECT_EQ(markedSamples(), std::vector<int>{});
        compareAtol = COMPARE_ATOL_DEFAULT;
        menuAction(panelHandle, "undoAction")->trigger();
        EXPECT_EQ(markedSamples(), (std::vector<int>{0, 17, 350}));

        chooseMenuItem("fileMenu", "clearReferenceAction");
        EXPECT_EQ(markedSamples(), std::vector<int>{});
        EXPECT_EQ(graph()->graphCount(), 1) << "the signal alone";
    });
}

// The pictures draw what the window shows: both traces, the difference and its axis, the marks and
// the legend.
TEST_F(Difference, ExportedPicturesShowBothTracesTheDifferenceTheMarksAndTheLegend)
{
    NEED_TOOL("pdftoppm", "poppler-utils"); // to look at the PDF
    run([&] {
        writeReference(path("near.dat"), signalOffBy({{100, -0.75}}));
        compareWith(path("near.dat"));
        chooseMenuItem("viewMenu", "differenceAction");
        settle();
        const QRect legend = graph()->legend->outerRect();
        for (const auto &format : pictureFormats()) {
            const QString file = path(format.name);
            ASSERT_TRUE(refocusPanel());
            answerFileDialog(file);
            menuAction(panelHandle, "exportAction")->trigger();
            const QImage picture = format.render(file);
            ASSERT_FALSE(picture.isNull()) << format.name;
            const int scale = format.scale;
            const QRect inLegend(legend.topLeft() * scale, legend.size() * scale);
            const auto count = [&](const QRect &where, bool (*is)(QRgb)) {
                int n = 0;
                for (int y = where.top(); y <= where.bottom(); y++)
                    for (int x = where.left(); x <= where.right(); x++)
                        n += picture.valid(x, y) && is(picture.pixel(x, y));
                return n;
            };
            EXPECT_GT(count(inLegend, teal), 0) << format.name << ": the reference in the legend";
            EXPECT_GT(count(inLegend, violet), 0) << format.name << ": the difference in the legend";
            EXPECT_GT(count(inLegend, amber), 0) << format.name << ": the marks in the legend";
            EXPECT_GT(count(inLegend, dark), 20) << format.name << ": the legend's names";
            const QRect plotArea(graph()->axisRect()->topLeft() * scale, graph()->axisRect()->size() * scale);
            EXPECT_GT(count(plotArea, teal), 100 * scale) << format.name << ": the reference's trace";
            EXPECT_GT(count(plotArea, violet), 100 * scale) << format.name << ": the difference's trace";
            // The one mark, at sample 100 on the signal.
            const QPoint mark = pixelOf(100, data[100]) * scale;
            EXPECT_GT(count(QRect(mark - QPoint(6, 6) * scale, QSize(13, 13) * scale), amber), 0) << format.name;
            // The difference's axis has its numbers right of the frame.
            const QRect rightOfFrame(QPoint(plotArea.right() + 4 * scale, plotArea.top()),
                                     QPoint(picture.width() - 1, plotArea.bottom()));
            EXPECT_GT(count(rightOfFrame, dark), 20) << format.name << ": the difference's numbers";
        }
    });
}

} // namespace
