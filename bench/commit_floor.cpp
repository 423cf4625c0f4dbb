// The hand-written commit: what a developer would write in plain Qt to redraw the sine on each
// commit of the period, with the axes drawn once and kept.
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

#include "commit_floor.h"

namespace {

// Builds a window whose spin box drives a plotted sine, and draws the axes behind it. A committed
// period goes through the valueChanged connection to setPeriod, which refills the sample values
// and their pixel points and asks for a repaint. The paint event then lays the polyline over a
// cached axes pixmap, which DrawFloorAxes renders on the first paint. Curve and ticks share one
// mapping from sample and value to pixels, so a change to it must be made in both.
constexpr int samples = 500;
constexpr double low = -1.1, high = 1.1; // the value axis, as the program's for an amplitude of 1

class SinePlot : public QWidget
{
public:
    explicit SinePlot(QSize size)
    {
        // Must come before setPeriod, which turns samples into pixels from the widget's size. The
        // points are not recomputed on a resize, so the size has to stay fixed.
        setFixedSize(size);
        // Qt skips erasing the background, which holds because the axes pixmap covers the whole
        // widget with an opaque white ground.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setPeriod(250);
    }

    void setPeriod(double period)
    {
        const QRectF area = plotArea();
        for (int i = 0; i < samples; i++) {
            const double value = std::sin(2 * M_PI * i / period);
            values[i] = value;
            // Sample 0 lands on the left edge and sample 499 on the right. A value of 0 gives 1.1
            // / 2.2, half the height; a value of 1 gives 2.1 / 2.2, just below the top.
            points[i] = QPointF(area.left() + area.width() * i / (samples - 1),
                                area.bottom() - area.height() * (value - low) / (high - low));
        }
        update();
    }

    double values[samples]; // the sine, as the last setPeriod computed it

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The null pixmap of the first paint fails this test, as does a changed device pixel
        // ratio; the pixmap's size is in device pixels, hence the factor.
        if (axes.size() != size() * devicePixelRatioF())
            drawAxes();
        QPainter painter(this);
        painter.drawPixmap(0, 0, axes);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(plotArea());
        painter.setPen(QPen(Qt::red, 1));
        painter.drawPolyline(points, samples);
    }

private:
    // Leaves 60 pixels on the left and 45 below for numbers and titles, 15 on the right and 10
    // above.
    QRectF plotArea() const { return QRectF(60, 10, width() - 75, height() - 55); }

    // The frame, the grid, the ticks with their numbers and the axes' titles, once.
    void drawAxes()
    {
        const QRectF area = plotArea();
        std::vector<FloorTick> across, up;
        for (int sample = 0; sample <= samples; sample += 50)
            across.push_back({area.left() + area.width() * sample / (samples - 1), QString::number(sample)});
        for (double value = -1; value <= 1.001; value += 0.5)
            up.push_back({area.bottom() - area.height() * (value - low) / (high - low), QString::number(value)});
        axes = DrawFloorAxes(size(), devicePixelRatioF(), area, across, up, QStringLiteral("Sample"),
                             QStringLiteral("Amplitude"));
    }

    QPixmap axes;
    QPointF points[samples];
};

} // namespace

CommitFloor MakeCommitFloor(QSize plotSize)
{
    auto *window = new QMainWindow;
    window->setWindowTitle(QStringLiteral("The hand-written commit"));
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *plot = new SinePlot(plotSize);
    layout->addWidget(plot);
    auto *controls = new QHBoxLayout;
    auto *period = new QDoubleSpinBox;
    // The minimum of 1 keeps setPeriod from dividing by zero. The range precedes setValue, since
    // the default maximum of 99.99 would clamp 250.
    period->setRange(1, 100000);
    period->setDecimals(2);
    period->setValue(250);
    // Typing emits valueChanged once, on Enter or loss of focus, not at each digit.
    period->setKeyboardTracking(false);
    auto *name = new QLabel(QStringLiteral("&Period (samples):"));
    name->setBuddy(period);
    controls->addWidget(name);
    controls->addWidget(period);
    controls->addStretch();
    layout->addLayout(controls);
    window->setCentralWidget(central);
    auto *status = new QLabel;
    window->statusBar()->addWidget(status, 1);
    QObject::connect(period, &QDoubleSpinBox::valueChanged, plot, [plot, status](double value) {
        plot->setPeriod(value);
        status->setText(QStringLiteral("Sine: period %1, amplitude 1, noise off").arg(value));
    });
    // The initial setValue ran before the connection existed, so the first text is set by hand and
    // must agree with the period in SinePlot's constructor.
    status->setText(QStringLiteral("Sine: period 250, amplitude 1, noise off"));
    // The sine pointer refers to the plot's own array: it follows each commit and dies with the
    // window, which owns the plot.
    return CommitFloor{window, plot, period, plot->values};
}

QPixmap DrawFloorAxes(QSize size, qreal ratio, const QRectF &area, const std::vector<FloorTick> &across,
                      const std::vector<FloorTick> &up, const QString &acrossTitle, const QString &upTitle)
{
    QPixmap axes(size * ratio);
    // Set before the painter opens, so drawing uses widget coordinates: at ratio 2, a 400 by 200
    // widget gets 800 by 400 device pixels.
    axes.setDevicePixelRatio(ratio);
    axes.fill(Qt::white);
    QPainter painter(&axes);
    const QFontMetrics metrics = painter.fontMetrics();
    for (const FloorTick &tick : across) {
        painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        painter.drawLine(QPointF(tick.at, area.top()), QPointF(tick.at, area.bottom()));
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(tick.at, area.bottom()), QPointF(tick.at, area.bottom() - 5));
        painter.drawText(QPointF(tick.at - metrics.horizontalAdvance(tick.number) / 2.0,
                                 area.bottom() + metrics.ascent() + 4),
                         tick.number);
    }
    for (const FloorTick &tick : up) {
        painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
        painter.drawLine(QPointF(area.left(), tick.at), QPointF(area.right(), tick.at));
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(area.left(), tick.at), QPointF(area.left() + 5, tick.at));
        // Text is placed by its baseline, so half the ascent centres the number on its tick.
        painter.drawText(QPointF(area.left() - metrics.horizontalAdvance(tick.number) - 4,
                                 tick.at + metrics.ascent() / 2.0),
                         tick.number);
    }
    painter.setPen(Qt::black);
    painter.drawRect(area);
    const int height = size.height();
    painter.drawText(QRectF(area.left(), height - metrics.height() - 2, area.width(), metrics.height()),
                     Qt::AlignCenter, acrossTitle);
    // After the turn, text runs upwards and the rectangle's negative y range falls on x from 0 to
    // the font height, along the left edge. The transform stays on the painter, so this title
    // comes last.
    painter.translate(metrics.height(), area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -metrics.height(), area.height(), metrics.height()), Qt::AlignCenter,
                     upTitle);
    return axes;
}
