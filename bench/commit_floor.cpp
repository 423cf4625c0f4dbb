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

constexpr int samples = 500;
constexpr double low = -1.1, high = 1.1; // the value axis, as the program's for an amplitude of 1

class SinePlot : public QWidget
{
public:
    explicit SinePlot(QSize size)
    {
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setPeriod(250);
    }

    void setPeriod(double period)
    {
        const QRectF area = plotArea();
        for (int i = 0; i < samples; i++) {
            const double value = std::sin(2 * M_PI * i / period);
            values[i] = value;
            points[i] = QPointF(area.left() + area.width() * i / (samples - 1),
                                area.bottom() - area.height() * (value - low) / (high - low));
        }
        update();
    }

    double values[samples]; // the sine, as the last setPeriod computed it

protected:
    void paintEvent(QPaintEvent *) override
    {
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
    QRectF plotArea() const { return QRectF(60, 10, width() - 75, height() - 55); }

    // The frame, the grid, the ticks with their numbers and the axes' titles, once.
    void drawAxes()
    {
        axes = QPixmap(size() * devicePixelRatioF());
        axes.setDevicePixelRatio(devicePixelRatioF());
        axes.fill(Qt::white);
        QPainter painter(&axes);
        const QRectF area = plotArea();
        const QFontMetrics metrics = painter.fontMetrics();
        for (int sample = 0; sample <= samples; sample += 50) {
            const double x = area.left() + area.width() * sample / (samples - 1);
            painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            painter.setPen(Qt::black);
            painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() - 5));
            const QString number = QString::number(sample);
            painter.drawText(QPointF(x - metrics.horizontalAdvance(number) / 2.0, area.bottom() + metrics.ascent() + 4),
                             number);
        }
        for (double value = -1; value <= 1.001; value += 0.5) {
            const double y = area.bottom() - area.height() * (value - low) / (high - low);
            painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            painter.setPen(Qt::black);
            painter.drawLine(QPointF(area.left(), y), QPointF(area.left() + 5, y));
            const QString number = QString::number(value);
            painter.drawText(QPointF(area.left() - metrics.horizontalAdvance(number) - 4, y + metrics.ascent() / 2.0),
                             number);
        }
        painter.setPen(Qt::black);
        painter.drawRect(area);
        painter.drawText(QRectF(area.left(), height() - metrics.height() - 2, area.width(), metrics.height()),
                         Qt::AlignCenter, QStringLiteral("Sample"));
        painter.save();
        painter.translate(metrics.height(), area.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-area.height() / 2, -metrics.height(), area.height(), metrics.height()),
                         Qt::AlignCenter, QStringLiteral("Amplitude"));
        painter.restore();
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
    period->setRange(1, 100000);
    period->setDecimals(2);
    period->setValue(250);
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
    status->setText(QStringLiteral("Sine: period 250, amplitude 1, noise off"));
    return CommitFloor{window, plot, period, plot->values};
}
