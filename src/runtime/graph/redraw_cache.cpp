// Redrawing only the plots of a graph whose view did not change.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph/drawing.h"
#include "graph/redraw_cache.h"

namespace runtime {

namespace {

// QCustomPlot draws a layer only inside its own replot; to draw one alone, its protected draw is
// reached through a class that makes the name public (the class is never made).
struct LayerDrawing : QCPLayer {
    using QCPLayer::draw;
};

void drawLayer(QImage &image, QCPLayer *layer)
{
    QCPPainter painter(&image);
    PreparePaintBufferPainter(&painter, image.devicePixelRatio());
    (layer->*(&LayerDrawing::draw))(&painter);
}

// The layer every plot is drawn on, or null when they are on several.
QCPLayer *plotsLayer(QCustomPlot *graph)
{
    QCPLayer *shared = graph->layer(QStringLiteral("main"));
    for (int i = 0; i < graph->plottableCount(); i++)
        if (graph->plottable(i)->layer() != shared)
            return nullptr;
    return shared;
}

QString penKey(const QPen &pen)
{
    return pen.color().name(QColor::HexArgb) + QString::number(int(pen.style())) + QLatin1Char(',')
           + QString::number(pen.widthF());
}

} // namespace

void PlotsOnlyRedraw::forget()
{
    haveLastFull = haveKept = false;
    drawnBox = QRect();
    picture = QImage();
    axesSpans.clear();
    axesPixels.clear();
}

PlotsOnlyRedraw::Key PlotsOnlyRedraw::keyOf(QCustomPlot *graph, const QImage &frame, quint64 look)
{
    Key key;
    key.frameSize = frame.size();
    key.viewport = graph->viewport().size();
    key.scale = frame.devicePixelRatio();
    key.graphScale = graph->bufferDevicePixelRatio();
    key.plotArea = graph->axisRect()->rect();
    for (QCPAxis *axis : graph->axisRect()->axes())
        key.ranges.insert(key.ranges.end(), {axis->range().lower, axis->range().upper});
    // The legend is drawn over the plots and kept with the axes: a new name, a plot's new pen or
    // point shows only in a full replot.
    if (graph->legend && graph->legend->realVisibility())
        for (int i = 0; i < graph->legend->itemCount(); i++) {
            auto *item = qobject_cast<QCPPlottableLegendItem *>(graph->legend->item(i));
            const QCPAbstractPlottable *plot = item ? item->plottable() : nullptr;
            if (!plot) {
                key.legend += QStringLiteral("\x1f?");
                continue;
            }
            key.legend += QLatin1Char('\x1f') + plot->name() + QLatin1Char('\x1e') + penKey(plot->pen());
            // A graph's icon is its line and its point's shape (the marks' ring).
            if (auto *line = qobject_cast<const QCPGraph *>(plot)) {
                const QCPScatterStyle point = line->scatterStyle();
                key.legend += QLatin1Char('\x1e') + QString::number(int(line->lineStyle())) + QLatin1Char(',')
                              + QString::number(int(point.shape())) + QLatin1Char(',') + QString::number(point.size())
                              + QLatin1Char(',') + penKey(point.pen()) + QLatin1Char(',')
                              + point.brush().color().name(QColor::HexArgb)
                              + QString::number(int(point.brush().style()));
            }
        }
    key.look = look;
    return key;
}

// Where the plots may draw, in the frame's pixels: the area they are clipped to (QCustomPlot lifts
// each clip by a pixel), with a pixel more on each side for a scale that is not whole.
QRect PlotsOnlyRedraw::plotAreaPixels(QCustomPlot *graph, const QImage &frame)
{
    const QRect area = graph->axisRect()->rect().translated(0, -1);
    const double scale = frame.devicePixelRatio();
    const QRectF pixels(area.x() * scale, area.y() * scale, area.width() * scale, area.height() * scale);
    return pixels.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(frame.rect());
}

void PlotsOnlyRedraw::fullReplotDone(QCustomPlot *graph, const QImage &frame, const QColor &background, quint64 look)
{
    if (frame.isNull() || frame.depth() != 32) {
        forget();
        return;
    }
    const Key key = keyOf(graph, frame, look);
    if (haveKept && key == kept) {
        noteWherePlotsAre(graph, frame);
        return;
    }
    const bool again = haveLastFull && key == lastFull;
    forget();
    lastFull = key;
    haveLastFull = true;
    if (again && keep(graph, frame, background)) {
        kept = key;
        haveKept = true;
        noteWherePlotsAre(graph, frame);
    }
}

// A line plot is drawn inside its points' box, widened by the pen and its antialiased edge; any other
// kind of plot may have drawn anywhere in the plotting area. One box for all: a line over a view
// spans most of it anyway, and a box is restored a row at a time.
void PlotsOnlyRedraw::noteWherePlotsAre(QCustomPlot *graph, const QImage &frame)
{
    const QRect area = plotAreaPixels(graph, frame);
    const double scale = frame.devicePixelRatio();
    double lowX = HUGE_VAL, highX = -HUGE_VAL, lowY = HUGE_VAL, highY = -HUGE_VAL;
    const auto mark = [&](double fromX, double toX, double fromY, double toY) {
        lowX = std::min(lowX, fromX);
        highX = std::max(highX, toX);
        lowY = std::min(lowY, fromY);
        highY = std::max(highY, toY);
    };
    // An item drawn with the plots (a point's label) may be anywhere in the area it is clipped to.
    QCPLayer *plots = plotsLayer(graph);
    for (int i = 0; i < graph->itemCount(); i++)
        if (graph->item(i)->realVisibility() && (!plots || graph->item(i)->layer() == plots))
            mark(area.left(), area.right(), area.top(), area.bottom());
    for (int i = 0; i < graph->plottableCount(); i++) {
        auto *plot = qobject_cast<QCPGraph *>(graph->plottable(i));
        if (!plot || !plot->realVisibility())
            continue;
        QCPAxis *keys = plot->keyAxis(), *values = plot->valueAxis();
        if (plot->lineStyle() != QCPGraph::lsLine || !plot->scatterStyle().isNone() || plot->channelFillGraph()
            || plot->brush().style() != Qt::NoBrush || keys->orientation() != Qt::Horizontal
            || keys->scaleType() != QCPAxis::stLinear || values->scaleType() != QCPAxis::stLinear) {
            mark(area.left(), area.right(), area.top(), area.bottom());
            continue;
        }
        // Linear axes: the box of the points is the box of the keys and values, mapped.
        double lowKey = HUGE_VAL, highKey = -HUGE_VAL, lowValue = HUGE_VAL, highValue = -HUGE_VAL;
        for (const QCPGraphData &point : *plot->data()) {
            if (!std::isfinite(point.value))
                continue;
            lowKey = std::min(lowKey, point.key);
            highKey = std::max(highKey, point.key);
            lowValue = std::min(lowValue, point.value);
            highValue = std::max(highValue, point.value);
        }
        if (!(lowKey <= highKey))
            continue; // no point drawn
        const double reach = (std::max(plot->pen().widthF(), 1.0) + 2) * scale + 1;
        const double x0 = keys->coordToPixel(lowKey) * scale, x1 = keys->coordToPixel(highKey) * scale;
        const double y0 = values->coordToPixel(lowValue) * scale, y1 = values->coordToPixel(highValue) * scale;
        mark(std::min(x0, x1) - reach, std::max(x0, x1) + reach, std::min(y0, y1) - reach, std::max(y0, y1) + reach);
    }
    drawnBox = QRect();
    if (!(highX >= area.left() && lowX <= area.right() + 1 && highY >= area.top() && lowY <= area.bottom() + 1))
        return; // nothing drawn, outside the area, or not a number
    const int fromX = int(std::max(std::floor(lowX), double(area.left())));
    const int toX = int(std::min(std::ceil(highX), double(area.right())));
    const int fromY = int(std::max(std::floor(lowY), double(area.top())));
    const int toY = int(std::min(std::ceil(highY), double(area.bottom())));
    drawnBox = QRect(QPoint(fromX, fromY), QPoint(toX, toY));
}

// The picture of `frame` without its plots, and the axes' pixels inside the plotting area. False
// where the axes blend into what is under them there: then only a full replot draws them right.
bool PlotsOnlyRedraw::keep(QCustomPlot *graph, const QImage &frame, const QColor &background)
{
    QCPLayer *plots = plotsLayer(graph);
    if (!plots)
        return false;
    const double scale = frame.devicePixelRatio();
    QImage under(frame.size(), frame.format());
    under.setDevicePixelRatio(scale);
    under.fill(background);
    QImage over(frame.size(), QImage::Format_ARGB32_Premultiplied);
    over.setDevicePixelRatio(scale);
    over.fill(Qt::transparent);
    for (int i = 0; i < graph->layerCount(); i++) {
        QCPLayer *layer = graph->layer(i);
        if (layer != plots)
            drawLayer(layer->index() < plots->index() ? under : over, layer);
    }

    const QRect area = plotAreaPixels(graph, frame);
    picture = frame.copy();
    const qsizetype rowPixels = frame.bytesPerLine() / 4;
    for (int y = area.top(); y <= area.bottom(); y++) {
        const auto *from = reinterpret_cast<const QRgb *>(under.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(picture.scanLine(y));
        std::memcpy(to + area.left(), from + area.left(), size_t(area.width()) * sizeof(QRgb));
        const auto *top = reinterpret_cast<const QRgb *>(over.constScanLine(y));
        const auto *shown = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = area.left(); x <= area.right();) {
            const int alpha = qAlpha(top[x]);
            if (alpha == 0) {
                x++;
                continue;
            }
            if (alpha != 255) {
                picture = QImage();
                axesSpans.clear();
                axesPixels.clear();
                return false;
            }
            const int start = x;
            while (x <= area.right() && qAlpha(top[x]) == 255)
                x++;
            axesSpans.push_back(Span{y * rowPixels + start, x - start});
            axesPixels.insert(axesPixels.end(), shown + start, shown + x);
        }
    }
    return true;
}

bool PlotsOnlyRedraw::redrawPlots(QCustomPlot *graph, QImage &frame, quint64 look)
{
    if (!haveKept || frame.size() != picture.size() || frame.format() != picture.format()
        || !(keyOf(graph, frame, look) == kept))
        return false;
    QCPLayer *plots = plotsLayer(graph);
    if (!plots)
        return false;
    // Where the old plots were, as the grid left it (the rest of the frame is so already).
    auto *pixels = reinterpret_cast<QRgb *>(frame.bits());
    const auto *under = reinterpret_cast<const QRgb *>(picture.constBits());
    const qsizetype rowPixels = frame.bytesPerLine() / 4;
    for (int y = drawnBox.top(); y <= drawnBox.bottom(); y++) {
        const qsizetype at = y * rowPixels + drawnBox.left();
        std::memcpy(pixels + at, under + at, size_t(drawnBox.width()) * sizeof(QRgb));
    }
    drawLayer(frame, plots);
    noteWherePlotsAre(graph, frame);
    const QRgb *colours = axesPixels.data();
    for (const Span &span : axesSpans) {
        std::memcpy(pixels + span.offset, colours, size_t(span.length) * sizeof(QRgb));
        colours += span.length;
    }
    return true;
}

} // namespace runtime
