// The two views written by hand, as a developer would write them in plain Qt to keep them up with each
// commit of the period: the numbers set on labels that keep their size, the spectrum's line redrawn over
// a kept picture of its axes.
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>

#include <dlfcn.h>

#include <cmath>

#include "views_floor.h"

namespace {

constexpr int samples = 500, bins = samples / 2 + 1;
constexpr double rate = 48000; // the program's sample rate for its frequency in Hz

// FFTW, opened at run time as the program opens it: a build needs no header of it.
typedef double Complex[2];
constexpr unsigned estimate = 1U << 6; // FFTW_ESTIMATE: the program's planning
struct Fftw {
    void *(*plan)(int, double *, Complex *, unsigned) = nullptr;
    void (*execute)(void *) = nullptr;
    void *(*allocate)(size_t) = nullptr;
};

bool OpenFftw(Fftw &fftw)
{
    void *library = dlopen("libfftw3.so.3", RTLD_NOW);
    if (!library)
        return false;
    fftw.plan = reinterpret_cast<decltype(fftw.plan)>(dlsym(library, "fftw_plan_dft_r2c_1d"));
    fftw.execute = reinterpret_cast<decltype(fftw.execute)>(dlsym(library, "fftw_execute"));
    fftw.allocate = reinterpret_cast<decltype(fftw.allocate)>(dlsym(library, "fftw_malloc"));
    return fftw.plan && fftw.execute && fftw.allocate;
}

// The magnitude in dB of the Hann-windowed samples, bin k at k / 500 cycles per sample, with one plan
// made at the start.
class Spectrum
{
public:
    bool make()
    {
        if (!OpenFftw(fftw))
            return false;
        in = static_cast<double *>(fftw.allocate(sizeof(double) * samples));
        out = static_cast<Complex *>(fftw.allocate(sizeof(Complex) * bins));
        plan = in && out ? fftw.plan(samples, in, out, estimate) : nullptr;
        double sum = 0;
        for (int k = 0; k < samples; k++) {
            hann[k] = 0.5 - 0.5 * std::cos(2 * M_PI * k / (samples - 1));
            sum += hann[k];
        }
        offset = -20 * std::log10(sum);
        return plan != nullptr;
    }

    void compute(const double *values, double *levels)
    {
        for (int k = 0; k < samples; k++)
            in[k] = hann[k] * values[k];
        fftw.execute(plan);
        // 20 log10(|X| / sum) as 10 log10(|X|^2) less 20 log10(sum): no square root taken.
        for (int k = 0; k < bins; k++) {
            const double power = out[k][0] * out[k][0] + out[k][1] * out[k][1];
            levels[k] = power > 0 ? 10 * std::log10(power) + offset : -400;
        }
    }

private:
    Fftw fftw;
    void *plan = nullptr;
    double *in = nullptr;
    Complex *out = nullptr;
    double hann[samples];
    double offset = 0;
};

// The largest level from bin 1 on, refined by the parabola through it and its neighbours.
void Peak(const double *levels, double *frequency, double *level)
{
    int best = 1;
    for (int k = 2; k < bins; k++)
        if (levels[k] > levels[best])
            best = k;
    double bin = best;
    *level = levels[best];
    if (best + 1 < bins) {
        const double a = levels[best - 1], b = levels[best], c = levels[best + 1], curve = a - 2 * b + c;
        if (curve < 0) {
            const double shift = 0.5 * (a - c) / curve;
            bin += shift;
            *level = b - 0.25 * (a - c) * shift;
        }
    }
    *frequency = bin / samples;
}

class SpectrumPlot : public QWidget
{
public:
    SpectrumPlot(QSize size, const double *levels)
    {
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The level axis on whole 20 dB steps around the first spectrum, kept: the rounding floor of the
        // sine's spectrum moves a few dB from period to period, its 20 dB step does not.
        double lowest = levels[0], highest = levels[0];
        for (int k = 1; k < bins; k++) {
            lowest = std::min(lowest, levels[k]);
            highest = std::max(highest, levels[k]);
        }
        low = 20 * std::floor(lowest / 20);
        high = 20 * std::ceil(highest / 20);
        setLevels(levels);
    }

    void setLevels(const double *levels)
    {
        const QRectF area = plotArea();
        for (int k = 0; k < bins; k++)
            points[k] = QPointF(area.left() + area.width() * k / (bins - 1), y(levels[k]));
        double frequency, level;
        Peak(levels, &frequency, &level);
        peak = QPointF(area.left() + area.width() * frequency * 2, y(level));
        peakText = QStringLiteral("Peak: %1 cycles per sample, %2 dB")
                       .arg(QString::number(frequency, 'g', 6), QString::number(level, 'g', 6));
        update();
    }

    QString peakText;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (axes.size() != size() * devicePixelRatioF())
            drawAxes();
        QPainter painter(this);
        painter.drawPixmap(0, 0, axes);
        painter.setClipRect(plotArea());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::red, 1));
        painter.drawPolyline(points, bins);
        painter.setPen(QPen(Qt::darkCyan, 1));
        painter.setBrush(Qt::darkCyan);
        painter.drawEllipse(peak, 3, 3);
        painter.drawText(peak + QPointF(6, painter.fontMetrics().ascent() + 2),
                         peakText); // below: the peak is at the top
    }

