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
    drawnRows.clear();
    drawnFrom = 0;
    drawnTo = -1;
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

// Where a line plot draws: in each band of columns, between the lowest and highest rows its segments
// there reach, widened by the pen and its antialiased edge; a gap (a value that is not a number) draws
// nothing. A plot of points alone (the marks' rings) draws about each point, as far as its shape
// reaches. Any other kind of plot may have drawn anywhere in the plotting area. A line over a view
// spans most of the area, but each band of it only a few rows; a band is wide enough to be restored a
// row at a time in a few moves, and few enough that a segment marks one or two.
void PlotsOnlyRedraw::noteWherePlotsAre(QCustomPlot *graph, const QImage &frame)
{
    const QRect area = plotAreaPixels(graph, frame);
    const double scale = frame.devicePixelRatio();
    drawnRows.assign(size_t(std::max(frame.width(), 0) + bandWidth - 1) / bandWidth, Rows{});
    drawnFrom = int(drawnRows.size());
    drawnTo = -1;
    // Columns fromX to toX drawn on from row fromY to toY, in the frame's pixels (any order of the
    // ends, anywhere; the rows are kept to the area when they are restored). The marks of a line's
    // neighbouring segments mostly fall in the same bands: they are gathered and written once.
    int first = 0, last = -1;
    double top = HUGE_VAL, bottom = -HUGE_VAL;
    const auto write = [&] {
        if (first > last)
            return;
        drawnFrom = std::min(drawnFrom, first);
        drawnTo = std::max(drawnTo, last);
        for (Rows *rows = drawnRows.data() + first, *end = drawnRows.data() + last; rows <= end; rows++) {
            rows->top = std::min(rows->top, top);
            rows->bottom = std::max(rows->bottom, bottom);
        }
    };
    const auto mark = [&](double fromX, double toX, double fromY, double toY) {
        fromX = std::max(fromX, double(area.left()));
        toX = std::min(toX, double(area.right()));
        if (!(fromX <= toX && fromY <= toY))
            return; // outside the area, or not a number
        // Not below zero here: a truncation is the floor.
        const int from = int(unsigned(fromX) / bandWidth), to = int(unsigned(toX) / bandWidth);
        if (from != first || to != last) {
            write();
            first = from;
            last = to;
            top = fromY;
            bottom = toY;
        } else {
            top = std::min(top, fromY);
            bottom = std::max(bottom, toY);
        }
    };
    const auto everywhere = [&] { mark(area.left(), area.right(), area.top(), area.bottom()); };
    // An item drawn with the plots (a point's label) may be anywhere in the area it is clipped to.
    QCPLayer *plots = plotsLayer(graph);
    for (int i = 0; i < graph->itemCount(); i++)
        if (graph->item(i)->realVisibility() && (!plots || graph->item(i)->layer() == plots))
            everywhere();
    for (int i = 0; i < graph->plottableCount(); i++) {
        auto *plot = qobject_cast<QCPGraph *>(graph->plottable(i));
        if (!plot || !plot->realVisibility())
            continue;
        QCPAxis *keys = plot->keyAxis(), *values = plot->valueAxis();
        const QCPScatterStyle point = plot->scatterStyle();
        const bool line = plot->lineStyle() == QCPGraph::lsLine, points = !point.isNone();
        if ((!line && (plot->lineStyle() != QCPGraph::lsNone || !points)) || point.shape() == QCPScatterStyle::ssPixmap
            || point.shape() == QCPScatterStyle::ssCustom || plot->channelFillGraph()
            || plot->brush().style() != Qt::NoBrush || keys->orientation() != Qt::Horizontal
            || keys->scaleType() != QCPAxis::stLinear || values->scaleType() != QCPAxis::stLinear) {
            everywhere();
            continue;
        }
        // Linear axes: a segment stays inside the box of its two points, mapped, and the map is the
        // line through two of its points (cheaper than asking the axis for each). A segment to a key
        // or value that is infinite, however it is drawn, may reach anywhere.
        const auto linear = [scale](const QCPAxis *axis) {
            const QCPRange range = axis->range();
            const double from = axis->coordToPixel(range.lower), to = axis->coordToPixel(range.upper);
            const double slope = range.size() > 0 ? (to - from) / range.size() * scale : 0;
            return std::pair(slope, from * scale - range.lower * slope);
        };
        const auto [keySlope, keyOffset] = linear(keys);
        const auto [valueSlope, valueOffset] = linear(values);
        // The pen's reach past its line: half its width (a square cap's corner, or a miter's tip, a
        // little more), and the antialiased edge and rounding.
        const QPen pen = plot->pen();
        const bool miter = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
        // A point's shape: its size and its pen's half width about the point (a half pixel's move
        // for its antialiasing and the rounding of a mark's place included).
        const double pointReach = (point.size() + std::max(point.pen().widthF(), 1.0)) * scale / 2 + 3;
        const double reach = std::max(std::max(pen.widthF(), 1.0) * scale / 2
                                              * (miter ? std::max(pen.miterLimit(), 1.5) : 1.5)
                                          + 2,
                                      points ? pointReach : 0.0);
        if (!line) {
            for (const QCPGraphData &at : *plot->data()) {
                if (std::isinf(at.key) || std::isinf(at.value)) [[unlikely]] {
                    everywhere();
                    break;
                }
                const double x = at.key * keySlope + keyOffset, y = at.value * valueSlope + valueOffset;
                mark(x - pointReach, x + pointReach, y - pointReach, y + pointReach); // not a number: none
            }
            continue;
        }
        bool afterGap = true;
        double lastX = 0, lastY = 0;
        for (const QCPGraphData &point : *plot->data()) {
            if (!std::isfinite(point.key) || !std::isfinite(point.value)) [[unlikely]] {
                if (std::isinf(point.key) || std::isinf(point.value)) {
                    everywhere();
                    break;
                }
                afterGap = true;
                continue;
            }
            const double x = point.key * keySlope + keyOffset, y = point.value * valueSlope + valueOffset;
            if (afterGap) {
                lastX = x;
                lastY = y;
                afterGap = false;
            }
            mark(std::min(x, lastX) - reach, std::max(x, lastX) + reach, std::min(y, lastY) - reach,
                 std::max(y, lastY) + reach);
            lastX = x;
            lastY = y;
        }
    }
    write();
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
    const QRect area = plotAreaPixels(graph, frame);
    const int frameWidth = frame.width();
    for (int band = drawnFrom; band <= drawnTo; band++) {
        const Rows rows = drawnRows[size_t(band)];
        if (!(rows.top <= rows.bottom && rows.bottom >= area.top() && rows.top <= area.bottom() + 1))
            continue;
        // A band's columns outside the area are restored too, to what they already are.
        const int left = band * bandWidth, width = std::min(bandWidth, frameWidth - left);
        const int top = int(std::max(std::floor(rows.top), double(area.top())));
        const int bottom = int(std::min(std::ceil(rows.bottom), double(area.bottom())));
        for (qsizetype at = top * rowPixels + left, end = bottom * rowPixels + left; at <= end; at += rowPixels)
            if (width == bandWidth)
                std::memcpy(pixels + at, under + at, bandWidth * sizeof(QRgb));
            else
                std::memcpy(pixels + at, under + at, size_t(width) * sizeof(QRgb));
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
