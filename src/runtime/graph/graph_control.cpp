// The graph control: its plots, the view the user zooms and pans, and the readout under the cursor.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "graph/drawing.h"
#include "graph/graph_control.h"

namespace runtime {

namespace {

// Plot handles are unique across all graphs, so a stale handle never names another graph's plot.
int nextPlotHandle = 1;

// Each key press zooms by this factor, or pans by a tenth of the view; each notch of the wheel zooms in
// by the other.
constexpr double keyZoomFactor = 1.25;
constexpr double keyPanFraction = 0.1;
constexpr double wheelZoomFactor = 0.85;
// Samples that differ by less than this part of their magnitude (or of 1, for those near zero) differ
// only by the rounding of the arithmetic that made them: the line is flat.
constexpr double flatSpread = 1e-12;
// A rectangle narrower or lower than this is taken for a slip of the mouse, not a zoom.
constexpr int smallestZoomRectangle = 4;

// The graph as assistive tools read it: its description made first if a change has left it to be
// made.
class AccessibleGraph : public QAccessibleWidget
{
public:
    explicit AccessibleGraph(GraphControl *graph) : QAccessibleWidget(graph) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            static_cast<GraphControl *>(widget())->describeIfStale();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *accessibleGraph(const QString &, QObject *object)
{
    auto *graph = qobject_cast<GraphControl *>(object);
    return graph ? new AccessibleGraph(graph) : nullptr;
}

// Whether an assistive tool listens, as the platform says now or as it was last told. Asked first
// by the first graph made, before any tool asks for a graph's interface, which is then the graphs' own.
bool toolsListening()
{
    struct Listening : QAccessible::ActivationObserver {
        Listening() : active(QAccessible::isActive())
        {
            QAccessible::installFactory(accessibleGraph);
            QAccessible::installActivationObserver(this);
        }
        void accessibilityActiveChanged(bool now) override { active = now; }
        bool active;
    };
    static Listening *listening = new Listening; // told until the end, by Qt's list of observers
    return listening->active || QAccessible::isActive();
}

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
    toolsListening();
    xAxis->setTicker(MakeSampleTicker());
    clock.start();
    // A frame on all four sides, ticks but no numbers on the top and right.
    axisRect()->setupFullAxesBox(true);
    for (QCPAxis *axis : {xAxis, yAxis})
        axis->grid()->setSubGridVisible(false);
    xAxis->setRange(0, 1);
    yAxis->setRange(-1, 1);
    // Any change of range from now on that is not the graph's own is the user's choice of view.
    for (QCPAxis *axis : {xAxis, yAxis})
        connect(axis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, [this] {
            if (!settingView)
                userView = viewTouched = true;
        });

    // No fast-polyline hint: with it QCustomPlot draws a separate line per segment; without it each
    // plot is one polyline.
    // The wheel is the graph's own (wheelEvent): over an axis it zooms that axis alone.
    setInteractions(QCP::iRangeDrag);

