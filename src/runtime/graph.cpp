// The graph control: its plots, the view the user zooms and pans, and the readout under the cursor.
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

#include "runtime_qt.h"

namespace {

// Plot handles are unique across all graphs, so a stale handle never names another graph's plot.
int nextPlotHandle = 1;

// Each key press zooms by this factor, or pans by a tenth of the view.
constexpr double keyZoomFactor = 1.25;
constexpr double keyPanFraction = 0.1;
// A rectangle narrower or lower than this is taken for a slip of the mouse, not a zoom.
constexpr int smallestZoomRectangle = 4;

// The x axis counts samples: its ticks and sub-ticks never fall between two of them.
class SampleTicker : public QCPAxisTicker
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

const QColor backgroundColour(Qt::white);
const QColor gridColour(225, 225, 225);
const QColor zeroLineColour(160, 160, 160);
const QColor zoomRectangleColour(40, 90, 200);
constexpr double markerDiameter = 8;
constexpr double markerPenWidth = 1.5;

// The graph's one paint buffer, opaque: every layer is drawn straight onto the background, and a
// repaint copies it to the window. QCustomPlot's own buffers are transparent, so each replot cleared
// them and each repaint filled the background and blended them over it, most of a commit's time.
class OpaquePaintBuffer : public QCPAbstractPaintBuffer
{
public:
    // Empty until the first replot gives it the graph's size: a panel's graph changes size before
    // it is first shown.
    explicit OpaquePaintBuffer(double devicePixelRatio) : QCPAbstractPaintBuffer(QSize(), devicePixelRatio) {}
    QCPPainter *startPainting() override { return new QCPPainter(&image); } // QCustomPlot deletes it
    void draw(QCPPainter *painter) const override
    {
        if (!painter || !painter->isActive())
            return;
        if (image.isNull())
            painter->fillRect(painter->viewport(), backgroundColour); // a repaint before any replot
        else
            painter->drawImage(QPointF(0, 0), image);
    }
    // Cleared to transparent, an opaque buffer shows the background.
    void clear(const QColor &) override { image.fill(backgroundColour); }

protected:
    void reallocateBuffer() override
    {
        image = QImage(); // the old one goes first: never both at once
        if (mSize.isEmpty())
            return;
        image = QImage(mSize * mDevicePixelRatio, QImage::Format_RGB32);
        image.setDevicePixelRatio(mDevicePixelRatio);
        image.fill(backgroundColour);
    }

private:
    QImage image;
};

} // namespace

GraphControl *FindGraph(int panelHandle, int control, int *status)
{
    QWidget *widget = FindControl(panelHandle, control, status);
    if (!widget)
        return nullptr;
    auto *graph = qobject_cast<GraphControl *>(widget);
    if (!graph)
        *status = RT_ERR_NOT_A_GRAPH;
    return graph;
}

