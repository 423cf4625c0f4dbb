// A reference written by hand, as a developer would write it in plain Qt to keep it up with each commit
// of the period: a layer over the signal's plot that draws the reference and the rings, and a label that
// keeps its size for the summary.
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>

#include <cmath>

#include "reference_floor.h"

namespace {

constexpr int samples = 500;
constexpr double low = -1.1, high = 1.1;      // the commit floor's value axis
constexpr double atol = 1e-8, rtol = 1e-5;    // numpy.isclose's
constexpr double ringSize = 7, ringPen = 1.5; // the program's mark
const QColor teal(0x00, 0x88, 0xAA), amber(0xB0, 0x78, 0x00);

struct Summary {
    int beyond = 0, largestAbsoluteAt = -1;
    double largestAbsolute = 0, largestRelative = 0, rms = 0;
};

// Over the commit floor's plot, the same size: its paint follows the plot's in the same frame.
class ReferenceLayer : public QWidget
{
public:
    ReferenceLayer(QWidget *plot, const double *reference, const QString &name) : QWidget(plot)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(plot->rect());
        const QRectF area = plotArea();
        for (int i = 0; i < samples; i++) {
            values[i] = reference[i];
            points[i] = at(area, i, reference[i]);
        }
        makeLegend(name);
        reach = int(std::ceil((ringSize + ringPen) * devicePixelRatioF() / 2)) + 2;
    }

    // The comparison of the signal with the reference in one pass, and where its rings go.
    Summary compare(const double *signal)
    {
        const QRectF area = plotArea();
        Summary summary;
        double squares = 0;
        for (int i = 0; i < samples; i++) {
            const double a = signal[i], b = values[i], difference = std::fabs(a - b);
            squares += difference * difference;
            if (difference > atol + rtol * std::fabs(b))
                rings[summary.beyond++] = at(area, i, a);
            if (summary.largestAbsoluteAt < 0 || difference > summary.largestAbsolute) {
                summary.largestAbsolute = difference;
                summary.largestAbsoluteAt = i;
            }
            if (b != 0)
                summary.largestRelative = std::max(summary.largestRelative, difference / std::fabs(b));
        }
        summary.rms = std::sqrt(squares / samples);
        marked = summary.beyond;
        return summary;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(plotArea());
        painter.setPen(QPen(teal, 1, Qt::DashLine));
        painter.drawPolyline(points, samples);
        // Each ring is the picture drawn for its place within the pixel: drawn where it falls, an
        // antialiased ellipse's stroke costs some 45,000 instructions, some hundred times its blend.
        const double scale = devicePixelRatioF();
        for (int i = 0; i < marked; i++) {
            const QPointF centre = rings[i] * scale;
            const double x = std::floor(centre.x()), y = std::floor(centre.y());
            const QImage &ring = sprite(int((centre.x() - x) * phases), int((centre.y() - y) * phases), scale);
            painter.drawImage(QPointF(x - reach, y - reach) / scale, ring);
        }
        painter.setClipping(false);
        painter.drawPixmap(legendAt, legend);
    }

private:
    static constexpr int phases = 8; // a ring is at most a sixteenth of a pixel from where it falls
    int reach = 0;                   // from a ring's picture's top left to its centre, in device pixels

