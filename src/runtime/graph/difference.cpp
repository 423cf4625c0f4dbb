// What a graph draws of a comparison beyond the plots themselves: the difference of the newest plot
// from the reference against an axis of its own, and the marks of samples the program names.
#include <algorithm>
#include <cmath>
#include <vector>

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

// A mark's ring drawn once for each of a few places within a device pixel, at the scale of the frames
// it goes into: the stroke of an antialiased ellipse costs as much as some hundred blends of its
// pixels, and a commit that changes every sample marks every sample.
constexpr int ringPhases = 4; // a ring is at most an eighth of a pixel from where it is drawn

// A shape's pixels, premultiplied, as one run a row from its first pixel that is not transparent to
// its last (a transparent pixel blended over another leaves it as it was); from the top left of its
// box. A run is as long as a multiple of the blend's step where the box has room.
struct Sprite {
    struct Run {
        int y, x, length;
    };
    std::vector<Run> runs;
    std::vector<QRgb> pixels; // run after run
    bool made = false;
};

class RingSprites
{
public:
    // For the shape of `style` as `painter` draws it: the sprites made for another are forgotten.
    void use(const QCPScatterStyle &style, const QPen &plotPen, const QCPPainter &painter)
    {
        const double scale = painter.deviceTransform().m11();
        const bool antialiased = painter.antialiasing();
        if (style.pen() != pen || style.brush() != brush || style.size() != size || style.shape() != shape
            || scale != drawnScale || antialiased != drawnAntialiased || plotPen != drawnPlotPen
            || painter.modes() != modes) {
            pen = style.pen();
            brush = style.brush();
            size = style.size();
            shape = style.shape();
            drawnScale = scale;
            drawnAntialiased = antialiased;
            drawnPlotPen = plotPen;
            modes = painter.modes();
            margin = int(std::ceil((size + std::max(pen.widthF(), 1.0)) * scale / 2)) + 2;
            sprites.assign(ringPhases * ringPhases, Sprite());
        }
    }
    // The shape with its centre at (reach + x / ringPhases, reach + y / ringPhases) of the sprite.
    const Sprite &sprite(const QCPScatterStyle &style, const QPen &plotPen, int x, int y)
    {
        Sprite &made = sprites[size_t(y * ringPhases + x)];
        if (!made.made) [[unlikely]]
            make(made, style, plotPen, x, y);
        return made;
    }
    int reach() const { return margin; } // from a sprite's top left to its centre, in device pixels

private:
    void make(Sprite &made, const QCPScatterStyle &style, const QPen &plotPen, int x, int y) const
    {
        const int side = 2 * margin + 1;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QCPPainter drawing(&image);
            drawing.setModes(modes);
            drawing.setRenderHint(QPainter::Antialiasing, drawnAntialiased);
            drawing.setTransform(QTransform(drawnScale, 0, 0, drawnScale, margin + double(x) / ringPhases,
                                            margin + double(y) / ringPhases));
            style.applyTo(&drawing, plotPen);
            style.drawShape(&drawing, 0, 0);
        }
        for (int row = 0; row < side; row++) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
            int first = 0, end = side;
            while (first < end && qAlpha(line[first]) == 0)
                first++;
            while (end > first && qAlpha(line[end - 1]) == 0)
                end--;
            if (first == end)
                continue;
            const int length = std::min((end - first + premultipliedBlendStep - 1) / premultipliedBlendStep
                                            * premultipliedBlendStep,
                                        side);
            first = std::min(first, side - length);
            made.runs.push_back(Sprite::Run{row, first, length});
            made.pixels.insert(made.pixels.end(), line + first, line + first + length);
        }
        made.made = true;
    }

    QPen pen, drawnPlotPen;
    QBrush brush;
    double size = -1, drawnScale = 0;
    QCPScatterStyle::ScatterShape shape = QCPScatterStyle::ssNone;
    bool drawnAntialiased = false;
    QCPPainter::PainterModes modes;
    int margin = 0;
    std::vector<Sprite> sprites;
};

// The sprite blended over a frame's pixels (opaque or premultiplied, `rowBytes` to a row) with its top
// left at (left, top), where it falls inside `clip`.
void blendOver(uchar *bits, qsizetype rowBytes, const Sprite &sprite, int left, int top, const QRect &clip)
{
    const QRgb *from = sprite.pixels.data();
    for (const Sprite::Run &run : sprite.runs) {
        const int y = top + run.y, x = left + run.x;
        if (y >= clip.top() && y <= clip.bottom()) {
            const int start = std::max(x, clip.left()), end = std::min(x + run.length, clip.right() + 1);
            if (start < end)
                BlendPremultiplied(reinterpret_cast<QRgb *>(bits + y * rowBytes) + start, from + (start - x),
                                   end - start);
        }
        from += run.length;
    }
}

