// How a graph control is drawn: its one opaque paint buffer, its colours from the palette, the ticks of
// a sample axis, the marker of the sample read out and the readout's text.
#pragma once

#include <QList>
#include <QLocale>
#include <QRect>
#include <QSharedPointer>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The raster frame a painter draws into, where premultiplied pixels may be blended into it directly as
// its own drawing would blend them (an opaque or premultiplied image, painted plainly over); null for a
// vector picture, a pixmap or any painter that composes otherwise.
QImage *BlendableFrame(QCPPainter *painter);

constexpr int premultipliedBlendStep = 4; // the pixels BlendPremultiplied blends at once

// Each channel of a premultiplied pixel times alpha / 255, two at a time, rounded as the raster
// engine rounds.
inline QRgb TimesAlpha(QRgb pixel, uint alpha)
{
    uint redBlue = (pixel & 0xff00ff) * alpha;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((pixel >> 8) & 0xff00ff) * alpha;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// `count` premultiplied pixels over others (opaque or premultiplied), as the raster engine blends
// them. With SSE2, premultipliedBlendStep at a time in the same arithmetic: each channel of the
// pixel under times 255 - alpha, rounded, plus the pixel over (a sum that never passes 255, so
// adding bytes is adding words).
inline void BlendPremultiplied(QRgb *to, const QRgb *from, int count)
{
    int at = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255), half = _mm_set1_epi16(0x80);
    const auto times = [half](__m128i channels, __m128i alphas) {
        const __m128i product = _mm_mullo_epi16(channels, alphas);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), half), 8);
    };
    for (; at + premultipliedBlendStep <= count; at += premultipliedBlendStep) {
        const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + at));
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i *>(to + at));
        __m128i rest = _mm_sub_epi32(opaque, _mm_srli_epi32(over, 24)); // 255 - alpha, a pixel's word
        rest = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
        const __m128i low = times(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi32(rest, rest));
        const __m128i high = times(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi32(rest, rest));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + at), _mm_add_epi8(over, _mm_packus_epi16(low, high)));
    }
#endif
    for (; at < count; at++)
        to[at] = from[at] + TimesAlpha(to[at], 255 - qAlpha(from[at]));
}

// A plot's line as QCPGraph draws it; a dashed one (a reference kept over many commits) into a
// raster frame is blended from a picture of its pixels, made again only when it would be drawn
// otherwise: in a full replot and a redraw of the plots alike, so that both show the same.
QCPGraph *MakePlotLine(QCPAxis *keys, QCPAxis *values);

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
