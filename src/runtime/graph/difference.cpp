// What a graph draws of a comparison beyond the plots themselves: the difference of the newest plot
// from the reference against an axis of its own, and the marks of samples the program names.
#include <algorithm>
#include <cmath>

#include "graph/drawing.h"
#include "graph/graph_control.h"

namespace runtime {

namespace {

constexpr double markSize = 7;
constexpr double markPenWidth = 1.5;
// A linear difference axis reaches this far beyond the largest difference, on both sides of 0.
constexpr double differenceRoom = 1.1;
// The decades a logarithmic axis can hold, inside those QCustomPlot takes for one.
constexpr double smallestLogBound = 1e-270;
constexpr double largestLogBound = 1e240;
// A logarithmic axis with no difference to show: the range of differences people look for.
constexpr double emptyLogLow = 1e-10;
constexpr double emptyLogHigh = 1;
// Where a difference of 0 is drawn on a logarithmic axis: this factor below its bottom.
constexpr double belowTheAxis = 100;

// QCustomPlot draws the plottables of a layer in the order they came; to put one beneath the others,
// its protected move is reached through a class that makes the name public (the class is never made).
struct LayerMove : QCPLayerable {
    using QCPLayerable::moveToLayer;
};

void putBeneath(QCPLayerable *layerable)
{
    (layerable->*(&LayerMove::moveToLayer))(layerable->layer(), true);
}

void putOnTop(QCPLayerable *layerable)
{
    (layerable->*(&LayerMove::moveToLayer))(layerable->layer(), false);
}

// The range of a linear difference axis: 0 in the middle, so that the sign of a difference is seen.
QCPRange linearRange(const QVector<double> &differences)
{
    double largest = 0;
    for (double d : differences)
        if (std::isfinite(d))
            largest = std::max(largest, std::fabs(d));
    largest = std::min(largest, QCPRange::maxRange / 4);
    if (largest == 0)
        return QCPRange(-1, 1);
    return QCPRange(-largest * differenceRoom, largest * differenceRoom);
}

// The range of a logarithmic one: whole decades, with at least a factor of two of room each side.
QCPRange logarithmicRange(const QVector<double> &magnitudes)
{
    double low = HUGE_VAL, high = 0;
    for (double m : magnitudes)
        if (std::isfinite(m) && m > 0) {
            low = std::min(low, m);
            high = std::max(high, m);
        }
    if (high == 0)
        return QCPRange(emptyLogLow, emptyLogHigh);
    low = std::max(std::pow(10.0, std::floor(std::log10(low / 2))), smallestLogBound);
    high = std::min(std::pow(10.0, std::ceil(std::log10(high * 2))), largestLogBound);
    return QCPRange(std::min(low, high / 10), high);
}

} // namespace

bool GraphControl::canShowDifference() const
{
    return referencePlot() && newestPlot();
}

void GraphControl::showDifference(Difference shown)
{
    if (shown == askedDifference)
        return;
    askedDifference = shown;
    updateDifference();
    emit differenceChanged();
    replot(rpQueuedReplot);
}

void GraphControl::updateDifference()
{
    // The reference over the other plots, though the signal comes anew after it at every commit: a
    // reference equal to the signal still shows.
    if (const Plot *reference = referencePlot();
        reference && reference->graph->layer()
        && reference->graph->layer()->children().constLast() != reference->graph.data())
        putOnTop(reference->graph.data());
    const bool can = canShowDifference();
    if (can != couldShowDifference) {
        couldShowDifference = can;
        emit differenceChanged();
    }
    const Difference shown = can ? askedDifference : Difference::Hidden;
    if (shown == Difference::Hidden) {
        if (differenceTrace) {
            removeGraph(differenceTrace.data());
            look++; // out of the legend
        }
        setDifferenceAxis(Difference::Hidden);
        return;
    }
    const std::vector<double> &signal = newestPlot()->values, &against = referencePlot()->values;
    const qsizetype count = qsizetype(std::min(signal.size(), against.size()));
    QVector<double> keys(count), differences(count);
    for (qsizetype i = 0; i < count; i++) {
        const double a = signal[size_t(i)], b = against[size_t(i)];
        double d = a == b ? 0.0 : a - b; // equal infinities differ by nothing
        if (shown == Difference::Logarithmic)
            d = std::fabs(d);
        keys[i] = double(i);
        differences[i] = std::isfinite(d) ? d : qQNaN(); // a gap in the line
    }
    const QCPRange range = shown == Difference::Linear ? linearRange(differences) : logarithmicRange(differences);
    // No place on a logarithmic axis has a difference of 0: the line dives below the axis's bottom
    // there, as matplotlib's log scale draws it, so that a difference of one sample alone shows as a
    // spike and no value is drawn at a place that claims it.
    if (shown == Difference::Logarithmic)
        for (double &d : differences)
            if (d == 0)
                d = range.lower / belowTheAxis;
    if (!differenceTrace) {
        differenceTrace = addGraph(xAxis, yAxis2);
        differenceTrace->setPen(QPen(QColor(differenceColour), 1));
        differenceTrace->setLineStyle(QCPGraph::lsLine);
        putBeneath(differenceTrace.data());
    }
    differenceTrace->setData(keys, differences, true);
    const QString name = shown == Difference::Linear ? tr("Signal − reference") : tr("|Signal − reference|");
    if (differenceTrace->name() != name) {
        differenceTrace->setName(name);
        look++;
    }
    differenceTrace->addToLegend();
    setDifferenceAxis(shown);
    yAxis2->setRange(range);
}

// The right-hand axis: the left one's ticks without numbers while there is no difference, else the
// difference's own scale with its numbers and title.
void GraphControl::setDifferenceAxis(Difference shown)
{
    if (shown == axisShows)
        return;
    if (axisShows == Difference::Hidden)
        disconnect(yAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), yAxis2,
                   qOverload<const QCPRange &>(&QCPAxis::setRange));
    axisShows = shown;
    look++;
    const bool logarithmic = shown == Difference::Logarithmic;
    yAxis2->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    yAxis2->setTicker(logarithmic ? MakeLogValueTicker() : MakeValueTicker());
    yAxis2->setTickLabels(shown != Difference::Hidden);
    yAxis2->setLabel(shown == Difference::Hidden ? QString() : logarithmic ? tr("|Difference|") : tr("Difference"));
    if (shown == Difference::Hidden) {
        yAxis2->setRange(yAxis->range());
        connect(yAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), yAxis2,
                qOverload<const QCPRange &>(&QCPAxis::setRange));
    }
}

