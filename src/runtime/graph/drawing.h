// How a graph control is drawn: its one opaque paint buffer, its colours from the palette, the ticks of
// a sample axis, the marker of the sample read out and the readout's text.
#pragma once

#include <QList>
#include <QLocale>
#include <QRect>
#include <QSharedPointer>

#include <qcustomplot.h>

#include "core/translation.h"

namespace runtime {

// The graph's one paint buffer, opaque, empty until the first replot gives it the graph's size.
QSharedPointer<QCPAbstractPaintBuffer> MakeOpaquePaintBuffer(double devicePixelRatio);
// The picture in that buffer if it is one of those, else null.
QImage *OpaquePaintBufferImage(const QSharedPointer<QCPAbstractPaintBuffer> &buffer);
// A painter on the graph's picture at that scale, set up as each layer of a replot gets it.
void PreparePaintBufferPainter(QCPPainter *painter, double devicePixelRatio);
// The x axis of a graph that counts samples: ticks and sub-ticks never fall between two of them.
QSharedPointer<QCPAxisTicker> MakeSampleTicker();
// The value axis's ticks, negative ones with the minus sign.
QSharedPointer<QCPAxisTicker> MakeValueTicker();
// The same on a logarithmic axis: a tick at each power of ten, or of a power of ten for a wide range.
QSharedPointer<QCPAxisTicker> MakeLogValueTicker();

// The colour of a difference trace: apart from the red signal and the teal reference, on light and
// dark grounds alike.
constexpr QRgb differenceColour = 0x9A4DFF;

// The background, the frame, the grid, the text and the zoom rectangle in the palette's colours (a
// dark palette gives a dark graph), the opaque buffers among `buffers` included. Plots keep their own.
void ApplyGraphPalette(QCustomPlot *graph, const QList<QSharedPointer<QCPAbstractPaintBuffer>> &buffers);
// The same in `colours`, the frame and the grid drawn lineWidth logical pixels wide (0: one device
// pixel, as on the screen; a picture to print wants a real width).
void ApplyGraphPalette(QCustomPlot *graph, const QList<QSharedPointer<QCPAbstractPaintBuffer>> &buffers,
                       const QPalette &colours, double lineWidth);

// The marker of the sample read out, centred there: where it is drawn, and drawing it.
QRect MarkerRect(QPointF centre);
void PaintMarker(QPainter &painter, QPointF centre, const QPalette &colours);
// The keyboard's focus as a frame in the highlight colour, as an edit field shows it.
void PaintFocusFrame(QPainter &painter, QRect all, const QColor &highlight);

// "sample 62: 0.999921", the number as the axes write it in that locale; with a format ("%1 Hz: %2
// dB"), that format with the sample's x (sample * gain) and the value.
QString ReadoutText(int sample, double value, QLocale locale, const QString &format = QString(), double gain = 1);
// The widest readout of a plot of that many samples.
QString WidestReadout(int samples, QLocale locale, const QString &format = QString(), double gain = 1);

} // namespace runtime
