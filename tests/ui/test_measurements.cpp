// View > Measurements and View > Spectrum as a user works them: the values beside the graph for a
// known signal, against plain formulas over the buffer; the limit to the samples shown; the SNR with
// noise on; both kept up with commits and Undo; the spectrum's window, its peak mark, readout and export.
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QStatusBar>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/label_shapes.h"
#include "plot_window_support.h"
#include "spectrum.h"
#include "waveform.h"

namespace {

QString number(double v)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'g', 6).replace('-', QChar(0x2212));
}

QLabel *value(int column, int row)
{
    return panelControl<QLabel>(measurementsHandle, column + row);
}

// The cell as the panel shows it ("" for a hidden one).
QString shown(int column, int row)
{
    QLabel *label = value(column, row);
    return label && !label->isHidden() ? label->text() : QString();
}

enum { MEAN = 1, RMS, MINIMUM, MAXIMUM, PEAK_TO_PEAK, PERIOD, FREQUENCY, SNR };

// Statistics over data[first..last] by the plain formulas.
struct Plain {
    double mean = 0, rms = 0, minimum = INFINITY, maximum = -INFINITY;
    int minimumAt = -1, maximumAt = -1;
};
Plain plain(const double *values, int first, int last)
{
    Plain p;
    double sum = 0, squares = 0;
    for (int i = first; i <= last; i++) {
        sum += values[i];
        squares += values[i] * values[i];
        if (values[i] < p.minimum) {
            p.minimum = values[i];
            p.minimumAt = i;
        }
        if (values[i] > p.maximum) {
            p.maximum = values[i];
            p.maximumAt = i;
        }
    }
    p.mean = sum / (last - first + 1);
    p.rms = std::sqrt(squares / (last - first + 1));
    return p;
}

void expectColumn(int column, const Plain &p)
{
    EXPECT_EQ(shown(column, MEAN), number(p.mean));
    EXPECT_EQ(shown(column, RMS), number(p.rms));
    EXPECT_EQ(shown(column, MINIMUM), number(p.minimum) + " at sample " + QString::number(p.minimumAt));
    EXPECT_EQ(shown(column, MAXIMUM), number(p.maximum) + " at sample " + QString::number(p.maximumAt));
    EXPECT_EQ(shown(column, PEAK_TO_PEAK), number(p.maximum - p.minimum));
}

void setParameter(QDoubleSpinBox *control, const char *typed)
{
    typeInto(control, typed);
    QCoreApplication::processEvents();
}

void showMeasurements()
{
    chooseMenuItem("viewMenu", "measurementsAction");
    ASSERT_GT(measurementsHandle, 0);
    QWidget *panel = runtime::FindPanel(measurementsHandle)->window.get();
    auto *dock = qobject_cast<QDockWidget *>(panel->parentWidget());
    ASSERT_NE(dock, nullptr) << "docked in the main window";
    ASSERT_TRUE(QTest::qWaitFor([&] { return dock->isVisible(); }));
}

// The period from the panel's text "125 samples", as a number.
double shownPeriod()
{
    QString text = shown(MEASUREMENTS_SIGNAL, PERIOD);
    text.chop(QStringLiteral(" samples").size());
    return QLocale().toDouble(text);
}

// The pixels in which two frames of the same size differ.
int differingPixels(const QImage &shown, const QImage &full)
{
    int differing = 0;
    for (int y = 0; y < shown.height(); y++)
        for (int x = 0; x < shown.width(); x++)
            differing += shown.pixel(x, y) != full.pixel(x, y);
    return differing;
}