// Whether all of a rectangle's edges are on whole device pixels.
bool onWholePixels(const QRectF &rect)
{
    for (double edge : {rect.left(), rect.top(), rect.right(), rect.bottom()})
        if (std::fabs(edge - std::round(edge)) > 1e-6)
            return false;
    return true;
}

// The marks of a plot: each a ring as the scatter style draws it, blended from a picture of it into a
// raster frame. A vector picture (PDF, SVG) and a painter this cannot follow get the shape itself, as
// does a ring the plotting area cuts where its edge is not on whole pixels.
class MarkRings : public QCPGraph
{
public:
    using QCPGraph::QCPGraph;

protected:
    void drawScatterPlot(QCPPainter *painter, const QVector<QPointF> &scatters,
                         const QCPScatterStyle &style) const override
    {
        QImage *const frame = BlendableFrame(painter);
        if (!frame || style.shape() == QCPScatterStyle::ssNone || style.shape() == QCPScatterStyle::ssPixmap
            || style.shape() == QCPScatterStyle::ssCustom) {
            QCPGraph::drawScatterPlot(painter, scatters, style);
            return;
        }
        applyScattersAntialiasingHint(painter); // which may move the painter by half a pixel
        style.applyTo(painter, mPen);
        const QTransform toDevice = painter->deviceTransform();
        if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() || !(toDevice.m11() > 0)) {
            for (const QPointF &scatter : scatters)
                style.drawShape(painter, scatter);
            return;
        }
        // The clip on whole pixels is the engine's own; else, a pixel inside it, so that the engine's
        // rounding of its edges does not matter, and a ring that crosses it is drawn as a shape.
        QRect clip = frame->rect();
        bool exact = true;
        if (painter->hasClipping()) {
            const QRectF mapped = toDevice.mapRect(painter->clipBoundingRect());
            exact = onWholePixels(mapped);
            clip &= exact ? mapped.toRect() : mapped.toAlignedRect().adjusted(1, 1, -1, -1);
        }
        static RingSprites sprites;
        sprites.use(style, mPen, *painter);
        uchar *const bits = frame->bits(); // the engine's own buffer: the painter has it already
        const qsizetype rowBytes = frame->bytesPerLine();
        // A scale and a move: as the transform maps a point, without asking it for each.
        const double scale = toDevice.m11(), moveX = toDevice.dx(), moveY = toDevice.dy();
        const int reach = sprites.reach();
        for (const QPointF &scatter : scatters) {
            const double phasedX = std::round((scale * scatter.x() + moveX) * ringPhases),
                         phasedY = std::round((scale * scatter.y() + moveY) * ringPhases);
            if (!(std::fabs(phasedX) < 1e9 && std::fabs(phasedY) < 1e9)) [[unlikely]] {
                style.drawShape(painter, scatter);
                continue;
            }
            // Floor division by ringPhases (a power of two) of a whole number that may be negative.
            const int wholeX = int(phasedX), wholeY = int(phasedY);
            const int x = wholeX >> 2, y = wholeY >> 2;
            static_assert(ringPhases == 4);
            const Sprite &ring = sprites.sprite(style, mPen, wholeX & 3, wholeY & 3);
            const QRect box(x - reach, y - reach, 2 * reach + 1, 2 * reach + 1);
            if (exact || clip.contains(box))
                blendOver(bits, rowBytes, ring, box.left(), box.top(), clip);
            else if (box.intersects(clip.adjusted(-2, -2, 2, 2))) // else wholly outside the clip
                style.drawShape(painter, scatter);
        }
    }
};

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
    // The marks the plot's predecessor had, back in the graph as a new one would come: on top of the
    // others, in the legend if plots go there.
    QCPGraph *ring = spareMarks.data();
    spareMarks = nullptr;
    if (ring) {
        mPlottables.append(ring);
        mGraphs.append(ring);
        ring->setLayer(currentLayer());
        if (mAutoAddPlottableToLegend)
            ring->addToLegend();
    } else {
        ring = new MarkRings(xAxis, yAxis);
        ring->setLineStyle(QCPGraph::lsNone);
    }
    ring->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(QColor(QRgb(colour)), markPenWidth), Qt::NoBrush, markSize));
    ring->setData(keys, at, std::is_sorted(keys.cbegin(), keys.cend()));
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
    // Out of the graph at once (its lists, its legend, which the plots-only redraw's key holds, what is
    // drawn), kept for the next marks: a commit forgets the marks of the plot it removes and marks
    // the plot it adds.
    if (QCPGraph *ring = found->second.data()) {
        delete spareMarks.data();
        ring->removeFromLegend();
        ring->setLayer(static_cast<QCPLayer *>(nullptr));
        mGraphs.removeOne(ring);
        mPlottables.removeOne(ring);
        spareMarks = ring;
    }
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