    // Every layer, the zoom rectangle's overlay too, is drawn into the one opaque buffer; the marker
    // of the sample read out is painted over it, so moving the cursor replots nothing.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    // QCustomPlot makes buffers of its own only when it has too few for its layers.
    mPaintBuffers.clear();
    mPaintBuffers.append(MakeOpaquePaintBuffer(bufferDevicePixelRatio()));
    setAttribute(Qt::WA_OpaquePaintEvent);
    ApplyGraphPalette(this, mPaintBuffers);

    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Reached by Tab and by a click or a wheel turn, so that Home and the keys below work.
    setFocusPolicy(Qt::WheelFocus);
    describeForAssistiveTools();
    yAxis->setTicker(MakeValueTicker());
}

GraphControl::~GraphControl()
{
    dropSpare();
}

// What the graph holds changed. Described at once while a tool listens, so that it hears of the
// change; else only when one reads it (a commit with no one listening makes no description).
void GraphControl::describeForAssistiveTools()
{
    descriptionStale = true;
    if (toolsListening())
        describeIfStale();
}

// What the graph holds and how to move about it, for a screen reader to speak.
void GraphControl::describeIfStale()
{
    if (!descriptionStale)
        return;
    descriptionStale = false;
    QString holds = tr("No data.");
    if (const Plot *newest = newestPlot()) {
        double low = qInf(), high = -qInf();
        for (double v : newest->values)
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        QLocale numbers = locale();
        numbers.setNumberOptions(QLocale::OmitGroupSeparator);
        const auto write = [&numbers](double v) { return TypesetNumber(numbers.toString(v, 'g', 6), numbers); };
        holds = low <= high
                    ? tr("%1 samples, values from %2 to %3.").arg(newest->values.size()).arg(write(low), write(high))
                    : tr("%1 samples, none of them a number.").arg(newest->values.size());
    }
    setAccessibleDescription(holds + QLatin1Char(' ')
                             + tr("Shift+Left and Shift+Right: read the samples one by one (Shift+Home, Shift+End: the "
                                  "first and last shown). Wheel or + and -: zoom (the wheel over an axis: that axis "
                                  "alone). Drag or arrow keys: pan. Shift+drag or right-drag: zoom to a rectangle. "
                                  "Double-click or Home: all the data. Alt+Left and Alt+Right: the previous and next "
                                  "view."));
}

const GraphControl::Plot *GraphControl::newestPlot() const
{
    const Plot *newest = nullptr;
    for (const auto &[handle, plot] : plots)
        if (plot.graph && !plot.values.empty() && !plot.reference)
            newest = &plot;
    return newest;
}

const GraphControl::Plot *GraphControl::referencePlot() const
{
    for (const auto &[handle, plot] : plots)
        if (plot.graph && plot.reference)
            return &plot;
    return nullptr;
}

bool GraphControl::setPlotName(int plotHandle, const QString &name)
{
    QCPGraph *graph = plot(plotHandle);
    if (!graph)
        return false;
    graph->setName(name);
    showLegendIfNamed();
    replotFully(rpQueuedReplot);
    return true;
}

bool GraphControl::setReferencePlot(int plotHandle)
{
    auto found = plots.find(plotHandle);
    if (found == plots.end())
        return false;
    for (auto &[handle, plot] : plots)
        plot.reference = handle == plotHandle;
    updateDifference();
    if (hovering)
        updateReadout(hoverAt);
    else if (sampleCursor >= 0)
        readOut(sampleCursor, true);
    return true;
}

// Only the named plots in the legend, and the legend only when there is one.
void GraphControl::showLegendIfNamed()
{
    bool named = false;
    for (const auto &[handle, plot] : plots)
        if (plot.graph) {
            if (plot.graph->name().isEmpty())
                plot.graph->removeFromLegend();
            else {
                plot.graph->addToLegend();
                named = true;
            }
        }
    // The redraw of the plots alone sees the legend as it is drawn (PlotsOnlyRedraw's key): hidden
    // and shown again within one commit, it costs no full replot.
    if (legend->visible() != named)
        legend->setVisible(named);
}

// The spare plot's graph back in the graph, as addGraph would add a new one: the newest, on top of
// the others, in the legend if plots go there; null when there is none.
QCPGraph *GraphControl::takeSpareGraph()
{
    QCPGraph *graph = spare ? spare.mapped().graph.data() : nullptr;
    if (!graph)
        return nullptr;
    mPlottables.append(graph);
    mGraphs.append(graph);
    graph->setLayer(currentLayer());
    graph->setName(QString());
    if (mAutoAddPlottableToLegend)
        graph->addToLegend();
    return graph;
}

void GraphControl::dropSpare()
{
    if (spare)
        delete spare.mapped().graph.data(); // out of the graph's lists: only the spare holds it
    spare = {};
}

int GraphControl::addPlot(const double *values, int count, int colour, bool dashed)
{
    QCPGraph *graph = takeSpareGraph();
    // A non-finite sample is a gap in the line, never part of the scale.
    const auto sample = [values](int i) { return std::isfinite(values[i]) ? values[i] : qQNaN(); };
    if (graph && graph->data()->size() == count) {
        int i = 0; // the keys as before, so the data stays sorted
        for (QCPGraphData &point : *graph->data()) {
            point.key = i * xGain;
            point.value = sample(i);
            i++;
        }
    } else {
        QVector<double> keys(count);
        QVector<double> samples(count);
        for (int i = 0; i < count; i++) {
            keys[i] = i * xGain;
            samples[i] = sample(i);
        }
        if (!graph) { // as addGraph makes one
            graph = MakePlotLine(xAxis, yAxis);
            graph->setName(QLatin1String("Graph ") + QString::number(graphCount()));
        }
        graph->setData(keys, samples, true);
    }
    // A thin line is one pixel wide: the raster engine's fast path draws it in a fraction of the time
    // a wider line's outline takes to fill.
    const QPen pen(QColor(QRgb(colour)), 1, dashed ? Qt::DashLine : Qt::SolidLine);
    if (graph->pen() != pen)
        graph->setPen(pen);
    graph->setLineStyle(QCPGraph::lsLine);
    const int handle = nextPlotHandle++;
    if (spare) {
        spare.key() = handle;
        spare.mapped().values.assign(values, values + count);
        spare.mapped().reference = false;
        plots.insert(std::move(spare));
        spare = {};
    } else {
        plots[handle] = Plot{graph, std::vector<double>(values, values + count), false, {}};
    }
    // Told against what was told last, not against the plots just before: a new plot in place of
    // one of the same length (every commit) changes nothing, and is not written out to tell.
    size_t samples = 0;
    for (const auto &[plotHandle, plot] : plots)
        samples = std::max(samples, plot.values.size());
    if (samples != widestSamples || locale() != widestLocale) {
        widestSamples = samples;
        widestLocale = locale();
        if (QString widest = widestReadout(); widest != widestTold) {
            widestTold = widest;
            emit widestReadoutChanged(widestTold);
        }
    }
    if (!userView)
        rescaleToData();
    if (hovering)
        updateReadout(hoverAt);
    else if (sampleCursor >= 0)
        readOut(sampleCursor, true); // the sample the keys are on has a new value
    describeForAssistiveTools();
    updateDifference();
    replot(rpQueuedReplot);
    return handle;
}

bool GraphControl::removePlot(int plotHandle)
{
    auto found = plots.find(plotHandle);
    if (found == plots.end())
        return false;
    if (found->second.label) { // a labelled point, not a line to reuse
        if (found->second.graph)
            removeGraph(found->second.graph.data());
        removeItem(found->second.label.data());
        plots.erase(found);
    } else {
        // Out of the graph at once (its count, its legend, what is drawn), kept as the spare until the
        // next replot.
        dropSpare();
        spare = plots.extract(found);
        if (QCPGraph *graph = spare.mapped().graph.data()) {
            graph->removeFromLegend();
            graph->setLayer(static_cast<QCPLayer *>(nullptr));
            mGraphs.removeOne(graph);
            mPlottables.removeOne(graph);
        } else {
            spare = {};
        }
    }
    forgetMarks(plotHandle);
    showLegendIfNamed();
    updateDifference();
    if (hovering)
        updateReadout(hoverAt);
    else if (sampleCursor >= 0)
        readOut(sampleCursor, true); // the sample the keys are on has a new value
    describeForAssistiveTools();
    return true;
}

int GraphControl::addPointLabel(double x, double y, const QString &label, int colour)
{
    QCPGraph *graph = addGraph();
    graph->setData(QVector<double>{x}, QVector<double>{y}, true);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QColor(QRgb(colour)), 7));
    graph->removeFromLegend();
    auto *text = new QCPItemText(this);
    text->position->setCoords(x, y);
    // Beside the point, towards the middle of the view, so that it stays in the plotting area.
    const bool leftHalf = x < xAxis->range().center();
    text->setPositionAlignment((leftHalf ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom);
    text->setPadding(QMargins(6, 0, 6, 4));
    text->setText(label);
    text->setColor(palette().color(QPalette::Text));
    text->setClipToAxisRect(true);
    const int handle = nextPlotHandle++;
    plots[handle] = Plot{graph, {}, false, text};
    // On the plots' layer, redrawn with them: a label moved by a commit costs no full replot.
    replot(rpQueuedReplot);
    return handle;
}

void GraphControl::setXAxis(double gain, const QString &title, const QString &readout)
{
    // Asked again on every refresh: the same axis is no change of look, so only the plots are redrawn.
    if (gain == xGain && title == xAxisTitle() && readout == readoutFormat)
        return;
    if (gain != xGain)
        xAxis->setTicker(gain == 1 ? MakeSampleTicker() : MakeValueTicker());
    xGain = gain;
    readoutFormat = readout;
    setXAxisTitle(title);
    if (QString widest = widestReadout(); widest != widestTold) {
        widestTold = widest;
        emit widestReadoutChanged(widestTold);
    }
    widestSamples = size_t(-1); // told for the plots there now, which the next may outgrow
}

bool GraphControl::shownSamples(int *first, int *last) const
{
    const Plot *newest = newestPlot();
    if (!newest)
        return false;
    const int end = int(newest->values.size()) - 1;
    const double low = std::ceil(xAxis->range().lower / xGain), high = std::floor(xAxis->range().upper / xGain);
    if (high < 0 || low > end || low > high)
        return false;
    *first = int(std::max(low, 0.0));
    *last = int(std::min(high, double(end)));
    return true;
}

QCPGraph *GraphControl::plot(int plotHandle) const
{
    auto found = plots.find(plotHandle);
    return found == plots.end() ? nullptr : found->second.graph.data();
}

void GraphControl::showAllData()
{
    history.showAllData(userView);
    showHistoryView();
}

void GraphControl::goBack()
{
    if (!canGoBack())
        return;
    history.goBack();
    showHistoryView();
}

void GraphControl::goForward()
{
    if (!canGoForward())
        return;
    history.goForward();
    showHistoryView();
}

void GraphControl::showHistoryView()
{
    const GraphView &shown = history.current();
    if (shown.allData) {
        userView = false;
        rescaleToData();
    } else {
        const QScopedValueRollback<bool> own(settingView, true);
        xAxis->setRange(shown.x.lower, shown.x.upper);
        yAxis->setRange(shown.y.lower, shown.y.upper);
        userView = true;
    }
    viewTouched = false;
    viewChanged();
    emit navigationChanged();
    emit viewChosen();
}

// After each of the user's gestures: the view it left is a step in the history. A run of wheel
// notches or of one key's presses makes one step.
void GraphControl::recordView(int mergeKey)
{
    if (!viewTouched)
        return;
    viewTouched = false;
    const QCPRange x = xAxis->range(), y = yAxis->range();
    history.record(GraphView{false, {x.lower, x.upper}, {y.lower, y.upper}}, mergeKey, clock.elapsed());
    emit navigationChanged();
    emit viewChosen();
}

void GraphControl::viewChanged()
{
    if (hovering)
        updateReadout(hoverAt);
    replot(rpQueuedReplot);
}

void GraphControl::setDragMode(DragMode mode)
{
    if (mode == currentDragMode)
        return;
    if (selectionRect()->isActive())
        selectionRect()->cancel();
    currentDragMode = mode;
    setCursor(mode == DragMode::Pan ? Qt::OpenHandCursor : Qt::CrossCursor);
    emit navigationChanged();
}

void GraphControl::replot(QCustomPlot::RefreshPriority refreshPriority)
{
    if (refreshPriority != rpQueuedReplot)
        dropSpare();
    QImage *frame = mPaintBuffers.size() == 1 ? OpaquePaintBufferImage(mPaintBuffers.first()) : nullptr;
    if (refreshPriority == rpQueuedReplot || !frame || mReplotting || selectionRect()->isActive()
        || !plotsOnly.redrawPlots(this, *frame, look)) {
        replotFully(refreshPriority);
        return;
    }
    mReplotQueued = false;
    emit afterReplot();
    if (refreshPriority == rpImmediateRefresh
        || (refreshPriority == rpRefreshHint && mPlottingHints.testFlag(QCP::phImmediateRefresh)))
        repaint();
    else
        update();
}

void GraphControl::replotFully(QCustomPlot::RefreshPriority refreshPriority)
{
    if (refreshPriority != rpQueuedReplot)
        dropSpare();
    QCustomPlot::replot(refreshPriority);
    if (refreshPriority == rpQueuedReplot)
        return;
    QImage *frame = mPaintBuffers.size() == 1 ? OpaquePaintBufferImage(mPaintBuffers.first()) : nullptr;
    if (frame)
        plotsOnly.fullReplotDone(this, *frame, mBackgroundBrush.color(), look);
    else
        plotsOnly.forget();
}

void GraphControl::changeEvent(QEvent *event)
{
    // A new palette, font, locale or style: the axes may look different. The window's activation
    // changes nothing drawn (the graph takes its colours at a palette change).
    if (event->type() != QEvent::ActivationChange)
        look++;
    QCustomPlot::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        ApplyGraphPalette(this, mPaintBuffers);
        replot(rpQueuedReplot);
    }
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
    const double magnitude = std::max(std::fabs(low), std::fabs(high));
    if (!anyValue) {
        low = -1;
        high = 1;
    } else if (high - low <= flatSpread * std::max(magnitude, 1.0)) {
        // A flat line still gets a visible range around it: a tenth of its value, or 1 about zero
        // (values as close to zero as rounding leaves a sine's zeros are zero here).
        const double middle = low + (high - low) / 2;
        const double half = magnitude > flatSpread ? std::fabs(middle) * 0.1 : 1.0;
        low = (magnitude > flatSpread ? middle : 0.0) - half;
        high = (magnitude > flatSpread ? middle : 0.0) + half;
    } else {
        // Rounded outward to the margin's first decimal place (±1.1, not ±1.09991): a new sine of the
        // same amplitude keeps the axes as they were, so only its line is drawn again.
        const double margin = (high - low) * 0.05;
        // Whole tenths as whole numbers over a power of ten: 110 / 100 is the double nearest 1.1.
        const double place = std::floor(std::log10(margin));
        const double scale = std::pow(10.0, std::fabs(place));
        const auto outward = [&](double value, double (*round)(double)) {
            return place < 0 ? round(value * scale) / scale : round(value / scale) * scale;
        };
        low = std::min(outward(low - margin, std::floor), low - margin);
        high = std::max(outward(high + margin, std::ceil), high + margin);
        // Ends on whole steps where the panel file asks for them: a spectrum's floor of rounding noise
        // moves by a few dB with each signal, its axis then not at all.
        if (valueStep > 0 && std::isfinite(valueStep)) {
            low = std::min(std::floor(low / valueStep) * valueStep, low);
            high = std::max(std::ceil(high / valueStep) * valueStep, high);
        }
    }
    yAxis->setRange(low, high);
}

