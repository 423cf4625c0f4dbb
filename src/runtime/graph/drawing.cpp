// Drawing the graph control.
#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "graph/drawing.h"

namespace runtime {

namespace {

// How far the grid and the zero line stand out of the background, towards the text's colour.
constexpr double gridStrength = 0.12;
constexpr double zeroLineStrength = 0.4;
constexpr double markerDiameter = 8;
constexpr double markerPenWidth = 1.5;

// Tick labels as typeset text writes numbers: "−0.5", not "-0.5".
class TypesetTicker : public QCPAxisTicker
{
protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override
    {
        return TypesetNumber(QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision), locale);
    }
};

// A logarithmic axis's ticks fall on powers of ten: "10⁻⁷", the exponent raised in the text itself,
// so that it is typeset the same on the screen and in every picture.
class LogValueTicker : public QCPAxisTickerLog
{
protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override
    {
        const double exponent = std::round(std::log10(tick));
        if (!(tick > 0) || std::fabs(tick / std::pow(10.0, exponent) - 1) > 1e-9)
            return TypesetNumber(QCPAxisTickerLog::getTickLabel(tick, locale, formatChar, precision), locale);
        static const char16_t raised[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
        QString text = QString::number(std::abs(int(exponent)));
        for (QChar &digit : text)
            digit = QChar(raised[digit.digitValue()]);
        return QStringLiteral("10") + (exponent < 0 ? QStringLiteral("⁻") : QString()) + text;
    }
};

class SampleTicker : public TypesetTicker
{
protected:
    double getTickStep(const QCPRange &range) override
    {
        const double step = QCPAxisTicker::getTickStep(range);
        if (step >= 10)
            return step;
        return step <= 1 ? 1 : step <= 2 ? 2 : 5;
    }
    int getSubTickCount(double tickStep) override
    {
        return tickStep <= 5 ? int(tickStep) - 1 : QCPAxisTicker::getSubTickCount(tickStep);
    }
};

// Every layer is drawn straight onto the background, and a repaint copies it to the window.
// QCustomPlot's own buffers are transparent, so each replot cleared them and each repaint filled the
// background and blended them over it, most of a commit's time.
class OpaquePaintBuffer : public QCPAbstractPaintBuffer
{
public:
    // Empty until the first replot gives it the graph's size: a panel's graph changes size before
    // it is first shown.
    explicit OpaquePaintBuffer(double devicePixelRatio) : QCPAbstractPaintBuffer(QSize(), devicePixelRatio) {}
    QCPPainter *startPainting() override
    {
        auto *painter = new QCPPainter(&image); // QCustomPlot deletes it
        PreparePaintBufferPainter(painter, mDevicePixelRatio);
        return painter;
    }
    void draw(QCPPainter *painter) const override
    {
        if (!painter || !painter->isActive())
            return;
        if (image.isNull())
            painter->fillRect(painter->viewport(), background); // a repaint before any replot
        else
            painter->drawImage(QPointF(0, 0), image);
    }
    // Cleared to transparent, an opaque buffer shows the background.
    void clear(const QColor &) override { image.fill(background); }
    void setBackground(const QColor &colour) { background = colour; }
    QImage *picture() { return &image; }

protected:
    void reallocateBuffer() override
    {
        image = QImage(); // the old one goes first: never both at once
        if (mSize.isEmpty())
            return;
        image = QImage(mSize * mDevicePixelRatio, QImage::Format_RGB32);
        image.setDevicePixelRatio(mDevicePixelRatio);
        image.fill(background);
    }

private:
    QImage image;
    QColor background = Qt::white;
};

// A dashed line costs its dasher and its stroke each time it is drawn; a reference is drawn the same
// at every commit. Its pixels over a transparent picture are kept as runs along the rows (a
// transparent pixel blended leaves the frame as it was, so short gaps join a run) and blended over
// the frame while the line would be drawn the same into a frame of that shape.
class PlotLine : public QCPGraph
{
public:
    using QCPGraph::QCPGraph;

protected:
    void drawLinePlot(QCPPainter *painter, const QVector<QPointF> &lines) const override
    {
        const QPen pen = painter->pen();
        QImage *const frame = BlendableFrame(painter);
        if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen || pen.color().alpha() == 0 || !frame
            || painter->brush().style() != Qt::NoBrush) {
            QCPGraph::drawLinePlot(painter, lines);
            return;
        }
        applyDefaultAntialiasingHint(painter);
        Key key{pen,
                painter->transform(),
                painter->hasClipping() ? painter->clipBoundingRect() : QRectF(),
                painter->hasClipping(),
                painter->antialiasing(),
                int(painter->modes()),
                frame->size(),
                frame->bytesPerLine(),
                frame->devicePixelRatio(),
                {}};
        key.lines.resize(2 * size_t(lines.size()));
        if (!lines.isEmpty()) // as bytes: a gap's point is not a number, never equal to itself
            std::memcpy(key.lines.data(), lines.constData(), size_t(lines.size()) * sizeof(QPointF));
        if (!(key == kept)) {
            kept = std::move(key);
            keep(lines, *frame);
        }
        auto *const bits = reinterpret_cast<QRgb *>(frame->bits()); // the engine's own: the painter has it
        const QRgb *from = pixels.data();
        for (const Run &run : runs) {
            BlendPremultiplied(bits + run.offset, from, run.length);
            from += run.length;
        }
    }

private:
    struct Key {
        QPen pen;
        QTransform transform;
        QRectF clip;
        bool clipped = false, antialiased = false;
        int modes = 0;
        QSize frameSize;
        qsizetype rowBytes = 0;
        double scale = 0;
        std::vector<double> lines; // each point's x and y, as bytes
        bool operator==(const Key &other) const
        {
            return pen == other.pen && transform == other.transform && clip == other.clip && clipped == other.clipped
                   && antialiased == other.antialiased && modes == other.modes && frameSize == other.frameSize
                   && rowBytes == other.rowBytes && scale == other.scale && lines.size() == other.lines.size()
                   && std::memcmp(lines.data(), other.lines.data(), lines.size() * sizeof(double)) == 0;
        }
    };
    struct Run {
        qsizetype offset; // in pixels from the frame's start
        int length;
    };
    static constexpr int joinedGap = 3; // transparent pixels a run goes on over