GraphControl::GraphControl(QWidget *parent) : QCustomPlot(parent)
{
    xAxis->setLabel(QStringLiteral("Sample"));
    xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new SampleTicker));
    yAxis->setLabel(QStringLiteral("Amplitude"));
    // A frame on all four sides, ticks but no numbers on the top and right.
    axisRect()->setupFullAxesBox(true);
    for (QCPAxis *axis : {xAxis, yAxis}) {
        axis->grid()->setPen(QPen(gridColour, 0));
        axis->grid()->setZeroLinePen(QPen(zeroLineColour, 0));
        axis->grid()->setSubGridVisible(false);
    }
    xAxis->setRange(0, 1);
    yAxis->setRange(-1, 1);
    // Any change of range from now on that is not the graph's own is the user's choice of view.
    for (QCPAxis *axis : {xAxis, yAxis})
        connect(axis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, [this] {
            if (!settingView)
                userView = true;
        });

    // One polyline per plot instead of a stroke per segment: a dense or noisy waveform otherwise
    // takes a hundred times longer to draw with a line wider than a pixel.
    setPlottingHint(QCP::phFastPolylines, true);
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    selectionRect()->setPen(QPen(zoomRectangleColour, 1, Qt::DashLine));
    selectionRect()->setBrush(QColor(zoomRectangleColour.red(), zoomRectangleColour.green(),
                                     zoomRectangleColour.blue(), 40));

    // Every layer, the zoom rectangle's overlay too, is drawn into the one opaque buffer; the marker
    // of the sample read out is painted over it, so moving the cursor replots nothing.
    setBackground(QBrush(backgroundColour));
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    // QCustomPlot makes buffers of its own only when it has too few for its layers.
    mPaintBuffers.clear();
    mPaintBuffers.append(QSharedPointer<QCPAbstractPaintBuffer>(new OpaquePaintBuffer(bufferDevicePixelRatio())));
    setAttribute(Qt::WA_OpaquePaintEvent);

    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Reached by Tab and by a click or a wheel turn, so that Home and the keys below work.
    setFocusPolicy(Qt::WheelFocus);
    setAccessibleDescription(QStringLiteral(
        "Wheel or + and -: zoom. Drag or arrow keys: pan. Shift+drag or right-drag: zoom to a rectangle. "
        "Double-click or Home: all the data."));
}

int GraphControl::addPlot(const double *values, int count, int colour)
{
    QVector<double> keys(count);
    QVector<double> samples(count);
    for (int i = 0; i < count; i++) {
        keys[i] = i;
        // A non-finite sample is a gap in the line, never part of the scale.
        samples[i] = std::isfinite(values[i]) ? values[i] : qQNaN();
    }
    QCPGraph *graph = addGraph();
    graph->setData(keys, samples, true);
    // A thin line is one pixel wide: the raster engine's fast path draws it in a fraction of the time
    // a wider line's outline takes to fill.
    graph->setPen(QPen(QColor(QRgb(colour)), 1));
    graph->setLineStyle(QCPGraph::lsLine);
    const int handle = nextPlotHandle++;
    plots[handle] = Plot{graph, std::vector<double>(values, values + count)};
    if (!userView)
        rescaleToData();
    if (hovering)
        updateReadout(hoverAt);
    replot(rpQueuedReplot);
    return handle;
}

bool GraphControl::removePlot(int plotHandle)
{
    auto found = plots.find(plotHandle);
    if (found == plots.end())
        return false;
    if (found->second.graph)
        removeGraph(found->second.graph.data());
    plots.erase(found);
    if (hovering)
        updateReadout(hoverAt);
    return true;
}

QCPGraph *GraphControl::plot(int plotHandle) const
{
    auto found = plots.find(plotHandle);
    return found == plots.end() ? nullptr : found->second.graph.data();
}

void GraphControl::showAllData()
{
    userView = false;
    rescaleToData();
    if (hovering)
        updateReadout(hoverAt);
    replot(rpQueuedReplot);
}

void GraphControl::rescaleToData()
{
    const QScopedValueRollback<bool> own(settingView, true);
    double keyLow = 0, keyHigh = 0, low = 0, high = 0;
    bool anyKey = false, anyValue = false;
    for (const auto &[handle, plot] : plots) {
        if (!plot.graph)
            continue;
        for (const QCPGraphData &point : *plot.graph->data()) {
            if (!anyKey || point.key < keyLow)
                keyLow = point.key;
            if (!anyKey || point.key > keyHigh)
                keyHigh = point.key;
            anyKey = true;
            if (std::isnan(point.value))
                continue;
            if (!anyValue || point.value < low)
                low = point.value;
            if (!anyValue || point.value > high)
                high = point.value;
            anyValue = true;
        }
    }
    if (anyKey)
        xAxis->setRange(keyLow, keyHigh > keyLow ? keyHigh : keyLow + 1);
    // The axis refuses a range past its own limits, keeping the old one, and a line drawn against a
    // range far narrower than its values takes seconds. The range ends at a quarter of the limit,
    // so with its margins it stays one the axis takes; larger values run off its edge.
    const double limit = QCPRange::maxRange / 4;
    low = std::clamp(low, -limit, limit);
    high = std::clamp(high, -limit, limit);
    if (!anyValue) {
        low = -1;
        high = 1;
    } else if (high - low < 1e-270) {
        // A flat line still gets a visible range around it: a tenth of its value, or 1 about zero.
        const double half = std::fabs(high) > 1e-200 ? std::fabs(high) * 0.1 : 1.0;
        low -= half;
        high += half;
    } else {
        const double margin = (high - low) * 0.05;
        low -= margin;
        high += margin;
    }
    yAxis->setRange(low, high);
}

