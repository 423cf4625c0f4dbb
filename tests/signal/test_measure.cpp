// The measurements and the spectrum against numbers numpy worked out for the same signals
// (fixtures/measure/make_expected.py), and the period over every period the controls allow.
#include <math.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_file.h"
#include "measure.h"
#include "random15.h"
#include "spectrum.h"
#include "test_support.h"
#include "waveform.h"

namespace {

const std::string fixtures = SIGNAL_FIXTURES "/measure/";
const double PI = 3.141592653589793;

// FFTW is one of the build's packages; on Windows its DLL is the user's to add (not there under wine),
// and without it there is no spectrum, nor a period that the crossings cannot start.
#ifdef _WIN32
#define NEEDS_FFTW()                                                                                                   \
    do {                                                                                                               \
        const char *why = nullptr;                                                                                     \
        if (!Spectrum_Ready(&why))                                                                                     \
            GTEST_SKIP() << why;                                                                                       \
    } while (0)
#else
#define NEEDS_FFTW() ASSERT_EQ(Spectrum_Ready(nullptr), 1) << "FFTW (libfftw3.so.3) is not installed"
#endif

struct Expected {
    std::string name, file;
    double period, amplitude;
    long seed;
    double mean, rms, minimum, maximum, peakToPeak, expectedPeriod, snrDb;
    int minimumSample, maximumSample;
};

std::vector<Expected> ReadExpected()
{
    std::vector<Expected> cases;
    for (const std::string &line : fixtureRows(fixtures + "expected.txt")) {
        std::istringstream fields(line);
        Expected e;
        std::string snr;
        fields >> e.name >> e.period >> e.amplitude >> e.seed >> e.file >> e.mean >> e.rms >> e.minimum
            >> e.minimumSample >> e.maximum >> e.maximumSample >> e.peakToPeak >> e.expectedPeriod >> snr;
        e.snrDb = snr == "nan" ? NAN : std::stod(snr);
        if (fields)
            cases.push_back(e);
    }
    return cases;
}

// The program's generator's signal.
std::vector<double> Generated(double period, double amplitude, int noise, long seed = 1)
{
    T = period;
    Amp = amplitude;
    chkNoise = noise;
    Seed_Random15((unsigned long)seed);
    Generate_sin_data();
    return std::vector<double>(data, data + SAMPLE_COUNT);
}

std::vector<double> Loaded(const std::string &name)
{
    std::vector<double> values(SAMPLE_COUNT, 0.0);
    Load_Report report;
    EXPECT_EQ(Load_Data((fixtures + name).c_str(), values.data(), SAMPLE_COUNT, &report), 1) << report.text;
    EXPECT_EQ(report.valuesLoaded, SAMPLE_COUNT) << name;
    return values;
}

// The case's signal: the generator's, or the fixture's file, which for the noisy case must be the
// generator's own noise.
std::vector<double> Signal_Of(const Expected &e)
{
    if (e.file == "-")
        return Generated(e.period, e.amplitude, 0);
    std::vector<double> values = Loaded(e.file);
    if (e.seed >= 0) {
        std::vector<double> made = Generated(e.period, e.amplitude, 1, e.seed);
        for (int i = 0; i < SAMPLE_COUNT; i++)
            EXPECT_NEAR(made[i], values[i], 1e-12) << e.name << " sample " << i << ", seed " << e.seed;
    }
    return values;
}

TEST(Measure, NumbersAreNumpysForEveryCase)
{
    NEEDS_FFTW();
    std::vector<Expected> cases = ReadExpected();
    ASSERT_EQ(cases.size(), 26u) << "fixture not read";
    for (const Expected &e : cases) {
        SCOPED_TRACE(e.name);
        std::vector<double> x = Signal_Of(e);
        std::vector<double> clean;
        if (e.seed >= 0)
            clean = Generated(e.period, e.amplitude, 0);
        Measurements m;
        Measure_Buffer(x.data(), 0, SAMPLE_COUNT, clean.empty() ? nullptr : clean.data(), &m);
        // Sums in another order than numpy's pairwise one: a few ulps of the signal's scale.
        const double scale = std::max(1.0, fabs(e.amplitude)), tight = 1e-13 * scale;
        EXPECT_EQ(m.first, 0);
        EXPECT_EQ(m.count, SAMPLE_COUNT);
        EXPECT_NEAR(m.mean, e.mean, tight);
        EXPECT_NEAR(m.rms, e.rms, tight);
        EXPECT_NEAR(m.minimum, e.minimum, tight);
        EXPECT_NEAR(m.maximum, e.maximum, tight);
        EXPECT_NEAR(m.peakToPeak, e.peakToPeak, tight);
        if (e.file != "-") { // the file's own values: the same sample, ties to the first as numpy's
            EXPECT_EQ(m.minimumSample, e.minimumSample);
            EXPECT_EQ(m.maximumSample, e.maximumSample);
        } else { // another sine function's rounding may tie elsewhere: the sample numpy names holds it
            ASSERT_GE(m.minimumSample, 0);
            EXPECT_NEAR(x[e.minimumSample], m.minimum, tight);
            EXPECT_NEAR(x[e.maximumSample], m.maximum, tight);
            EXPECT_EQ(x[m.minimumSample], m.minimum);
            EXPECT_EQ(x[m.maximumSample], m.maximum);
        }
        if (e.expectedPeriod == 0.0) {
            EXPECT_EQ(m.period, 0.0) << "no period";
            EXPECT_EQ(m.frequency, 0.0);
        } else {
            EXPECT_NEAR(m.period / e.expectedPeriod, 1.0, 1e-3);
            EXPECT_NEAR(m.frequency * m.period, 1.0, 1e-12);
        }
        EXPECT_EQ(m.hasSnr, e.seed >= 0);
        if (m.hasSnr)
            EXPECT_NEAR(m.snrDb, e.snrDb, 1e-9);
    }
}

// Every period from 2 to 250 samples in hundredths (the period control's steps), in tenths to 500, and
// on to 100000: the period within 0.1 % where two are shown (in fact within 1e-9) and where one is,
// none beyond.
TEST(Measure, PeriodOfEveryPeriodTheControlsAllow)
{
    NEEDS_FFTW();
    int wrong = 0;
    for (int k = 201; k <= 10000000; k += k < 25000 ? 1 : k < 50000 ? 10 : k / 300) {
        double t = k / 100.0;
        std::vector<double> x = Generated(t, 1.0, 0);
        Measurements m;
        Measure_Buffer(x.data(), 0, SAMPLE_COUNT, nullptr, &m);
        bool right = t > SAMPLE_COUNT + 1e-9 ? m.period == 0.0
                     : t <= 250.0            ? fabs(m.period / t - 1.0) <= 1e-9
                                             : fabs(m.period / t - 1.0) <= 1e-3;
        if (!right && ++wrong <= 10)
            ADD_FAILURE() << "period " << t << ": measured " << m.period;
    }
    EXPECT_EQ(wrong, 0);
}

// Cases the fixture's table does not hold: what the samples show, not what made them.
TEST(Measure, PeriodAsTheSamplesShowIt)
{
    NEEDS_FFTW();
    struct Case {
        const char *what;
        std::vector<double> values;
        double period; // 0: no period
    } cases[] = {
        {"a period below 2 samples shows as its alias: 1.25 as 5", Generated(1.25, 1.0, 0), 5.0},
        {"half a cycle per sample loaded (not rounding): 2", {}, 2.0},
        {"a constant", std::vector<double>(SAMPLE_COUNT, 5.0), 0.0},
        {"a constant with rounding's jitter", {}, 0.0},
        {"noise alone (amplitude 0)", Generated(250.0, 0.0, 1, 99), 0.0},
        {"noise over a period of 2 (rounding alone)", Generated(2.0, 1000.0, 1, 99), 0.0},
        {"a ramp: less than one period", {}, 0.0},
    };
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        cases[1].values.push_back(i % 2 ? -0.5 : 0.5);
        cases[3].values.push_back(5.0 + (i % 3) * 1e-15);
        cases[6].values.push_back(0.01 * i);
    }
    for (const Case &c : cases) {
        Measurements m;
        Measure_Buffer(c.values.data(), 0, SAMPLE_COUNT, nullptr, &m);
        if (c.period == 0.0)
            EXPECT_EQ(m.period, 0.0) << c.what;
        else
            EXPECT_NEAR(m.period, c.period, 1e-6 * c.period) << c.what;
    }
}

