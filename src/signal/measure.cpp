// The measurements of a signal. The period is that of the sine fitted to it by least squares: exact for
// a sine however few periods are shown, and as good as noise allows for a noisy one.
#include "measure.h"

#include <float.h>
#include <math.h>
#include <stdlib.h>

#include "spectrum.h"

namespace {

const double PI = 3.141592653589793;

// Rounding, not a signal: a swing of no more than this. The phase 2 pi i / T of a sample is rounded
// by up to i ulps of 2 pi, so a sine of period 1 or 2 swings by some 1e-13 of its amplitude, 3.5e-10 at
// the largest amplitude, 1000, over 500 samples. The second limit is rounding of the values themselves.
const double FLAT_SWING = 1e-8, FLAT_RELATIVE = 1e-12;
// A fitted sine that explains less than this share of the swing's energy is noise's: white noise's
// best sine over 500 samples explains some 3 %.
const double LEAST_EXPLAINED = 0.1;

// Two doubles operated on together (SSE2's, NEON's registers).
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

// The samples a fit is made of, with what every frequency's sums share: how many are numbers and
// their sum, counted once. gaps: whether some are not numbers (left out of every sum).
struct Samples {
    const double *x;
    int count, gaps;
    double n, sx;
};

// The energy of values - mean that a cos(omega t) + b sin(omega t) + c explains, a, b and c fitted by
// least squares (into fit[], c first, when fit is not null), t counted from the middle sample so that
// the sums stay well conditioned.
double Explained(const Samples &samples, double omega, double *fit = nullptr)
{
    const double *x = samples.x;
    double centre = 0.5 * (samples.count - 1);
    // cos and sin side by side, each sum of the two beside the other's: the search's time goes in this
    // loop, and a pair takes one instruction where each would take its own. Every lane does what the
    // plain sums of each would do, operation for operation, so the sums are the same to the last bit.
    // The sums that do not depend on omega are not in it; without gaps it tests no sample.
    const Pair turnCos = {cos(omega), cos(omega)}, turnSin = {-sin(omega), sin(omega)};
    Pair cs = {cos(omega * centre), -sin(omega * centre)}, sums = {}, squares = {}, cross = {}, products = {};
    for (int i = 0; i < samples.count; i++) {
        const Pair swapped = {cs[1], cs[0]};
        if (!samples.gaps || isfinite(x[i])) {
            sums += cs;            // sum cos, sum sin
            squares += cs * cs;    // sum cos^2, sum sin^2
            cross += cs * swapped; // sum cos sin (twice)
            products += x[i] * cs; // sum x cos, sum x sin
        }
        cs = cs * turnCos + swapped * turnSin; // the next sample's: cos dc - sin ds, sin dc + cos ds
    }
    double n = samples.n, sc = sums[0], ss = sums[1], scc = squares[0], scs = cross[0], sss = squares[1],
           sx = samples.sx, sxc = products[0], sxs = products[1];
    // Cholesky's factors of the normal equations, the columns 1, cos, sin in turn; one that the others
    // almost make (cos near frequency 0, one of the two at half a cycle per sample) adds nothing.
    const double g[3][3] = {{n, sc, ss}, {sc, scc, scs}, {ss, scs, sss}}, b[3] = {sx, sxc, sxs};
    double l[3][3] = {}, y[3] = {};
    for (int j = 0; j < 3; j++) {
        double d = g[j][j];
        for (int k = 0; k < j; k++)
            d -= l[j][k] * l[j][k];
        if (!(d > 1e-10 * n))
            continue;
        l[j][j] = sqrt(d);
        for (int i = j + 1; i < 3; i++) {
            double e = g[i][j];
            for (int k = 0; k < j; k++)
                e -= l[i][k] * l[j][k];
            l[i][j] = e / l[j][j];
        }
        double e = b[j];
        for (int k = 0; k < j; k++)
            e -= l[j][k] * y[k];
        y[j] = e / l[j][j];
    }
    for (int j = 2; fit && j >= 0; j--) { // L' fit = y, a column left out taking 0
        double e = y[j];
        for (int k = j + 1; k < 3; k++)
            e -= l[k][j] * fit[k];
        fit[j] = l[j][j] > 0.0 ? e / l[j][j] : 0.0;
    }
    return y[1] * y[1] + y[2] * y[2]; // y[0] is the mean's part
}

// Gauss-Newton steps on omega from the fit's maximum: the residuals themselves tell the last digits,
// which the explained energy, flat at its top, cannot. A step that explains clearly less is not taken.
double Polish_Frequency(const Samples &samples, double omega, double *explained)
{
    const double *x = samples.x;
    const double centre = 0.5 * (samples.count - 1);
    double fit[3];
    Explained(samples, omega, fit);
    for (int step = 0; step < 3; step++) {
        double along = 0.0, slope = 0.0;
        double c = cos(omega * centre), s = -sin(omega * centre), dc = cos(omega), ds = sin(omega);
        for (int i = 0; i < samples.count; i++) {
            if (!samples.gaps || isfinite(x[i])) {
                double residual = x[i] - fit[0] - fit[1] * c - fit[2] * s;
                double derivative = (i - centre) * (fit[2] * c - fit[1] * s);
                along += residual * derivative;
                slope += derivative * derivative;
            }
            double turned = c * dc - s * ds;
            s = s * dc + c * ds;
            c = turned;
        }
        if (!(slope > 0.0))
            break;
        // The next step's fit made with the test of this one.
        double next = omega + along / slope, nextFit[3], energy = Explained(samples, next, nextFit);
        // Within rounding of the top, a better frequency may explain a hair less; beyond it, none is.
        if (!(next > 0.0 && next <= PI && energy >= *explained * (1.0 - 1e-9)))
            break;
        omega = next;
        *explained = fmax(energy, *explained);
        for (int j = 0; j < 3; j++)
            fit[j] = nextFit[j];
    }
    return omega;
}

// The angular frequency, from 0 to pi radians per sample, that explains the most near omega, which is
// within a bin (2 pi / count) of it: the best of a grid over a bin and a half each side, then the
// vertices of parabolas through the best three, with a golden section where one would not shrink the
// bracket enough.
double Fit_Frequency(const Samples &samples, double omega, double *explained)
{
    const double step = 0.25 * 2.0 * PI / samples.count, lowest = 1e-3 * step, golden = 0.3819660112501051;
    double grid[13], gridEnergy[13], best = omega, bestEnergy = -1.0;
    int measured = 0;
    for (int k = -6; k <= 6; k++) {
        double w = fmin(PI, omega + k * step);
        if (w < lowest)
            continue;
        double e = Explained(samples, w);
        grid[measured] = w;
        gridEnergy[measured++] = e;
        if (e > bestEnergy) {
            best = w;
            bestEnergy = e;
        }
    }
    // The bracket's ends, where the grid has them to the last bit, as the grid measured them.
    const auto energyAt = [&](double w) {
        for (int k = 0; k < measured; k++)
            if (grid[k] == w)
                return gridEnergy[k];
        return Explained(samples, w);
    };
    double b = best;
    double a = fmax(lowest, b - step), c = fmin(PI, b + step);
    double fa = energyAt(a), fc = energyAt(c), fb = bestEnergy;
    const double tolerance = 1e-10 * b;
    double width = c - a, before = 2 * width;
    for (int i = 0; i < 100 && c - a > tolerance; i++) {
        double v = b;
        double p = (b - a) * (fb - fc), q = (b - c) * (fb - fa);
        double denominator = 2.0 * (p - q);
        if (denominator != 0.0)
            v = b - ((b - a) * p - (b - c) * q) / denominator;
        // Parabolas alone may creep at one end; after two steps that did not halve it, a golden one.
        if (!(v > a && v < c) || c - a > 0.5 * before)
            v = b - a > c - b ? b - golden * (b - a) : b + golden * (c - b);
        if (fabs(v - b) < 0.25 * tolerance)
            v = b - a > c - b ? b - 0.25 * tolerance : b + 0.25 * tolerance;
        before = width;
        width = c - a;
        double fv = Explained(samples, v);
        if (fv > fb) {
            if (v < b) {
                c = b;
                fc = fb;
            } else {
                a = b;
                fa = fb;
            }
            b = v;
            fb = fv;
        } else if (v < b) {
            a = v;
            fa = fv;
        } else {
            c = v;
            fc = fv;
        }
    }
    // The grid's edge or pi itself may be the best.
    if (fa > fb) {
        b = a;
        fb = fa;
    }
    if (fc > fb) {
        b = c;
        fb = fc;
    }
    *explained = fb;
    return Polish_Frequency(samples, b, explained);
}

// The period from the crossings of the middle of the range, with hysteresis of a quarter of the
// range each side, so that noise smaller than that makes no crossing: the mean of the spans from
// one rising (falling) crossing to the next, or 0 when there are fewer than two such spans' ends or
// the spans are irregular (crossings missed or made by noise).
double Crossings_Period(const double *x, int count, double middle, double hysteresis)
{
    int state = 0, events = 0, e[4] = {}; // the first two and the last two crossings
    double shortest = HUGE_VAL, longest = 0.0;
    for (int i = 0; i < count; i++) {
        if (!isfinite(x[i]))
            continue;
        int now = x[i] > middle + hysteresis ? 1 : x[i] < middle - hysteresis ? -1 : state;
        if (now != state && state != 0) {
            if (events >= 2) {
                int span = i - (events >= 4 ? e[2] : e[events - 2]);
                shortest = fmin(shortest, span);
                longest = fmax(longest, span);
            }
            if (events < 4)
                e[events] = i;
            else {
                e[2] = e[3];
                e[3] = i;
            }
            events++;
        }
        state = now;
    }
    if (events < 3)
        return 0.0;
    int spans = events - 2;
    double period = events == 3 ? e[2] - e[0] : (double)(e[2] + e[3] - e[0] - e[1]) / spans;
    if (shortest < 0.6 * period || longest > 1.4 * period)
        return 0.0;
    return period;
}

} // namespace