QString GraphControl::widestReadout() const
{
    size_t samples = 0;
    for (const auto &[handle, plot] : plots)
        samples = std::max(samples, plot.values.size());
    return WidestReadout(int(samples), locale(), readoutFormat, xGain);
}

void GraphControl::updateReadout(QPoint at)
{
    hovering = true;
    hoverAt = at;
    const Plot *newest = newestPlot();
    // The first and last sample lie on the edges of the plotting area: a little room around it.
    if (!newest || !axisRect()->rect().adjusted(-2, -2, 2, 2).contains(at)) {
        clearReadout();
        return;
    }
    const double last = double(newest->values.size() - 1);
    readOut(int(std::lround(std::clamp(xAxis->pixelToCoord(at.x()) / xGain, 0.0, last))), false);
}

// The newest plot's sample at index, marked and read out; `spoken` also puts it in the graph's
// accessible name, which a screen reader speaks as it changes while the graph has the focus.
void GraphControl::readOut(int index, bool spoken)
{
    const Plot *newest = newestPlot();
    if (!newest) {
        clearReadout();
        return;
    }
    index = std::clamp(index, 0, int(newest->values.size()) - 1);
    const double value = newest->values[size_t(index)];
    setMarker(std::isfinite(value), index * xGain, value);
    // Written as the axes write numbers, in the user's locale: "0.999921" or "0,999921".
    QString text = ReadoutText(index, value, locale(), readoutFormat, xGain);
    const Plot *reference = referencePlot();
    if (reference && size_t(index) < reference->values.size()) {
        QLocale numbers = locale();
        numbers.setNumberOptions(QLocale::OmitGroupSeparator);
        const auto write = [&numbers](double v) { return TypesetNumber(numbers.toString(v, 'g', 6), numbers); };
        const double against = reference->values[size_t(index)];
        text += tr(", reference %1, difference %2").arg(write(against), write(value - against));
    }
    if (spoken) {
        if (givenName.isNull())
            givenName = accessibleName();
        setAccessibleName(givenName.isEmpty() ? text : givenName + QStringLiteral(": ") + text);
    }
    emit readoutChanged(text);
}