    // The line drawn as the frame's painter would draw it, over a transparent picture of the frame's
    // shape, and its pixels kept.
    void keep(const QVector<QPointF> &lines, const QImage &frame) const
    {
        runs.clear();
        pixels.clear();
        QImage over(frame.size(), QImage::Format_ARGB32_Premultiplied);
        over.setDevicePixelRatio(frame.devicePixelRatio());
        over.fill(Qt::transparent);
        QRect area = over.rect(); // where the line may have drawn
        {
            QCPPainter drawing(&over);
            drawing.setModes(QCPPainter::PainterModes(kept.modes));
            drawing.setRenderHint(QPainter::Antialiasing, kept.antialiased);
            drawing.setTransform(kept.transform);
            if (kept.clipped) {
                // QCustomPlot clips to a rectangle of whole logical pixels: given so again.
                if (QRectF(kept.clip.toRect()) == kept.clip)
                    drawing.setClipRect(kept.clip.toRect());
                else
                    drawing.setClipRect(kept.clip);
                area &= drawing.deviceTransform().mapRect(kept.clip).toAlignedRect().adjusted(-1, -1, 1, 1);
            }
            drawing.setPen(kept.pen);
            drawing.setBrush(Qt::NoBrush);
            drawPolyline(&drawing, lines);
            area &= reach(lines, drawing.deviceTransform());
        }
        const qsizetype rowPixels = frame.bytesPerLine() / 4;
        for (int y = area.top(); y <= area.bottom(); y++) {
            const auto *line = reinterpret_cast<const QRgb *>(over.constScanLine(y));
            for (int x = area.left(), width = area.right() + 1; x < width;) {
                // Most of the area is transparent: passed over eight pixels at a time.
                while (x + 8 <= width
                       && (line[x] | line[x + 1] | line[x + 2] | line[x + 3] | line[x + 4] | line[x + 5] | line[x + 6]
                           | line[x + 7])
                              == 0)
                    x += 8;
                if (x >= width)
                    break;
                if (line[x] == 0) {
                    x++;
                    continue;
                }
                int end = x + 1, last = x;
                while (end < width && end - last <= joinedGap) {
                    if (line[end] != 0)
                        last = end;
                    end++;
                }
                runs.push_back(Run{y * rowPixels + x, last + 1 - x});
                pixels.insert(pixels.end(), line + x, line + last + 1);
                x = last + 1;
            }
        }
    }