// Every layout asked for done, from the labels' panel up through the dock to the main window.
void laidOut()
{
    for (int level = 0; level < 3; level++) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

QImage frameOf(QWidget *graph)
{
    return graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class Measurements : public PlotWindow
{
};

TEST_F(Measurements, AKnownSineIsMeasuredAsPlainFormulasGiveAndReadByAssistiveTools)
{
    run([&] {
        setParameter(periodControl(), "125");
        setParameter(amplitudeControl(), "1000");
        showMeasurements();
        expectColumn(MEASUREMENTS_SIGNAL, plain(data, 0, SAMPLE_COUNT - 1));
        EXPECT_NEAR(shownPeriod(), 125, 125 * 0.001);
        EXPECT_EQ(shown(MEASUREMENTS_SIGNAL, FREQUENCY),
                  number(1 / shownPeriod()) + " cycles per sample, " + number(48000 / shownPeriod()) + " Hz");
        EXPECT_EQ(shown(MEASUREMENTS_SIGNAL, SNR), "") << "no SNR without noise";
        EXPECT_EQ(shown(MEASUREMENTS_REFERENCE, MEAN), "") << "no reference column without a reference";
        EXPECT_EQ(panelControl<QLabel>(measurementsHandle, MEASUREMENTS_SAMPLES)->text(), "All 500 samples");
        // Each value is read with what it is.
        EXPECT_EQ(value(MEASUREMENTS_SIGNAL, MEAN)->accessibleName(),
                  "Mean of the signal: " + shown(MEASUREMENTS_SIGNAL, MEAN));
        EXPECT_EQ(value(MEASUREMENTS_SIGNAL, PERIOD)->accessibleName(),
                  "Period of the signal: " + shown(MEASUREMENTS_SIGNAL, PERIOD));
    });
}

TEST_F(Measurements, WithNoiseOnTheSnrIsAgainstTheCleanSineOfTheSameTAndAmp)
{
    run([&] {
        setParameter(periodControl(), "125");
        setParameter(amplitudeControl(), "1000");
        showMeasurements();
        QTest::mouseClick(noiseControl(), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(noiseControl()->isChecked());
        double signal = 0, noise = 0;
        for (int i = 0; i < SAMPLE_COUNT; i++) {
            const double clean = std::sin(2 * M_PI * i / 125) * 1000;
            signal += clean * clean;
            noise += (data[i] - clean) * (data[i] - clean);
        }
        EXPECT_EQ(shown(MEASUREMENTS_SIGNAL, SNR), number(10 * std::log10(signal / noise)) + " dB");
        EXPECT_FALSE(panelControl<QLabel>(measurementsHandle, MEASUREMENTS_SNR_LABEL)->isHidden());
        expectColumn(MEASUREMENTS_SIGNAL, plain(data, 0, SAMPLE_COUNT - 1));
    });
}

TEST_F(Measurements, FollowEveryCommitAndUndo)
{
    run([&] {
        setParameter(periodControl(), "125");
        showMeasurements();
        EXPECT_NEAR(shownPeriod(), 125, 0.125);
        setParameter(periodControl(), "50");
        EXPECT_NEAR(shownPeriod(), 50, 0.05);
        expectColumn(MEASUREMENTS_SIGNAL, plain(data, 0, SAMPLE_COUNT - 1));
        QTest::keyClick(panelWindow(panelHandle), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(periodControl()->value(), 125);
        EXPECT_NEAR(shownPeriod(), 125, 0.125) << "after Undo";
        expectColumn(MEASUREMENTS_SIGNAL, plain(data, 0, SAMPLE_COUNT - 1));
    });
}

// Docked beside the graph, new values do not move it: once a value of each form has been shown, the
// commits that follow leave the graph where it was and drawn as a full redraw draws it, each value
// whole in its cell and the signal's column aligned on the right.
TEST_F(Measurements, DockedTheyLeaveTheGraphWhereItWasAndEachValueWhole)
{
    run([&] {
        setParameter(periodControl(), "125");
        setParameter(amplitudeControl(), "1000");
        showMeasurements();
        // The values of 125 and 126 samples each shown once: the cells are as wide as they need.
        QTest::keyClick(periodControl(), Qt::Key_Up);
        QTest::keyClick(periodControl(), Qt::Key_Down);
        laidOut();
        const QRect where = graph()->geometry();
        for (int i = 0; i < 6; i++) {
            const std::string step = "commit " + std::to_string(i + 1);
            QTest::keyClick(periodControl(), i % 2 ? Qt::Key_Down : Qt::Key_Up);
            laidOut(); // and the replot the commit asked for
            ASSERT_EQ(periodControl()->value(), i % 2 ? 125 : 126) << step;
            EXPECT_EQ(graph()->geometry(), where) << step;
            const QImage shown = frameOf(graph());
            graph()->replotFully(QCustomPlot::rpImmediateRefresh);
            EXPECT_EQ(differingPixels(shown, frameOf(graph())), 0) << step << ": pixels unlike a full redraw";
            expectColumn(MEASUREMENTS_SIGNAL, plain(data, 0, SAMPLE_COUNT - 1));
            EXPECT_NEAR(shownPeriod(), periodControl()->value(), periodControl()->value() * 0.001) << step;
            for (int row = MEAN; row <= FREQUENCY; row++) {
                QLabel *cell = value(MEASUREMENTS_SIGNAL, row);
                EXPECT_GE(cell->width(), cell->sizeHint().width()) << step << ", row " << row << ": cut off";
                EXPECT_EQ(cell->geometry().right(), value(MEASUREMENTS_SIGNAL, MEAN)->geometry().right())
                    << step << ", row " << row;
            }
        }
    });
}

// The label as drawn on its own, its parent's ground left out.
QImage drawnText(QLabel *label)
{
    QImage picture(label->size() * label->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(label->devicePixelRatioF());
    picture.fill(Qt::transparent);
    label->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

// What Qt's own painting of a label like this one shows for its text.
QImage drawnByQt(QLabel *label)
{
    QLabel twin;
    twin.setStyle(label->style());
    twin.setFont(label->font());
    twin.setPalette(label->palette());
    twin.setTextFormat(label->textFormat());
    twin.setAlignment(label->alignment());
    twin.setMargin(label->margin());
    twin.setText(label->text());
    twin.resize(label->size());
    return drawnText(&twin);
}

// With a reference and the values docked, each commit's new numbers and the comparison's summary are
// drawn from the shapes kept of their words and characters, and show what Qt draws of the same text.
TEST_F(Measurements, NewValuesAndTheSummaryShowWhatQtDrawsOfTheirText)
{
    std::string text;
    for (int i = 0; i < SAMPLE_COUNT; i++)
        text += QString::number(std::sin(i / 40.0), 'g', 9).toStdString() + "\n"; // a point in any locale
    writeFile(path("ref.dat"), text);
    run([&] {
        showMeasurements();
        answerFileDialog(path("ref.dat"));
        chooseMenuItem("fileMenu", "compareAction");
        QCoreApplication::processEvents();
        ASSERT_EQ(reference.count, SAMPLE_COUNT);
        auto *summary = panelWindow(panelHandle)->statusBar()->findChild<QLabel *>("statusMessage");
        ASSERT_NE(summary, nullptr);
        for (int i = 0; i < 3; i++) {
            const std::string step = "commit " + std::to_string(i + 1);
            QTest::keyClick(periodControl(), Qt::Key_Up);
            laidOut();
            std::vector<QLabel *> labels = {summary};
            for (int column : {MEASUREMENTS_SIGNAL, MEASUREMENTS_REFERENCE, MEASUREMENTS_DIFFERENCE})
                for (int row = MEAN; row <= FREQUENCY; row++)
                    labels.push_back(value(column, row));
            for (QLabel *label : labels) {
                SCOPED_TRACE(step + ": " + label->objectName().toStdString() + " \"" + label->text().toStdString()
                             + "\"");
                EXPECT_TRUE(runtime::PaintsFromKeptShapes(label));
                EXPECT_TRUE(drawnText(label) == drawnByQt(label));
            }
        }
    });
}

TEST_F(Measurements, OverAZoomedViewTheChoiceLimitsThemToTheSamplesShown)
{
    run([&] {
        showMeasurements();
        graph()->setFocus();
        QTest::keyClick(graph(), Qt::Key_Plus);
        QTest::keyClick(graph(), Qt::Key_Plus);
        auto *onlyShown = panelControl<QCheckBox>(measurementsHandle, MEASUREMENTS_SHOWN_ONLY);
        QTest::mouseClick(onlyShown, Qt::LeftButton, {}, QPoint(8, onlyShown->height() / 2));
        ASSERT_TRUE(onlyShown->isChecked());
        const auto expectShown = [&](const char *when) {
            const int first = int(std::ceil(graph()->xAxis->range().lower));
            const int last = int(std::floor(graph()->xAxis->range().upper));
            ASSERT_GT(first, 0) << when;
            ASSERT_LT(last, SAMPLE_COUNT - 1) << when;
            EXPECT_EQ(panelControl<QLabel>(measurementsHandle, MEASUREMENTS_SAMPLES)->text(),
                      QString("Samples %1 to %2").arg(first).arg(last))
                << when;
            expectColumn(MEASUREMENTS_SIGNAL, plain(data, first, last));
        };
        expectShown("zoomed twice");
        QTest::keyClick(graph(), Qt::Key_Right); // pan: the samples shown change
        expectShown("panned");
        QTest::keyClick(graph(), Qt::Key_Home);
        EXPECT_EQ(panelControl<QLabel>(measurementsHandle, MEASUREMENTS_SAMPLES)->text(), "All 500 samples");
        expectColumn(MEASUREMENTS_SIGNAL, plain(data, 0, SAMPLE_COUNT - 1));
    });
}

TEST_F(Measurements, AReferenceAddsItsColumnAndTheDifferences)
{
    std::string text;
    for (int i = 0; i < 300; i++)
        text += "0.25\n";
    writeFile(path("ref.dat"), text);
    std::string other;
    for (int i = 0; i < 300; i++)
        other += std::to_string(i % 7) + "\n";
    writeFile(path("other.dat"), other);
    run([&] {
        showMeasurements();
        answerFileDialog(path("ref.dat"));
        chooseMenuItem("fileMenu", "compareAction");
        QCoreApplication::processEvents();
        ASSERT_EQ(reference.count, 300);
        EXPECT_EQ(shown(MEASUREMENTS_REFERENCE, MEAN), number(0.25));
        EXPECT_EQ(shown(MEASUREMENTS_REFERENCE, PERIOD), "no period") << "a flat line";
        double difference[SAMPLE_COUNT];
        for (int i = 0; i < 300; i++)
            difference[i] = data[i] - 0.25;
        expectColumn(MEASUREMENTS_DIFFERENCE, plain(difference, 0, 299));
        EXPECT_EQ(value(MEASUREMENTS_DIFFERENCE, MEAN)->accessibleName(),
                  "Mean of the difference: " + shown(MEASUREMENTS_DIFFERENCE, MEAN));
        // A commit: the difference follows the signal, the reference stays as it is.
        setParameter(periodControl(), "50");
        for (int i = 0; i < 300; i++)
            difference[i] = data[i] - 0.25;
        expectColumn(MEASUREMENTS_DIFFERENCE, plain(difference, 0, 299));
        EXPECT_EQ(shown(MEASUREMENTS_REFERENCE, MEAN), number(0.25));
        // Another reference of the same length: its own values, not those of the one before.
        answerFileDialog(path("other.dat"));
        chooseMenuItem("fileMenu", "compareAction");
        QCoreApplication::processEvents();
        ASSERT_EQ(reference.count, 300);
        expectColumn(MEASUREMENTS_REFERENCE, plain(reference.values, 0, 299));
        chooseMenuItem("fileMenu", "clearReferenceAction");
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(MEASUREMENTS_REFERENCE, MEAN), "");
        EXPECT_TRUE(panelControl<QLabel>(measurementsHandle, MEASUREMENTS_REFERENCE)->isHidden());
    });
}

// Whether this process has FFTW loaded, as the system lists the libraries it has mapped.
bool fftwLoaded()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libfftw3") != std::string::npos)
            return true;
    return false;
}

runtime::GraphControl *spectrumGraph()
{
    return panelControl<runtime::GraphControl>(spectrumHandle, SPECTRUM_GRAPH);
}

QCPItemText *peakMark()
{
    return spectrumGraph()->itemCount() == 1 ? qobject_cast<QCPItemText *>(spectrumGraph()->item(0)) : nullptr;
}

void showSpectrum()
{
    chooseMenuItem("viewMenu", "spectrumAction");
    ASSERT_GT(spectrumHandle, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panelWindow(spectrumHandle)));
    QCoreApplication::processEvents();
    spectrumGraph()->replot(QCustomPlot::rpImmediateRefresh);
}

class Spectrum : public PlotWindow
{
};

TEST_F(Spectrum, OpensWithItsPeakMarkedAt1OverTAndFftwLoadedOnlyThen)
{
    const bool loadedBefore = fftwLoaded();
    run([&] {
        setParameter(periodControl(), "125");
        setParameter(amplitudeControl(), "1000");
        showMeasurements();
        if (!loadedBefore)
            EXPECT_FALSE(fftwLoaded()) << "nothing of FFTW before the spectrum is first shown";
        showSpectrum();
        EXPECT_TRUE(fftwLoaded());
        QCPItemText *mark = peakMark();
        ASSERT_NE(mark, nullptr);
        EXPECT_NEAR(mark->position->coords().x(), 1.0 / 125, 0.1 / SAMPLE_COUNT);
        // A sine of amplitude A peaks near 20 log10(A / 2) under the Hann window.
        EXPECT_NEAR(mark->position->coords().y(), 20 * std::log10(500.0), 0.5);
        EXPECT_EQ(mark->text(), "Peak: " + number(mark->position->coords().x()) + " cycles per sample, "
                                    + number(mark->position->coords().y()) + " dB");
        EXPECT_EQ(spectrumGraph()->xAxisTitle(), "Frequency (cycles per sample)");
        EXPECT_TRUE(statusText(spectrumHandle).startsWith("Magnitude, Hann window. Peak: "));
        // Whole, the level too: the window opens wide enough for its readout and the peak beside it.
        EXPECT_EQ(shownStatusLine(spectrumHandle), statusText(spectrumHandle));

        // Frequency in Hz at the export's rate: the peak at 48000 / 125.
        QTest::mouseClick(panelControl<QCheckBox>(spectrumHandle, SPECTRUM_CHKHZ), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_NE(peakMark(), nullptr);
        EXPECT_NEAR(peakMark()->position->coords().x(), 384, 48000 * 0.1 / SAMPLE_COUNT);
        EXPECT_EQ(spectrumGraph()->xAxisTitle(), "Frequency (Hz)");
        // No window: the form is said.
        QTest::mouseClick(panelControl<QCheckBox>(spectrumHandle, SPECTRUM_CHKHANN), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_TRUE(statusText(spectrumHandle).startsWith("Magnitude, no window. Peak: "));

        // Recomputed on a commit.
        setParameter(periodControl(), "50");
        ASSERT_NE(peakMark(), nullptr);
        EXPECT_NEAR(peakMark()->position->coords().x(), 48000.0 / 50, 48000 * 0.1 / SAMPLE_COUNT);
    });
}

TEST_F(Spectrum, TheReadoutTellsFrequencyAndLevelAndTheExportWritesThePicture)
{
    run([&] {
        setParameter(periodControl(), "125");
        showSpectrum();
        runtime::GraphControl *spectrum = spectrumGraph();
        // The keys' sample cursor, from the first bin to the fifth: 4 / 500 cycles per sample, 1 / T.
        panelWindow(spectrumHandle)->activateWindow();
        spectrum->setFocus();
        QTest::keyClick(spectrum, Qt::Key_Home, Qt::ShiftModifier);
        for (int i = 0; i < 4; i++)
            QTest::keyClick(spectrum, Qt::Key_Right, Qt::ShiftModifier);
        auto *readout = panelWindow(spectrumHandle)->findChild<QLabel *>(QStringLiteral("graphReadout"));
        ASSERT_NE(readout, nullptr);
        const QString point = QLocale().decimalPoint();
        EXPECT_TRUE(readout->text().startsWith("0" + point + "008 cycles per sample: "))
            << readout->text().toStdString();
        EXPECT_TRUE(readout->text().endsWith(" dB"));

        // Home and the history work as on the waveform's graph.
        const QCPRange all = spectrum->xAxis->range();
        spectrum->setFocus();
        QTest::keyClick(spectrum, Qt::Key_Plus);
        EXPECT_LT(spectrum->xAxis->range().size(), all.size());
        QTest::keyClick(spectrum, Qt::Key_Home);
        EXPECT_DOUBLE_EQ(spectrum->xAxis->range().size(), all.size());

        answerFileDialog(path("spectrum.png"));
        QTest::keyClick(panelWindow(spectrumHandle), Qt::Key_E, Qt::ControlModifier);
        QImage picture(path("spectrum.png"));
        ASSERT_FALSE(picture.isNull()) << "a PNG was written";
        EXPECT_GT(columnsWithRed(picture), picture.width() / 2) << "the spectrum's line across it";
        HidePanel(spectrumHandle);
    });
}

// The spectrum after each commit is what it shows once everything is drawn again: the peak's label
// moves with the plots redrawn, and nothing of it stays where it was.
TEST_F(Spectrum, EachCommitShowsExactlyWhatAFullRedrawShows)
{
    const bool loadedBefore = fftwLoaded();
    run([&] {
        setParameter(periodControl(), "100");
        showMeasurements();
        QTest::keyClick(periodControl(), Qt::Key_Up);
        if (!loadedBefore)
            EXPECT_FALSE(fftwLoaded()) << "a commit with the spectrum hidden measures the period by crossings";
        showSpectrum();
        runtime::GraphControl *spectrum = spectrumGraph();
        const auto click = [](int control) {
            QTest::mouseClick(panelControl<QCheckBox>(spectrumHandle, control), Qt::LeftButton, {}, QPoint(8, 8));
        };
        struct Step {
            const char *name;
            std::function<void()> act;
        };
        const std::vector<Step> steps = {
            {"period up", [] { QTest::keyClick(periodControl(), Qt::Key_Up); }},
            {"period up again", [] { QTest::keyClick(periodControl(), Qt::Key_Up); }},
            {"period down", [] { QTest::keyClick(periodControl(), Qt::Key_Down); }},
            {"period 250, the peak far left", [] { setParameter(periodControl(), "250"); }},
            {"period 3, the peak far right", [] { setParameter(periodControl(), "3"); }},
            {"period 4", [] { setParameter(periodControl(), "4"); }},
            {"amplitude 0, no peak", [] { setParameter(amplitudeControl(), "0"); }},
            {"amplitude 1 again", [] { setParameter(amplitudeControl(), "1"); }},
            {"in Hz", [&] { click(SPECTRUM_CHKHZ); }},
            {"period in Hz", [] { QTest::keyClick(periodControl(), Qt::Key_Up); }},
            {"no window", [&] { click(SPECTRUM_CHKHANN); }},
            {"period with no window", [] { QTest::keyClick(periodControl(), Qt::Key_Down); }},
            {"period with no window again", [] { QTest::keyClick(periodControl(), Qt::Key_Down); }},
        };
        for (const Step &step : steps) {
            step.act();
            QCoreApplication::processEvents(); // the replot the change asked for
            const QImage shown = frameOf(spectrum);
            spectrum->replotFully(QCustomPlot::rpImmediateRefresh);
            const QImage full = frameOf(spectrum);
            ASSERT_EQ(shown.size(), full.size()) << step.name;
            EXPECT_EQ(differingPixels(shown, full), 0) << step.name << ": pixels that differ from a full redraw";
        }
        HidePanel(spectrumHandle);
    });
}

// Run only where FFTW cannot be loaded (ctest's spectrum_without_fftw_*: a file that is no library, or
// a library without FFTW's calls, found first in its place).
class WithoutFftw : public PlotWindow
{
};

TEST_F(WithoutFftw, TheSpectrumSaysSoAndTheMeasurementsShowWhatTheCrossingsTell)
{
    run([&] {
        setParameter(periodControl(), "125");
        setParameter(amplitudeControl(), "1000");
        showMeasurements();
        expectColumn(MEASUREMENTS_SIGNAL, plain(data, 0, SAMPLE_COUNT - 1));
        EXPECT_NEAR(shownPeriod(), 125, 125 * 0.001) << "the period from the zero crossings";
        showSpectrum();
        ASSERT_FALSE(Spectrum_Ready(nullptr)) << "FFTW was found: this test is for a system without it";
        const QString said = "The spectrum is not available: FFTW, which computes the spectrum, is not installed";
        EXPECT_EQ(statusText(spectrumHandle), said);
        EXPECT_EQ(spectrumGraph()->graphCount(), 0) << "no spectrum drawn";
        EXPECT_EQ(peakMark(), nullptr);
        // A commit: the measurements follow it, the spectrum's window still says why it is empty.
        setParameter(periodControl(), "50");
        expectColumn(MEASUREMENTS_SIGNAL, plain(data, 0, SAMPLE_COUNT - 1));
        EXPECT_NEAR(shownPeriod(), 50, 50 * 0.001);
        EXPECT_EQ(statusText(spectrumHandle), said);
        EXPECT_EQ(spectrumGraph()->graphCount(), 0);
        // A flat line has no period, with the spectrum or without it.
        setParameter(amplitudeControl(), "0");
        EXPECT_EQ(shown(MEASUREMENTS_SIGNAL, PERIOD), "no period");
        HidePanel(spectrumHandle);
    });
}

} // namespace