// Shift+Left and Shift+Right: the next sample shown; Shift+Home and Shift+End: the first and last.
void GraphControl::moveSampleCursor(int key)
{
    const Plot *newest = newestPlot();
    if (!newest)
        return;
    const int last = int(newest->values.size()) - 1;
    const int first = std::clamp(int(std::ceil(xAxis->range().lower / xGain)), 0, last);
    const int end = std::clamp(int(std::floor(xAxis->range().upper / xGain)), first, last);
    int at = sampleCursor < 0 ? (first + end) / 2 : std::clamp(sampleCursor, first, end);
    if (key == Qt::Key_Left && sampleCursor >= 0)
        at = std::max(first, at - 1);
    else if (key == Qt::Key_Right && sampleCursor >= 0)
        at = std::min(end, at + 1);
    else if (key == Qt::Key_Home)
        at = first;
    else if (key == Qt::Key_End)
        at = end;
    hovering = false;
    sampleCursor = at;
    readOut(at, true);
}

void GraphControl::hideReadout()
{
    hovering = false;
    if (sampleCursor >= 0 && hasFocus())
        readOut(sampleCursor, false); // the keys' sample again, once the pointer has gone
    else
        clearReadout();
}

void GraphControl::clearReadout()
{
    setMarker(false);
    if (!givenName.isNull())
        setAccessibleName(givenName);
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
    return MarkerRect(centre);
}