// With noise on, the period as well as the noise lets any estimate tell it: within 0.1 %, or four
// times the Cramer-Rao bound's standard deviation where that is wider (long periods at amplitude 1).
TEST(Measure, PeriodThroughNoise)
{
    NEEDS_FFTW();
    const double sigma2 = 1.0 / 12.0, n = SAMPLE_COUNT; // variance of the uniform offsets
    for (double t : {3.0, 7.5, 25.0, 125.0, 250.0})
        for (double amplitude : {1.0, -1.0, 10.0, 1000.0})
            for (long seed = 1; seed <= 8; seed++) {
                std::vector<double> x = Generated(t, amplitude, 1, seed);
                Measurements m;
                Measure_Buffer(x.data(), 0, SAMPLE_COUNT, nullptr, &m);
                double bound = sqrt(12.0 * sigma2 / (amplitude * amplitude * n * (n * n - 1))) * t / (2.0 * PI);
                EXPECT_NEAR(m.period / t, 1.0, std::max(1e-3, 4.0 * bound))
                    << "period " << t << ", amplitude " << amplitude << ", seed " << seed;
            }
}

TEST(Measure, SamplesShownOnly)
{
    std::vector<double> x = Generated(40.0, 2.0, 0);
    x[10] = -7.0; // outside the samples measured
    Measurements m;
    Measure_Buffer(x.data(), 100, 200, nullptr, &m);
    EXPECT_EQ(m.first, 100);
    EXPECT_EQ(m.count, 200);
    EXPECT_NEAR(m.minimum, -2.0, 1e-12);
    EXPECT_EQ(m.minimumSample, 110); // three quarters of a period past 80: counted in the whole buffer
    EXPECT_EQ(m.maximumSample, 130);
    EXPECT_NEAR(m.mean, 0.0, 1e-12); // five whole periods
    EXPECT_NEAR(m.period, 40.0, 1e-6);
    Measure_Buffer(x.data(), 100, 30, nullptr, &m); // three quarters of a period
    EXPECT_EQ(m.period, 0.0);
}