void GraphControl::updateReadout(QPoint at)
{
    hovering = true;
    hoverAt = at;
    const Plot *newest = nullptr;
    for (const auto &[handle, plot] : plots)
        if (plot.graph && !plot.values.empty())
            newest = &plot;
    // The first and last sample lie on the edges of the plotting area: a little room around it.
    if (!newest || !axisRect()->rect().adjusted(-2, -2, 2, 2).contains(at)) {
        clearReadout();
        return;
    }
    const double last = double(newest->values.size() - 1);
    const int index = int(std::lround(std::clamp(xAxis->pixelToCoord(at.x()), 0.0, last)));
    const double value = newest->values[size_t(index)];
    setMarker(std::isfinite(value), index, value);
    // Written as the fields and axes write numbers, in the user's locale: "0.999921" or "0,999921".
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    emit readoutChanged(QStringLiteral("sample %1: %2").arg(index).arg(numbers.toString(value, 'g', 6)));
}

void GraphControl::hideReadout()
{
    hovering = false;
    clearReadout();
}

void GraphControl::clearReadout()
{
    setMarker(false);
    emit readoutChanged(QString());
}

// Only the marker's old and new places are repainted.
void GraphControl::setMarker(bool shown, double sample, double value)
{
    const QRect before = markerRect();
    markerShown = shown;
    markerAt = QPointF(sample, value);
    const QRect after = markerRect();
    if (after != before) {
        update(before);
        update(after);
    }
}

QPointF GraphControl::markerCentre() const
{
    return QPointF(xAxis->coordToPixel(markerAt.x()), yAxis->coordToPixel(markerAt.y()));
}

QRect GraphControl::markerRect() const
{
    if (!markerShown)
        return QRect();
    const QPointF centre = markerCentre();
    if (!axisRect()->rect().contains(centre.toPoint()))
        return QRect();
    const double reach = (markerDiameter + markerPenWidth) / 2 + 1; // the antialiased edge included
    return QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach)).toAlignedRect();
}

void GraphControl::mousePressEvent(QMouseEvent *event)
{
    const bool rectangle = event->button() == Qt::RightButton
                           || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    setSelectionRectMode(rectangle ? QCP::srmZoom : QCP::srmNone);
    QCustomPlot::mousePressEvent(event);
}

void GraphControl::mouseMoveEvent(QMouseEvent *event)
{
    QCustomPlot::mouseMoveEvent(event);
    updateReadout(event->pos());
}

void GraphControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (selectionRect()->isActive()) {
        const QRect rectangle = selectionRect()->rect().normalized();
        if (rectangle.width() < smallestZoomRectangle || rectangle.height() < smallestZoomRectangle)
            selectionRect()->cancel();
    }
    QCustomPlot::mouseReleaseEvent(event);
    setSelectionRectMode(QCP::srmNone);
}

void GraphControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QCustomPlot::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        showAllData();
}

