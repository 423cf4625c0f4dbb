// The magnitude spectrum by FFTW. The library is opened at the first spectrum, not linked, as
// libsndfile is for WAV files: a run that never shows one neither loads nor plans anything of it.
#include "spectrum.h"

#include <errno.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>

#include "data_file.h"
#include "data_formats.h"
#include "file_platform.h"

#if __has_include(<fftw3.h>)
#include <fftw3.h>
#else
// The few declarations of FFTW's interface this file uses, for a build whose system has no header
// (the Windows cross build): the library itself may still be found beside the program at run time.
extern "C" {
typedef double fftw_complex[2];
typedef struct fftw_plan_s *fftw_plan;
fftw_plan fftw_plan_dft_r2c_1d(int n, double *in, fftw_complex *out, unsigned flags);
void fftw_execute(const fftw_plan plan);
void fftw_destroy_plan(fftw_plan plan);
void *fftw_malloc(size_t n);
void fftw_free(void *p);
}
#define FFTW_ESTIMATE (1U << 6)
#endif

#if defined(_WIN32)
#define FFTW_LIBRARY "libfftw3-3.dll" // the name fftw.org's Windows build gives it
#elif defined(__APPLE__)
#define FFTW_LIBRARY "libfftw3.3.dylib"
#else
#define FFTW_LIBRARY "libfftw3.so.3"
#endif

namespace {

// The calls a spectrum makes, from the library opened once; all null where it is not installed.
struct Fftw {
    decltype(&fftw_plan_dft_r2c_1d) plan;
    decltype(&fftw_execute) execute;
    decltype(&fftw_destroy_plan) destroy;
    decltype(&fftw_malloc) allocate;
    decltype(&fftw_free) release;
};

const Fftw &Library()
{
    static const Fftw library = [] {
        Fftw found = {};
        void *handle = Platform_Open_Library(FFTW_LIBRARY);
        if (!handle)
            return found;
        found.plan = reinterpret_cast<decltype(found.plan)>(Platform_Library_Function(handle, "fftw_plan_dft_r2c_1d"));
        found.execute = reinterpret_cast<decltype(found.execute)>(Platform_Library_Function(handle, "fftw_execute"));
        found.destroy = reinterpret_cast<decltype(found.destroy)>(
            Platform_Library_Function(handle, "fftw_destroy_plan"));
        found.allocate = reinterpret_cast<decltype(found.allocate)>(Platform_Library_Function(handle, "fftw_malloc"));
        found.release = reinterpret_cast<decltype(found.release)>(Platform_Library_Function(handle, "fftw_free"));
        if (!found.plan || !found.execute || !found.destroy || !found.allocate || !found.release)
            found = {};
        return found; // kept open for the rest of the run
    }();
    return library;
}

// One plan per size, with the arrays it was made for. FFTW_ESTIMATE: planning costs next to nothing and
// picks the same algorithm on every run, so the levels are the same from run to run.
struct Plan {
    int size;
    fftw_plan plan;
    double *in;
    fftw_complex *out;
};
Plan plans[8];
int nextPlan; // the entry a new size takes once all are used

Plan *Plan_For(const Fftw &fftw, int size)
{
    for (Plan &p : plans)
        if (p.plan && p.size == size)
            return &p;
    Plan &p = plans[nextPlan];
    nextPlan = (nextPlan + 1) % (int)(sizeof plans / sizeof plans[0]);
    if (p.plan) {
        fftw.destroy(p.plan);
        fftw.release(p.in);
        fftw.release(p.out);
        p = {};
    }
    p.in = (double *)fftw.allocate(sizeof(double) * size);
    p.out = (fftw_complex *)fftw.allocate(sizeof(fftw_complex) * (size / 2 + 1));
    if (p.in && p.out)
        p.plan = fftw.plan(size, p.in, p.out, FFTW_ESTIMATE);
    if (!p.plan) {
        fftw.release(p.in);
        fftw.release(p.out);
        p = {};
        return nullptr;
    }
    p.size = size;
    return &p;
}

const char *const NOT_INSTALLED = QT_TRANSLATE_NOOP("Spectrum", "FFTW, which computes the spectrum, is not installed");

} // namespace