    // The device pixels the line's stroke can reach: its points' bounds, widened by the pen's width
    // as far as a miter or a square cap can take it, and the antialiased edge.
    QRect reach(const QVector<QPointF> &lines, const QTransform &device) const
    {
        double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
        for (const QPointF &point : lines) {
            if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
                continue;
            const QPointF at = device.map(point);
            left = std::min(left, at.x());
            right = std::max(right, at.x());
            top = std::min(top, at.y());
            bottom = std::max(bottom, at.y());
        }
        if (!(left <= right && top <= bottom))
            return QRect();
        const Qt::PenJoinStyle join = kept.pen.joinStyle();
        const double miter = join == Qt::MiterJoin || join == Qt::SvgMiterJoin ? std::max(1.0, kept.pen.miterLimit())
                                                                               : 1;
        const double scale = std::max({1.0, std::abs(device.m11()) + std::abs(device.m21()),
                                       std::abs(device.m12()) + std::abs(device.m22()), kept.scale});
        const double widen = scale * std::max(1.0, kept.pen.widthF()) * (miter + 1) + 3;
        return QRectF(QPointF(left - widen, top - widen), QPointF(right + widen, bottom + widen)).toAlignedRect();
    }

    mutable Key kept;
    mutable std::vector<Run> runs;
    mutable std::vector<QRgb> pixels; // run after run
};

QColor blend(const QColor &from, const QColor &to, double part)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * part),
                            float(from.greenF() + (to.greenF() - from.greenF()) * part),
                            float(from.blueF() + (to.blueF() - from.blueF()) * part));
}

} // namespace

