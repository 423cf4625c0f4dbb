// What the plotting-window tests share: the graph as the user sees it and works it.
#include "plot_window_support.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <algorithm>

#include "waveform.h"

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of QString,
// the global one.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

runtime::GraphControl *graph()
{
    return panelGraph(panelHandle);
}

// Draws what is pending, so that the axes' pixels are where the screen shows them.
void settle()
{
    // Events come first, so that changes still queued reach the graph before it is drawn.
    QCoreApplication::processEvents();
    graph()->replot(QCustomPlot::rpImmediateRefresh);
}

// The position is in the graph widget's own pixels and holds for the axes' present ranges and
// layout; after a change, call settle first.
QPoint pixelOf(double sample, double value)
{
    return QPoint(qRound(graph()->xAxis->coordToPixel(sample)), qRound(graph()->yAxis->coordToPixel(value)));
}

QString readout()
{
    auto *label = panelWindow(panelHandle)->findChild<QLabel *>(QStringLiteral("graphReadout"));
    // A missing label gives a text that no expected readout matches, so the comparison fails with
    // a clear message instead of a null pointer being followed.
    return label ? label->text() : QStringLiteral("<no readout>");
}

// The graph as the window shows it: its pixels in what the window last put on the screen.
QImage shownGraph()
{
    QCoreApplication::processEvents(); // the pending repaint
    QWidget *window = graph()->window();
    // The grab below takes the window's id, so the graph's corner has to be given in the window's
    // coordinates.
    const QPoint at = graph()->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), graph()->width(), graph()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool dark(QRgb pixel)
{
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

View view()
{
    return {graph()->xAxis->range(), graph()->yAxis->range()};
}

// EXPECT_DOUBLE_EQ allows four units in the last place, which leaves room for rounding when a view
// is reached by another way.
void expectSameView(const View &actual, const View &expected, const char *what)
{
    EXPECT_DOUBLE_EQ(actual.x.lower, expected.x.lower) << what;
    EXPECT_DOUBLE_EQ(actual.x.upper, expected.x.upper) << what;
    EXPECT_DOUBLE_EQ(actual.y.lower, expected.y.lower) << what;
    EXPECT_DOUBLE_EQ(actual.y.upper, expected.y.upper) << what;
}

// All 500 samples in view: x exactly 0..499, y the data with a little room and no more.
void expectAllDataInView(const char *what)
{
    double low = data[0], high = data[0];
    for (double sample : buffer()) {
        low = std::min(low, sample);
        high = std::max(high, sample);
    }
    const View shown = view();
    EXPECT_EQ(shown.x.lower, 0.0) << what;
    EXPECT_EQ(shown.x.upper, 499.0) << what;
    EXPECT_LT(shown.y.lower, low) << what;
    EXPECT_GT(shown.y.upper, high) << what;
    // Data from -1 to 1 must be shown in less than 2.4. Samples that are all equal cannot pass, as
    // the bound is then 0.
    EXPECT_LT(shown.y.size(), (high - low) * 1.2) << what;
}

void wheel(QPoint at, int notches)
{
    ::wheel(graph(), notches, at);
}

void drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to)
{
    QTest::mousePress(graph(), button, modifiers, from);
    // The stop halfway gives the graph more than one move to follow. The modifiers go with press
    // and release only, since QTest::mouseMove takes none.
    QTest::mouseMove(graph(), (from + to) / 2);
    QTest::mouseMove(graph(), to);
    QTest::mouseRelease(graph(), button, modifiers, to);
}

// As a user double-clicks: press and release, then the second press (the double click) and release.
void doubleClick(QPoint at)
{
    QTest::mouseClick(graph(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(graph(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(graph(), Qt::LeftButton, {}, at);
}

// The columns of `image` in which some pixel is red.
int columnsWithRed(const QImage &image)
{
    int columns = 0;
    for (int x = 0; x < image.width(); x++)
        for (int y = 0; y < image.height(); y++)
            if (partOfRedLine(image.pixel(x, y))) {
                // One red pixel settles the column; without the break a steep line would count
                // once for each row it covers.
                columns++;
                break;
            }
    return columns;
}

// The channels are compared with each other, not with fixed levels, so that a blended edge still
// passes: (0, 128, 128) mixed half with white is (128, 192, 192), and 192 exceeds both 168 and
// 148. Greys fail, their channels being equal.
bool teal(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 40 && qGreen(pixel) > qRed(pixel) + 20;
}

bool violet(QRgb pixel)
{
    return qBlue(pixel) > qGreen(pixel) + 60 && qRed(pixel) > qGreen(pixel) + 30;
}

// Red (255, 0, 0) fails here, because its green does not exceed its blue by 40. No pixel passes
// two of teal, violet and amber, as their orders of the channels exclude each other.
bool amber(QRgb pixel)
{
    return qRed(pixel) > qGreen(pixel) + 20 && qGreen(pixel) > qBlue(pixel) + 40;
}

bool seenNear(const QImage &image, double fromSample, double toSample, double value, bool (*is)(QRgb),
              QCPAxis *valueAxis)
{
    QCPAxis *values = valueAxis ? valueAxis : graph()->yAxis;
    // A value at row 100 is looked for in rows 98 to 102, which allows for line width and
    // rounding. The image needs one pixel for each of the graph's, so a picture exported at
    // another scale has to be resized first.
    const int row = qRound(values->coordToPixel(value));
    for (int x = pixelOf(fromSample, 0).x(); x <= pixelOf(toSample, 0).x(); x++)
        for (int y = row - 2; y <= row + 2; y++)
            if (image.valid(x, y) && is(image.pixel(x, y)))
                return true;
    return false;
}

QImage renderPdf(const QString &file)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        ADD_FAILURE() << "pdftoppm is missing (Debian: poppler-utils; scripts/test installs it)";
        return QImage();
    }
    const QString base = file + QStringLiteral(".page");
    QProcess process;
    // With -singlefile the page is written to base plus ".png", without a page number, which is
    // the name loaded below.
    process.start(pdftoppm, {"-r", "96", "-singlefile", "-png", file, base});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed: " << process.readAllStandardError().toStdString();
        return QImage();
    }
    return QImage(base + QStringLiteral(".png"));
}

QImage renderSvg(const QString &file)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return QImage();
    QImage image(renderer.viewBox().size(), QImage::Format_ARGB32); // the picture's own pixels
    // A new QImage holds undefined pixels, and what the picture leaves transparent should show as
    // white.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

const std::vector<PictureFormat> &pictureFormats()
{
    static const std::vector<PictureFormat> formats = {
        {"picture.png", [](const QString &file) { return QImage(file); }, 2},
        {"document.pdf", renderPdf, 1},
        {"vector.svg", renderSvg, 1},
    };
    return formats;
}

void PlotWindow::run(const std::function<void()> &act, const std::vector<std::string> &arguments)
{
    const int result = runProgram(
        [&] {
            ASSERT_TRUE(refocusPanel());
            settle();
            act();
            // act may have left another window active, and Ctrl+Q has to reach the panel for the
            // program to end. An ASSERT that fails inside act returns from act alone, so this
            // still runs.
            ASSERT_TRUE(refocusPanel());
            QTest::keyClick(panelWindow(panelHandle), Qt::Key_Q, Qt::ControlModifier);
        },
        arguments);
    EXPECT_EQ(result, 0);
}