    // The ring centred at (reach + x / phases, reach + y / phases) of its picture, drawn at the first use.
    const QImage &sprite(int x, int y, double scale)
    {
        QImage &ring = sprites[y * phases + x];
        if (ring.isNull()) {
            ring = QImage(2 * reach + 1, 2 * reach + 1, QImage::Format_ARGB32_Premultiplied);
            ring.fill(Qt::transparent);
            QPainter painter(&ring);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(amber, ringPen * scale));
            painter.drawEllipse(QPointF(reach + double(x) / phases, reach + double(y) / phases), ringSize * scale / 2,
                                ringSize * scale / 2);
        }
        return ring;
    }

    QRectF plotArea() const { return QRectF(60, 10, width() - 75, height() - 55); }
    static QPointF at(const QRectF &area, int i, double value)
    {
        return QPointF(area.left() + area.width() * i / (samples - 1),
                       area.bottom() - area.height() * (value - low) / (high - low));
    }

    // The three entries in a box at the top right of the plot's area, once.
    void makeLegend(const QString &name)
    {
        const QString texts[3] = {QStringLiteral("Signal"), QStringLiteral("Reference: ") + name,
                                  QStringLiteral("Beyond tolerance")};
        const QFontMetrics metrics = fontMetrics();
        int wide = 0;
        for (const QString &text : texts)
            wide = std::max(wide, metrics.horizontalAdvance(text));
        const int line = metrics.height() + 2, key = 24;
        legend = QPixmap(QSize(wide + key + 14, 3 * line + 6) * devicePixelRatioF());
        legend.setDevicePixelRatio(devicePixelRatioF());
        legend.fill(Qt::white);
        QPainter painter(&legend);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(QRectF(0.5, 0.5, wide + key + 13, 3 * line + 5));
        for (int entry = 0; entry < 3; entry++) {
            const double y = 3 + line * entry + line / 2.0;
            if (entry == 0)
                painter.setPen(QPen(Qt::red, 1));
            else if (entry == 1)
                painter.setPen(QPen(teal, 1, Qt::DashLine));
            if (entry < 2) {
                painter.drawLine(QPointF(5, y), QPointF(5 + key - 4, y));
            } else {
                painter.setPen(QPen(amber, ringPen));
                painter.drawEllipse(QPointF(5 + (key - 4) / 2.0, y), ringSize / 2, ringSize / 2);
            }
            painter.setPen(Qt::black);
            painter.drawText(QPointF(5 + key, y + metrics.ascent() / 2.0 - 1), texts[entry]);
        }
        const QRectF area = plotArea();
        legendAt = QPointF(area.right() - legend.width() / devicePixelRatioF() - 5, area.top() + 5);
    }

    double values[samples];
    QPointF points[samples], rings[samples];
    int marked = 0;
    QPixmap legend;
    QPointF legendAt;
    QImage sprites[phases * phases];
};

} // namespace

ReferenceFloor MakeReferenceFloor(QSize plotSize, const QString &path)
{
    ReferenceFloor floor;
    static double reference[samples];
    QFile file(path);
    int read = 0;
    if (file.open(QIODevice::ReadOnly))
        for (; read < samples && !file.atEnd(); read++)
            reference[read] = file.readLine().trimmed().toDouble();
    if (read < samples) {
        floor.error = "the reference has fewer than 500 numbers";
        return floor;
    }
    floor.commit = MakeCommitFloor(plotSize);
    floor.commit.window->setWindowTitle(QStringLiteral("The hand-written commit with a reference"));
    auto *layer = new ReferenceLayer(floor.commit.plot, reference, QFileInfo(path).fileName());

    // The commit's own status line gives way to the summary's, as wide as the window and one line high,
    // so that a new summary lays nothing out.
    QStatusBar *bar = floor.commit.window->statusBar();
    for (QLabel *label : bar->findChildren<QLabel *>())
        label->hide();
    auto *status = new QLabel;
    status->setFixedSize(plotSize.width(), status->fontMetrics().height());
    bar->addWidget(status, 1);

    const double *sine = floor.commit.sine;
    const auto update = [sine, layer, status] {
        const Summary s = layer->compare(sine);
        const QLocale locale;
        status->setText(QStringLiteral("%1 samples compared: %2 beyond tolerance (%3%), largest absolute difference "
                                       "%4 at sample %5, largest relative difference %6, RMS %7")
                            .arg(locale.toString(samples), locale.toString(s.beyond),
                                 locale.toString(100.0 * s.beyond / samples, 'g', 4),
                                 locale.toString(s.largestAbsolute, 'g', 7), locale.toString(s.largestAbsoluteAt),
                                 locale.toString(s.largestRelative, 'g', 7), locale.toString(s.rms, 'g', 7)));
    };
    update();
    // After the commit window's own: the sine is computed anew by then, and its plot's update repaints
    // the layer over it.
    QObject::connect(static_cast<QDoubleSpinBox *>(floor.commit.period), &QDoubleSpinBox::valueChanged, layer, update);
    return floor;
}