void GraphControl::keyPressEvent(QKeyEvent *event)
{
    const double panX = xAxis->range().size() * keyPanFraction;
    const double panY = yAxis->range().size() * keyPanFraction;
    switch (event->key()) {
    case Qt::Key_Home:
        showAllData();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        xAxis->scaleRange(1 / keyZoomFactor);
        yAxis->scaleRange(1 / keyZoomFactor);
        break;
    case Qt::Key_Minus:
        xAxis->scaleRange(keyZoomFactor);
        yAxis->scaleRange(keyZoomFactor);
        break;
    case Qt::Key_Left:
        xAxis->moveRange(-panX);
        break;
    case Qt::Key_Right:
        xAxis->moveRange(panX);
        break;
    case Qt::Key_Up:
        yAxis->moveRange(panY);
        break;
    case Qt::Key_Down:
        yAxis->moveRange(-panY);
        break;
    default:
        QCustomPlot::keyPressEvent(event);
        return;
    }
    if (hovering)
        updateReadout(hoverAt);
    replot(rpQueuedReplot);
}

void GraphControl::focusInEvent(QFocusEvent *event)
{
    QCustomPlot::focusInEvent(event);
    update();
}

void GraphControl::focusOutEvent(QFocusEvent *event)
{
    QCustomPlot::focusOutEvent(event);
    update();
}

// The opaque buffer copied as it is (it holds the background), the marker over it, and the keyboard's
// focus as a frame in the highlight colour, as an edit field shows it.
void GraphControl::paintEvent(QPaintEvent *)
{
    QCPPainter painter(this);
    for (const QSharedPointer<QCPAbstractPaintBuffer> &buffer : std::as_const(mPaintBuffers))
        buffer->draw(&painter);
    const QRect marker = markerRect();
    if (!marker.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, markerPenWidth));
        painter.setBrush(Qt::white);
        painter.drawEllipse(markerCentre(), markerDiameter / 2, markerDiameter / 2);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// QCustomPlot replots at once on every resize. While the graph is not shown yet (its panel coming up)
// no frame can show that, so the replot is queued with the one the first plot asks for: one replot
// before the first frame instead of three.
void GraphControl::resizeEvent(QResizeEvent *event)
{
    if (isVisible()) {
        QCustomPlot::resizeEvent(event);
        return;
    }
    setViewport(rect());
    replot(rpQueuedReplot);
}

void GraphControl::leaveEvent(QEvent *event)
{
    QCustomPlot::leaveEvent(event);
    hideReadout();
}

void AttachGraphReadouts(Panel &panel)
{
    auto *window = qobject_cast<QMainWindow *>(panel.window.get());
    if (!window)
        return;
    for (const auto &[control, widget] : panel.controls) {
        auto *graph = qobject_cast<GraphControl *>(widget.data());
        if (!graph)
            continue;
        // A permanent part of the status line: load and save messages keep their place beside it.
        auto *readout = new QLabel(window->statusBar());
        readout->setObjectName(QStringLiteral("graphReadout"));
        readout->setAccessibleName(QStringLiteral("Sample under the cursor"));
        readout->setMinimumWidth(readout->fontMetrics().horizontalAdvance(QStringLiteral("sample 499: -1.79769e+308")));
        window->statusBar()->addPermanentWidget(readout);
        QObject::connect(graph, &GraphControl::readoutChanged, readout, &QLabel::setText);
    }
}

int PlotY(int panelHandle, int control, const void *array, int count, int dataType, int plotStyle,
          int pointStyle, int lineStyle, int pointFrequency, int colour)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    // Only what the program draws is supported: doubles as a thin solid line through every point.
    if (!array || count < 0 || dataType != DATA_DOUBLE || plotStyle != PLOT_THIN_LINE
        || lineStyle != LINE_SOLID || pointFrequency != 1)
        return RT_ERR_INVALID_ARGUMENT;
    (void)pointStyle; // a thin line draws no points
    return graph->addPlot(static_cast<const double *>(array), count, colour);
}

int DeleteGraphPlot(int panelHandle, int control, int plot, int redraw)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    if (!graph->removePlot(plot))
        return RT_ERR_INVALID_PLOT;
    if (redraw)
        graph->replot(QCustomPlot::rpQueuedReplot);
    return 0;
}