void Measure_Buffer(const double *values, int first, int count, const double *clean, struct Measurements *m)
{
    *m = {};
    m->first = first;
    m->count = count;
    m->minimumSample = m->maximumSample = -1;
    const double *x = values + first;
    double sum = 0.0, squares = 0.0, largest = 0.0;
    int numbers = 0;
    for (int i = 0; i < count; i++) {
        if (isnan(x[i]))
            continue;
        if (m->minimumSample < 0 || x[i] < m->minimum) {
            m->minimum = x[i];
            m->minimumSample = first + i;
        }
        if (m->maximumSample < 0 || x[i] > m->maximum) {
            m->maximum = x[i];
            m->maximumSample = first + i;
        }
        sum += x[i];
        squares += x[i] * x[i];
        largest = fmax(largest, fabs(x[i]));
        numbers++;
    }
    if (numbers == 0) {
        m->mean = m->rms = m->minimum = m->maximum = m->peakToPeak = NAN;
    } else {
        m->mean = sum / numbers;
        m->rms = sqrt(squares / numbers);
        m->peakToPeak = m->maximum - m->minimum;
    }

    if (clean) {
        double signal = 0.0, noise = 0.0;
        for (int i = 0; i < count; i++)
            if (!isnan(x[i])) {
                signal += clean[first + i] * clean[first + i];
                noise += (x[i] - clean[first + i]) * (x[i] - clean[first + i]);
            }
        m->hasSnr = 1;
        m->snrDb = 10.0 * log10(signal / noise);
    }

    // The period.
    if (numbers < 4 || !isfinite(m->peakToPeak) || m->peakToPeak <= fmax(FLAT_SWING, FLAT_RELATIVE * largest))
        return;
    // Started from the crossings, which need no spectrum; where they mislead (a short period whose
    // samples miss the hysteresis now and then, noise), from the spectrum's peak.
    double energy = squares - sum * sum / numbers, explained = 0.0, omega = 0.0;
    double middle = m->minimum + 0.5 * m->peakToPeak;
    double period = Crossings_Period(x, count, middle, 0.25 * m->peakToPeak);
    // No sample is infinite here (the swing is finite): those that are not NaN are the numbers summed.
    const Samples samples = {x, count, numbers < count, (double)numbers, sum};
    if (period > 0.0)
        omega = Fit_Frequency(samples, 2.0 * PI / period, &explained);
    if (explained < 0.5 * energy) {
        double *levels = (double *)malloc(sizeof(double) * (count / 2 + 1));
        struct SpectrumPeak peak;
        if (levels && Magnitude_Spectrum(x, count, SPECTRUM_HANN, levels) && Spectrum_Peak(levels, count, &peak)) {
            double fromPeak = 0.0, w = Fit_Frequency(samples, 2.0 * PI * peak.frequency, &fromPeak);
            if (fromPeak > explained) {
                omega = w;
                explained = fromPeak;
            }
        }
        free(levels);
    }
    // One period shown whole is a period: the fit's last digits may put it a hair beyond.
    if (omega == 0.0 || explained < LEAST_EXPLAINED * energy || 2.0 * PI / omega > count * (1.0 + 1e-6))
        return;
    m->period = 2.0 * PI / omega;
    m->frequency = omega / (2.0 * PI);
}
