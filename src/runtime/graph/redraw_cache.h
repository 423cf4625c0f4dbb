// A replot for new plots over an unchanged view draws the plots alone: over a picture of the frame
// the last full replot drew, with the plotting area as the grid left it, and the axes' own pixels there
// put back on top (the axes are drawn over the plots). Anything else that changes the picture (a range,
// the size, the scale, the colours, a title) makes the next replot a full one.
#pragma once

#include <QImage>
#include <QRect>

#include <cmath>
#include <vector>

#include <qcustomplot.h>

namespace runtime {

class PlotsOnlyRedraw
{
public:
    // After a full replot into `frame`. The picture is kept only once a second full replot is asked for
    // the same view: a drag or a zoom, each step a new view, pays nothing for it.
    void fullReplotDone(QCustomPlot *graph, const QImage &frame, const QColor &background, quint64 look);
    // Draws the plots alone into `frame` if the picture kept is of what the graph would draw now.
    bool redrawPlots(QCustomPlot *graph, QImage &frame, quint64 look);
    void forget();

private:
    struct Key {
        QSize frameSize, viewport;
        double scale = 0, graphScale = 0;
        QRect plotArea;
        std::vector<double> ranges;
        QString legend; // what the legend shows: each item's name and pen, empty while it is hidden
        quint64 look = 0;
        bool operator==(const Key &other) const = default;
    };
    struct Span {
        qsizetype offset; // in pixels from the frame's start
        int length;
    };

    static Key keyOf(QCustomPlot *graph, const QImage &frame, quint64 look);
    static QRect plotAreaPixels(QCustomPlot *graph, const QImage &frame);
    bool keep(QCustomPlot *graph, const QImage &frame, const QColor &background);
    void noteWherePlotsAre(QCustomPlot *graph, const QImage &frame);

    Key lastFull;
    bool haveLastFull = false;
    Key kept;
    bool haveKept = false;
    QImage picture;               // the frame with the plotting area as the grid left it
    std::vector<Span> axesSpans;  // the axes' pixels inside the plotting area
    std::vector<QRgb> axesPixels; // their colours, span after span
    // Where the plots in the frame may have drawn, in the frame's pixels: per band of columns the rows,
    // in bands drawnFrom to drawnTo (none where it is empty), kept from one redraw to the next.
    static constexpr int bandWidth = 16;
    struct Rows {
        double top = HUGE_VAL, bottom = -HUGE_VAL; // none while top > bottom
    };
    std::vector<Rows> drawnRows;
    int drawnFrom = 0, drawnTo = -1;
};

} // namespace runtime