void GraphControl::mousePressEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton, right = event->button() == Qt::RightButton;
    bool rectangle = false;
    switch (currentDragMode) {
    case DragMode::Default:
        rectangle = right || (left && (event->modifiers() & Qt::ShiftModifier));
        break;
    case DragMode::Pan:
        if (left)
            setCursor(Qt::ClosedHandCursor);
        break;
    case DragMode::ZoomToRectangle:
        rectangle = left || right;
        break;
    }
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
    if (currentDragMode == DragMode::Pan)
        setCursor(Qt::OpenHandCursor);
    recordView(0);
}

void GraphControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QCustomPlot::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        showAllData();
}

void GraphControl::keyPressEvent(QKeyEvent *event)
{
    // Alt+Left and the like belong to the window's shortcuts, even when they have nothing to do.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) {
        QCustomPlot::keyPressEvent(event);
        return;
    }
    const double panX = xAxis->range().size() * keyPanFraction;
    const double panY = yAxis->range().size() * keyPanFraction;
    if (event->modifiers() & Qt::ShiftModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            moveSampleCursor(event->key());
            return;
        default:
            break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Home:
        showAllData();
        return;
    case Qt::Key_Escape:
        if (currentDragMode == DragMode::Default)
            QCustomPlot::keyPressEvent(event);
        setDragMode(DragMode::Default);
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
    viewChanged();
    recordView(event->key());
}