bool GraphControl::markSamples(int plotHandle, const std::vector<int> &samples, int colour, const QString &name)
{
    auto found = plots.find(plotHandle);
    if (found == plots.end() || !found->second.graph)
        return false;
    const std::vector<double> &values = found->second.values;
    for (int sample : samples)
        if (sample < 0 || size_t(sample) >= values.size())
            return false;
    forgetMarks(plotHandle);
    if (samples.empty()) {
        replot(rpQueuedReplot);
        return true;
    }
    const Plot *reference = referencePlot();
    QVector<double> keys, at;
    for (int sample : samples) {
        double value = values[size_t(sample)];
        if (!std::isfinite(value) && reference && size_t(sample) < reference->values.size())
            value = reference->values[size_t(sample)];
        if (!std::isfinite(value))
            continue; // nowhere on the graph to put it
        keys << sample;
        at << value;
    }
    QCPGraph *ring = addGraph(xAxis, yAxis);
    ring->setLineStyle(QCPGraph::lsNone);
    ring->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(QColor(QRgb(colour)), markPenWidth), Qt::NoBrush, markSize));
    ring->setData(keys, at);
    // Beneath the lines, so that marks at every sample still let the line show; the difference lowest.
    putBeneath(ring);
    if (differenceTrace)
        putBeneath(differenceTrace.data());
    ring->setName(name);
    if (name.isEmpty())
        ring->removeFromLegend();
    marks[plotHandle] = ring; // in the legend's key of the plots-only redraw: no change of look
    replot(rpQueuedReplot);
    return true;
}

QCPGraph *GraphControl::marksOf(int plotHandle) const
{
    auto found = marks.find(plotHandle);
    return found == marks.end() ? nullptr : found->second.data();
}

void GraphControl::forgetMarks(int plotHandle)
{
    auto found = marks.find(plotHandle);
    if (found == marks.end())
        return;
    if (found->second)
        removeGraph(found->second.data()); // out of the legend, which the plots-only redraw's key holds
    marks.erase(found);
}

} // namespace runtime

using namespace runtime;

int MarkPlotSamples(int panelHandle, int control, int plot, const int *samples, int count, int colour, const char *name)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    if (count < 0 || (count > 0 && !samples))
        return RT_ERR_INVALID_ARGUMENT;
    if (!graph->plot(plot))
        return RT_ERR_INVALID_PLOT;
    const std::vector<int> marked(samples, samples + count);
    return graph->markSamples(plot, marked, colour, QString::fromUtf8(name ? name : "")) ? 0 : RT_ERR_INVALID_ARGUMENT;
}