TEST(Measure, NoNumbers)
{
    std::vector<double> x(SAMPLE_COUNT, NAN);
    Measurements m;
    Measure_Buffer(x.data(), 0, SAMPLE_COUNT, nullptr, &m);
    EXPECT_TRUE(isnan(m.mean));
    EXPECT_TRUE(isnan(m.rms));
    EXPECT_EQ(m.minimumSample, -1);
    EXPECT_EQ(m.maximumSample, -1);
    EXPECT_EQ(m.period, 0.0);
}

struct SpectrumLevels {
    std::vector<double> hann, none;
};

SpectrumLevels ReadSpectrum(const std::string &name)
{
    SpectrumLevels levels;
    for (const std::string &line : fixtureRows(fixtures + "spectrum_" + name + ".txt")) {
        std::istringstream fields(line);
        int bin;
        double frequency, hann, none;
        fields >> bin >> frequency >> hann >> none;
        levels.hann.push_back(hann);
        levels.none.push_back(none);
    }
    return levels;
}

TEST(Spectrum, LevelsAreNumpysRfft)
{
    NEEDS_FFTW();
    struct Case {
        const char *name;
        std::vector<double> values;
        double period, amplitude;
    } cases[] = {
        {"sine_125_1", Generated(125.0, 1.0, 0), 125.0, 1.0},
        {"sine_7.5_1000", Generated(7.5, 1000.0, 0), 7.5, 1000.0},
        {"noisy", Loaded("noisy.dat"), 7.5, 1.0},
        {"clipped", Loaded("clipped.dat"), 40.0, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SpectrumLevels expected = ReadSpectrum(c.name);
        ASSERT_EQ(expected.hann.size(), SAMPLE_COUNT / 2 + 1u);
        for (SpectrumWindow window : {SPECTRUM_HANN, SPECTRUM_NONE}) {
            const std::vector<double> &want = window == SPECTRUM_HANN ? expected.hann : expected.none;
            std::vector<double> levels(SAMPLE_COUNT / 2 + 1, 1.0);
            ASSERT_EQ(Magnitude_Spectrum(c.values.data(), SAMPLE_COUNT, window, levels.data()), 1);
            double top = *std::max_element(want.begin(), want.end());
            for (int k = 0; k <= SAMPLE_COUNT / 2; k++)
                if (want[k] > top - 200.0) // above rounding's floor, where the digits mean something
                    EXPECT_NEAR(levels[k], want[k], 1e-9 * std::max(1.0, top - want[k]))
                        << "bin " << k << (window == SPECTRUM_HANN ? " hann" : " none");
            SpectrumPeak peak;
            ASSERT_EQ(Spectrum_Peak(levels.data(), SAMPLE_COUNT, &peak), 1);
            // A parabola through the levels in dB fits Hann's main lobe; none's, within a quarter of a bin.
            EXPECT_NEAR(peak.frequency, 1.0 / c.period, (window == SPECTRUM_HANN ? 0.1 : 0.25) / SAMPLE_COUNT)
                << "the peak at 1/T";
            EXPECT_NEAR(peak.bin, peak.frequency * SAMPLE_COUNT, 1e-9);
        }
    }
}

// The peak at 1/T, within a tenth of a bin, and near the sine's level, A / 2, over periods between
// bins and on them; none for a flat signal.
TEST(Spectrum, PeakAtOneOverT)
{
    NEEDS_FFTW();
    std::vector<double> levels(SAMPLE_COUNT / 2 + 1);
    SpectrumPeak peak;
    for (double t : {2.5, 3.0, 7.5, 33.3, 125.0, 250.0}) {
        std::vector<double> x = Generated(t, 4.0, 0);
        ASSERT_EQ(Magnitude_Spectrum(x.data(), SAMPLE_COUNT, SPECTRUM_HANN, levels.data()), 1);
        ASSERT_EQ(Spectrum_Peak(levels.data(), SAMPLE_COUNT, &peak), 1) << t;
        EXPECT_NEAR(peak.frequency, 1.0 / t, 0.1 / SAMPLE_COUNT) << t;
        EXPECT_NEAR(peak.levelDb, 20.0 * log10(4.0 / 2.0), 0.3) << t; // the parabola's level, not a bin's
    }
    for (std::vector<double> flat : {std::vector<double>(SAMPLE_COUNT, 0.0), std::vector<double>(SAMPLE_COUNT, 3.0),
                                     Generated(1.0, 1000.0, 0), Generated(2.0, 1000.0, 0)}) {
        ASSERT_EQ(Magnitude_Spectrum(flat.data(), SAMPLE_COUNT, SPECTRUM_HANN, levels.data()), 1);
        EXPECT_EQ(Spectrum_Peak(levels.data(), SAMPLE_COUNT, &peak), 0) << flat[1];
        EXPECT_EQ(peak.frequency, 0.0);
    }
    std::vector<double> zeros(SAMPLE_COUNT, 0.0);
    ASSERT_EQ(Magnitude_Spectrum(zeros.data(), SAMPLE_COUNT, SPECTRUM_NONE, levels.data()), 1);
    EXPECT_EQ(levels[0], SPECTRUM_FLOOR_DB);
}

// Any size, each with its own plan, and the plans of one size reused with the same result.
TEST(Spectrum, AnySize)
{
    NEEDS_FFTW();
    for (int n : {1, 2, 7, 64, 499, 500, 1000, 500}) {
        std::vector<double> x(n), levels(n / 2 + 1);
        for (int i = 0; i < n; i++)
            x[i] = 1.0 + cos(2.0 * PI * i * (n / 4) / n); // on a bin: exact levels without a window
        ASSERT_EQ(Magnitude_Spectrum(x.data(), n, SPECTRUM_NONE, levels.data()), 1) << n;
        EXPECT_NEAR(levels[0], n >= 4 ? 0.0 : 20.0 * log10(2.0), 1e-9) << n; // below 4 the cosine is 1 too
        if (n >= 4)
            EXPECT_NEAR(levels[n / 4], 20.0 * log10(0.5), 1e-9) << n;
    }
}

} // namespace