// About the cursor: over the plotting area both axes, over (or beside) an axis that axis alone.
void GraphControl::wheelEvent(QWheelEvent *event)
{
    const QRect area = axisRect()->rect();
    const QPoint at = event->position().toPoint();
    const bool alongX = at.x() >= area.left() && at.x() <= area.right();
    const bool alongY = at.y() >= area.top() && at.y() <= area.bottom();
    const double notches = event->angleDelta().y() / 120.0;
    if ((!alongX && !alongY) || notches == 0) {
        event->ignore();
        return;
    }
    const double factor = std::pow(wheelZoomFactor, notches);
    if (alongX)
        xAxis->scaleRange(factor, xAxis->pixelToCoord(at.x()));
    if (alongY)
        yAxis->scaleRange(factor, yAxis->pixelToCoord(at.y()));
    event->accept();
    viewChanged();
    // Keys are positive: the wheel's steps merge by the axes they zoom.
    recordView(-(alongX + 2 * alongY));
}

void GraphControl::focusInEvent(QFocusEvent *event)
{
    QCustomPlot::focusInEvent(event);
    update();
}

void GraphControl::focusOutEvent(QFocusEvent *event)
{
    QCustomPlot::focusOutEvent(event);
    // The keys' sample is read out only while they can move it.
    if (sampleCursor >= 0 && !hovering && event->reason() != Qt::PopupFocusReason
        && event->reason() != Qt::ActiveWindowFocusReason) {
        sampleCursor = -1;
        clearReadout();
    }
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
    if (!marker.isEmpty())
        PaintMarker(painter, markerCentre(), palette());
    if (hasFocus())
        PaintFocusFrame(painter, rect(), palette().color(QPalette::Highlight));
    // Moved to a screen of another scale: the buffer is made again at its resolution.
    if (!qFuzzyCompare(devicePixelRatioF(), bufferDevicePixelRatio())) {
        setBufferDevicePixelRatio(devicePixelRatioF());
        replot(rpQueuedReplot);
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
        // Its name is what it shows, so that assistive tools read the sample, not a label.
        const QString idle = GraphControl::tr("No sample read out");
        readout->setAccessibleName(idle);
        const auto fitWidest = [readout](const QString &widest) {
            readout->setMinimumWidth(readout->fontMetrics().horizontalAdvance(widest));
        };
        fitWidest(graph->widestReadout());
        window->statusBar()->addPermanentWidget(readout);
        QObject::connect(graph, &GraphControl::readoutChanged, readout, [readout, idle](const QString &text) {
            readout->setText(text);
            readout->setAccessibleName(text.isEmpty() ? idle : text);
        });
        QObject::connect(graph, &GraphControl::widestReadoutChanged, readout, fitWidest);
    }
}