private:
    QRectF plotArea() const { return QRectF(60, 10, width() - 75, height() - 55); }
    double y(double level) const
    {
        const QRectF area = plotArea();
        return area.bottom() - area.height() * (level - low) / (high - low);
    }

    // The frame, the grid, the ticks with their numbers and the axes' titles, once.
    void drawAxes()
    {
        const QRectF area = plotArea();
        std::vector<FloorTick> across, up;
        for (int tick = 0; tick <= 10; tick++)
            across.push_back({area.left() + area.width() * tick / 10, QString::number(tick * 0.05)});
        for (double level = low; level <= high; level += 20)
            up.push_back({y(level), QString::number(level)});
        axes = DrawFloorAxes(size(), devicePixelRatioF(), area, across, up,
                             QStringLiteral("Frequency (cycles per sample)"), QStringLiteral("Magnitude (dB)"));
    }

    double low = -320, high = 0;
    QPixmap axes;
    QPointF points[bins];
    QPointF peak;
};

enum { Mean, Rms, Minimum, Maximum, PeakToPeak, Period, Frequency, Rows };

// The seven numbers: the statistics in one pass, then the crossings of the middle of the range, rising
// and falling, each placed between its two samples; the period is twice their mean spacing.
void Measure(const double *x, QLabel *const *labels)
{
    double sum = 0, squares = 0, lowest = x[0], highest = x[0];
    int lowestAt = 0, highestAt = 0;
    for (int i = 0; i < samples; i++) {
        sum += x[i];
        squares += x[i] * x[i];
        if (x[i] < lowest) {
            lowest = x[i];
            lowestAt = i;
        }
        if (x[i] > highest) {
            highest = x[i];
            highestAt = i;
        }
    }
    const double middle = 0.5 * (lowest + highest);
    int crossings = 0;
    double first = 0, last = 0;
    for (int i = 1; i < samples; i++)
        if ((x[i - 1] < middle) != (x[i] < middle)) {
            last = i - 1 + (middle - x[i - 1]) / (x[i] - x[i - 1]);
            if (crossings++ == 0)
                first = last;
        }
    const double period = crossings > 1 ? 2 * (last - first) / (crossings - 1) : 0;
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    labels[Mean]->setText(number(sum / samples));
    labels[Rms]->setText(number(std::sqrt(squares / samples)));
    labels[Minimum]->setText(QStringLiteral("%1 at sample %2").arg(number(lowest)).arg(lowestAt));
    labels[Maximum]->setText(QStringLiteral("%1 at sample %2").arg(number(highest)).arg(highestAt));
    labels[PeakToPeak]->setText(number(highest - lowest));
    if (period > 0) {
        labels[Period]->setText(QStringLiteral("%1 samples").arg(number(period)));
        labels[Frequency]->setText(
            QStringLiteral("%1 cycles per sample, %2 Hz").arg(number(1 / period), number(rate / period)));
    } else {
        labels[Period]->setText(QStringLiteral("no period"));
        labels[Frequency]->setText(QStringLiteral("no period"));
    }
}

} // namespace

ViewsFloor MakeViewsFloor(QSize plotSize, QSize spectrumSize)
{
    ViewsFloor floor;
    static Spectrum spectrum; // its plan, made once
    static double levels[bins];
    if (!spectrum.make()) {
        floor.error = "FFTW, which computes the spectrum, is not installed";
        return floor;
    }
    floor.commit = MakeCommitFloor(plotSize);

    // The dock: the values' labels keep a size wide enough for any, so a new value lays nothing out,
    // and its own background is painted under them, not the dock's frame.
    auto *values = new QWidget;
    values->setAutoFillBackground(true);
    auto *grid = new QGridLayout(values);
    static QLabel *labels[Rows];
    const char *names[Rows] = {"Mean:", "RMS:", "Minimum:", "Maximum:", "Peak-to-peak:", "Period:", "Frequency:"};
    const QSize cell(values->fontMetrics().horizontalAdvance(QStringLiteral("0.00398406 cycles per sample, 191.235 Hz")),
                     values->fontMetrics().height());
    for (int row = 0; row < Rows; row++) {
        grid->addWidget(new QLabel(QString::fromLatin1(names[row])), row, 0);
        labels[row] = new QLabel;
        labels[row]->setFixedSize(cell);
        grid->addWidget(labels[row], row, 1);
    }
    grid->setRowStretch(Rows, 1);
    auto *dock = new QDockWidget(QStringLiteral("Measurements"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(values);
    floor.commit.window->addDockWidget(Qt::RightDockWidgetArea, dock);

    // The spectrum's window.
    spectrum.compute(floor.commit.sine, levels);
    auto *window = new QMainWindow;
    window->setWindowTitle(QStringLiteral("The hand-written spectrum"));
    auto *plot = new SpectrumPlot(spectrumSize, levels);
    window->setCentralWidget(plot);
    // Its status line as wide as the window it opens in, so that a new peak lays nothing out.
    auto *status = new QLabel;
    status->setFixedSize(spectrumSize.width(), status->fontMetrics().height());
    window->statusBar()->addWidget(status, 1);
    floor.spectrum = window;
    floor.spectrumPlot = plot;

    const double *sine = floor.commit.sine;
    const auto update = [sine, plot, status] {
        Measure(sine, labels);
        spectrum.compute(sine, levels);
        plot->setLevels(levels);
        status->setText(QStringLiteral("Magnitude, Hann window. ") + plot->peakText);
    };
    update();
    // After the commit window's own: the sine is computed anew by then.
    QObject::connect(static_cast<QDoubleSpinBox *>(floor.commit.period), &QDoubleSpinBox::valueChanged, plot, update);
    return floor;
}
