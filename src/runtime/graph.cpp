// The graph control and its plots.
#include <cmath>

#include "runtime_qt.h"

namespace {

// Plot handles are unique across all graphs, so a stale handle never names another graph's plot.
int nextPlotHandle = 1;

GraphControl *findGraph(int panelHandle, int control, int *status)
{
    if (!FindPanel(panelHandle)) {
        *status = RT_ERR_INVALID_PANEL;
        return nullptr;
    }
    QWidget *widget = FindControl(panelHandle, control);
    if (!widget) {
        *status = RT_ERR_INVALID_CONTROL;
        return nullptr;
    }
    auto *graph = qobject_cast<GraphControl *>(widget);
    if (!graph)
        *status = RT_ERR_NOT_A_GRAPH;
    return graph;
}

} // namespace

GraphControl::GraphControl(QWidget *parent) : QCustomPlot(parent)
{
    xAxis->setRange(0, 1);
    yAxis->setRange(-1, 1);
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
    graph->setPen(QPen(QColor(QRgb(colour)), 1.5));
    graph->setLineStyle(QCPGraph::lsLine);
    const int handle = nextPlotHandle++;
    plots[handle] = graph;
    rescaleToData();
    replot(rpQueuedReplot);
    return handle;
}

bool GraphControl::removePlot(int plotHandle)
{
    auto found = plots.find(plotHandle);
    if (found == plots.end())
        return false;
    if (found->second)
        removeGraph(found->second.data());
    plots.erase(found);
    return true;
}

QCPGraph *GraphControl::plot(int plotHandle) const
{
    auto found = plots.find(plotHandle);
    return found == plots.end() ? nullptr : found->second.data();
}

void GraphControl::rescaleToData()
{
    double keyLow = 0, keyHigh = 0, low = 0, high = 0;
    bool anyKey = false, anyValue = false;
    for (const auto &[handle, graph] : plots) {
        if (!graph)
            continue;
        for (const QCPGraphData &point : *graph->data()) {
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
    if (!anyValue) {
        low = -1;
        high = 1;
    } else if (high == low) {
        // A flat line still gets a visible range around it.
        const double half = std::fabs(high) > 0 ? std::fabs(high) * 0.1 : 1.0;
        low -= half;
        high += half;
    } else {
        const double margin = (high - low) * 0.05;
        low -= margin;
        high += margin;
    }
    yAxis->setRange(low, high);
}

int PlotY(int panelHandle, int control, const void *array, int count, int dataType, int plotStyle,
          int pointStyle, int lineStyle, int pointFrequency, int colour)
{
    int status = 0;
    GraphControl *graph = findGraph(panelHandle, control, &status);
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
    GraphControl *graph = findGraph(panelHandle, control, &status);
    if (!graph)
        return status;
    if (!graph->removePlot(plot))
        return RT_ERR_INVALID_PLOT;
    if (redraw)
        graph->replot(QCustomPlot::rpQueuedReplot);
    return 0;
}