void ConnectGraphEvents(Panel &panel, int control, GraphControl *graph, CtrlCallbackPtr callback)
{
    const int panelHandle = panel.handle;
    QObject::connect(graph, &GraphControl::viewChosen, graph, [panelHandle, control, callback] {
        const CallbackRunning running;
        callback(panelHandle, control, EVENT_VIEW_CHANGED, nullptr, 0, 0);
    });
}

} // namespace runtime

using namespace runtime;

int PlotY(int panelHandle, int control, const void *array, int count, int dataType, int plotStyle, int pointStyle,
          int lineStyle, int pointFrequency, int colour)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    // Only what the program draws is supported: doubles as a thin solid line through every point.
    if (!array || count < 0 || dataType != DATA_DOUBLE || plotStyle != PLOT_THIN_LINE
        || (lineStyle != LINE_SOLID && lineStyle != LINE_DASH) || pointFrequency != 1)
        return RT_ERR_INVALID_ARGUMENT;
    (void)pointStyle; // a thin line draws no points
    return graph->addPlot(static_cast<const double *>(array), count, colour, lineStyle == LINE_DASH);
}

int SetPlotName(int panelHandle, int control, int plot, const char *name)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    return graph->setPlotName(plot, QString::fromUtf8(name ? name : "")) ? 0 : RT_ERR_INVALID_PLOT;
}

int SetReferencePlot(int panelHandle, int control, int plot)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    return graph->setReferencePlot(plot) ? 0 : RT_ERR_INVALID_PLOT;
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

int SetGraphXAxis(int panelHandle, int control, double gain, const char *title, const char *readout)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    if (!(gain > 0) || !std::isfinite(gain))
        return RT_ERR_INVALID_ARGUMENT;
    graph->setXAxis(gain, QString::fromUtf8(title ? title : ""), QString::fromUtf8(readout ? readout : ""));
    return 0;
}

int PlotPointLabel(int panelHandle, int control, double x, double y, const char *label, int colour)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    if (!std::isfinite(x) || !std::isfinite(y))
        return RT_ERR_INVALID_ARGUMENT;
    return graph->addPointLabel(x, y, QString::fromUtf8(label ? label : ""), colour);
}

int GetGraphViewSamples(int panelHandle, int control, int *first, int *last, int *zoomed)
{
    int status = 0;
    GraphControl *graph = FindGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    if (!first || !last || !zoomed)
        return RT_ERR_INVALID_ARGUMENT;
    if (!graph->shownSamples(first, last))
        *first = *last = -1;
    *zoomed = graph->userChoseView() ? 1 : 0;
    return 0;
}