QImage *BlendableFrame(QCPPainter *painter)
{
    QPaintDevice *device = painter->device();
    QImage *frame = device && device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    if (!frame || (frame->format() != QImage::Format_RGB32 && frame->format() != QImage::Format_ARGB32_Premultiplied)
        || painter->modes().testFlag(QCPPainter::pmVectorized) || painter->opacity() != 1
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return frame;
}

QCPGraph *MakePlotLine(QCPAxis *keys, QCPAxis *values)
{
    return new PlotLine(keys, values);
}

QSharedPointer<QCPAbstractPaintBuffer> MakeOpaquePaintBuffer(double devicePixelRatio)
{
    return QSharedPointer<QCPAbstractPaintBuffer>(new OpaquePaintBuffer(devicePixelRatio));
}

QImage *OpaquePaintBufferImage(const QSharedPointer<QCPAbstractPaintBuffer> &buffer)
{
    auto *opaque = dynamic_cast<OpaquePaintBuffer *>(buffer.data());
    return opaque ? opaque->picture() : nullptr;
}

void PreparePaintBufferPainter(QCPPainter *painter, double devicePixelRatio)
{
    // A hairline is one device pixel: on a high-DPI screen the lines, the plots' too, are one logical
    // pixel wide instead, as a picture at that scale draws them.
    if (!qFuzzyCompare(devicePixelRatio, 1.0))
        painter->setMode(QCPPainter::pmNonCosmetic);
}

QSharedPointer<QCPAxisTicker> MakeSampleTicker()
{
    return QSharedPointer<QCPAxisTicker>(new SampleTicker);
}

QSharedPointer<QCPAxisTicker> MakeValueTicker()
{
    return QSharedPointer<QCPAxisTicker>(new TypesetTicker);
}

QSharedPointer<QCPAxisTicker> MakeLogValueTicker()
{
    return QSharedPointer<QCPAxisTicker>(new LogValueTicker);
}

void ApplyGraphPalette(QCustomPlot *graph, const QList<QSharedPointer<QCPAbstractPaintBuffer>> &buffers)
{
    ApplyGraphPalette(graph, buffers, graph->palette(), 0);
}

void ApplyGraphPalette(QCustomPlot *graph, const QList<QSharedPointer<QCPAbstractPaintBuffer>> &buffers,
                       const QPalette &colours, double lineWidth)
{
    const QColor ground = colours.color(QPalette::Base);
    const QColor ink = colours.color(QPalette::Text);
    graph->setBackground(QBrush(ground));
    for (const QSharedPointer<QCPAbstractPaintBuffer> &buffer : buffers)
        if (auto *opaque = dynamic_cast<OpaquePaintBuffer *>(buffer.data()))
            opaque->setBackground(ground);
    for (QCPAxis *axis : graph->axisRect()->axes()) {
        axis->setBasePen(QPen(ink, lineWidth));
        axis->setTickPen(QPen(ink, lineWidth));
        axis->setSubTickPen(QPen(ink, lineWidth));
        axis->setLabelColor(ink);
        axis->setTickLabelColor(ink);
        axis->grid()->setPen(QPen(blend(ground, ink, gridStrength), lineWidth));
        axis->grid()->setZeroLinePen(QPen(blend(ground, ink, zeroLineStrength), lineWidth));
    }
    const QColor highlight = colours.color(QPalette::Highlight);
    graph->selectionRect()->setPen(QPen(highlight, 1, Qt::DashLine));
    graph->selectionRect()->setBrush(QColor(highlight.red(), highlight.green(), highlight.blue(), 40));
    graph->legend->setBrush(QBrush(ground));
    graph->legend->setBorderPen(QPen(blend(ground, ink, gridStrength), lineWidth));
    graph->legend->setTextColor(ink);
}

QRect MarkerRect(QPointF centre)
{
    const double reach = (markerDiameter + markerPenWidth) / 2 + 1; // the antialiased edge included
    return QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach)).toAlignedRect();
}

void PaintMarker(QPainter &painter, QPointF centre, const QPalette &colours)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.color(QPalette::Text), markerPenWidth));
    painter.setBrush(colours.color(QPalette::Base));
    painter.drawEllipse(centre, markerDiameter / 2, markerDiameter / 2);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void PaintFocusFrame(QPainter &painter, QRect all, const QColor &highlight)
{
    // Four strips one logical pixel wide: as cheap as a hairline at any scale.
    painter.fillRect(QRect(all.left(), all.top(), all.width(), 1), highlight);
    painter.fillRect(QRect(all.left(), all.bottom(), all.width(), 1), highlight);
    painter.fillRect(QRect(all.left(), all.top(), 1, all.height()), highlight);
    painter.fillRect(QRect(all.right(), all.top(), 1, all.height()), highlight);
}

QString ReadoutText(int sample, double value, QLocale locale, const QString &format, double gain)
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString written = TypesetNumber(locale.toString(value, 'g', 6), locale);
    if (!format.isEmpty())
        return format.arg(TypesetNumber(locale.toString(sample * gain, 'g', 6), locale), written);
    return QCoreApplication::translate("GraphControl", "sample %1: %2").arg(sample).arg(written);
}

QString WidestReadout(int samples, QLocale locale, const QString &format, double gain)
{
    return ReadoutText(std::max(samples - 1, 0), -std::numeric_limits<double>::max(), locale, format, gain);
}

} // namespace runtime
