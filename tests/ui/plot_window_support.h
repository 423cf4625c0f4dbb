// What the plotting-window tests share: the graph as the user sees it and works it.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <ostream>
#include <vector>

#include "gui_test_support.h"

// Texts in failures as text.
void PrintTo(const QString &text, std::ostream *out);

runtime::GraphControl *graph(); // the program's graph
// Draws what is pending, so that the axes' pixels are where the screen shows them.
void settle();
QPoint pixelOf(double sample, double value);
QString readout(); // the status line's readout
// The graph as the window shows it: its pixels in what the window last put on the screen.
QImage shownGraph();
bool dark(QRgb pixel);

struct View {
    QCPRange x, y;
};
View view();
void expectSameView(const View &actual, const View &expected, const char *what);
// A case of a table of what the user does to the view and what the view is then.
struct ViewChange {
    const char *name;
    std::function<void()> act;
    std::function<void(const View &before, const View &after)> check;
};
// All 500 samples in view: x exactly 0..499, y the data with a little room and no more.
void expectAllDataInView(const char *what);

void wheel(QPoint at, int notches);
void drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to);
// As a user double-clicks: press and release, then the second press (the double click) and release.
void doubleClick(QPoint at);

// The columns of `image` in which some pixel is red.
int columnsWithRed(const QImage &image);
// The colours of the traces beside the red one, antialiased over a light or a dark ground: the
// reference's teal, a difference's violet, the amber of the marks.
bool teal(QRgb pixel);
bool violet(QRgb pixel);
bool amber(QRgb pixel);
// Whether some pixel of `image` in the columns of the samples from..to, around the row of the value
// on that value axis (the left one unless told), passes `is`.
bool seenNear(const QImage &image, double fromSample, double toSample, double value, bool (*is)(QRgb),
              QCPAxis *valueAxis = nullptr);
// Exported pictures as a viewer shows them: a PDF through pdftoppm, an SVG through Qt's renderer.
QImage renderPdf(const QString &file);
QImage renderSvg(const QString &file);
// The formats an export writes: a name for the file (names that share no start, or the dialog's
// completer would offer the earlier one), how a viewer shows it, and its scale to the graph on the screen.
struct PictureFormat {
    const char *name;
    std::function<QImage(const QString &)> render;
    int scale;
};
const std::vector<PictureFormat> &pictureFormats();

class PlotWindow : public ProgramInDirectoryTest
{
protected:
    // Runs the program with `act` on its shown, active and settled panel; main must end with 0.
    void run(const std::function<void()> &act, const std::vector<std::string> &arguments = {});
};