int Spectrum_Ready(const char **reason)
{
    if (Library().plan)
        return 1;
    if (reason)
        *reason = NOT_INSTALLED;
    return 0;
}

int Magnitude_Spectrum(const double *values, int count, enum SpectrumWindow window, double *levelsDb)
{
    const Fftw &fftw = Library();
    if (!fftw.plan || count < 1)
        return 0;
    Plan *p = Plan_For(fftw, count);
    if (!p)
        return 0;
    double sum = 0.0;
    for (int k = 0; k < count; k++) {
        double w = 1.0;
        if (window == SPECTRUM_HANN && count > 1) // numpy's own form of it, symmetric to the last bit
            w = 0.5 + 0.5 * cos(3.141592653589793 * (2 * k + 1 - count) / (count - 1));
        sum += w;
        p->in[k] = isfinite(values[k]) ? w * values[k] : 0.0;
    }
    fftw.execute(p->plan);
    for (int k = 0; k <= count / 2; k++) {
        double magnitude = hypot(p->out[k][0], p->out[k][1]) / sum;
        levelsDb[k] = magnitude > 0.0 ? 20.0 * log10(magnitude) : SPECTRUM_FLOOR_DB;
    }
    return 1;
}

int Spectrum_Peak(const double *levelsDb, int count, struct SpectrumPeak *peak)
{
    *peak = {};
    int bins = count / 2 + 1, best = -1;
    double largest = SPECTRUM_FLOOR_DB;
    for (int k = 0; k < bins; k++)
        if (levelsDb[k] > largest)
            largest = levelsDb[k];
    for (int k = 1; k < bins; k++) {
        bool local = levelsDb[k] >= levelsDb[k - 1] && (k + 1 == bins || levelsDb[k] >= levelsDb[k + 1]);
        if (local && (best < 0 || levelsDb[k] > levelsDb[best]))
            best = k;
    }
    // Rounding: a peak below 1e-9 of 1 or of the largest level (the constant part's, maybe) is no peak.
    const double rounding = 180.0;
    if (best < 0 || !(levelsDb[best] > -rounding && levelsDb[best] > largest - rounding))
        return 0;
    double bin = best, level = levelsDb[best];
    if (best + 1 < bins) {
        double a = levelsDb[best - 1], b = levelsDb[best], c = levelsDb[best + 1];
        double curve = a - 2.0 * b + c;
        if (curve < 0.0) {
            double shift = 0.5 * (a - c) / curve;
            bin = best + shift;
            level = b - 0.25 * (a - c) * shift;
        }
    }
    peak->bin = bin;
    peak->frequency = bin / count;
    peak->levelDb = level;
    return 1;
}

const struct Data_Format spectrumCsvFormat = {"csv", "CSV", Format_Spectrum_Csv, 0, NULL};

const char *Format_Spectrum_Csv(const double *samples, int count, int rate, char *out, size_t size, size_t *length)
{
    (void)rate;
    const int bins = count / 2 + 1;
    const char header[] = "frequency,magnitude_db\n";
    // Two numbers of at most 24 characters, a comma and a line feed a bin.
    if (count < 1 || size < sizeof header + (size_t)bins * 50)
        return Translate_Text("Spectrum", "the spectrum is too long for the file");
    double *levels = (double *)malloc(sizeof(double) * bins);
    if (!levels)
        return strerror(ENOMEM);
    if (!Magnitude_Spectrum(samples, count, SPECTRUM_HANN, levels)) {
        free(levels);
        return Translate_Text("Spectrum", NOT_INSTALLED);
    }
    memcpy(out, header, sizeof header - 1);
    char *p = out + sizeof header - 1, *end = out + size;
    for (int k = 0; k < bins; k++) {
        p = std::to_chars(p, end, (double)k / count).ptr;
        *p++ = ',';
        p = std::to_chars(p, end, levels[k]).ptr;
        *p++ = '\n';
    }
    free(levels);
    *length = (size_t)(p - out);
    return NULL;
}
