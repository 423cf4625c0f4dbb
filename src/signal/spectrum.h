// The magnitude spectrum of a signal, as matplotlib's magnitude_spectrum draws it, computed by FFTW.
#pragma once

#include <stddef.h>

struct Data_Format;

// Hann: numpy.hanning(n), the symmetric form 0.5 - 0.5 cos(2 pi k / (n - 1)); none: every weight 1.
enum SpectrumWindow { SPECTRUM_HANN, SPECTRUM_NONE };

// The level given to a bin whose magnitude is exactly 0, where the decibels would be minus infinity.
#define SPECTRUM_FLOOR_DB (-400.0)

// Opens FFTW the first time it is asked (the run-time library, not linked: a run that shows no spectrum
// never loads it): 1 when it is there; 0 with *reason (when reason is not null) set to a short English
// text, fit for translating, that says it is not.
int Spectrum_Ready(const char **reason);

// Writes count / 2 + 1 levels in dB into levelsDb, bin k at k / count cycles per sample:
// 20 log10(|rfft(w x)[k]| / sum(w)), the one-sided magnitude as matplotlib's magnitude_spectrum scales
// it, so that a sine of amplitude A peaks near 20 log10(A / 2). A sample that is not a number counts
// as 0. 1, or 0 when FFTW is not there or count is below 1 (levelsDb untouched).
int Magnitude_Spectrum(const double *values, int count, enum SpectrumWindow window, double *levelsDb);

// The spectrum's largest peak apart from the constant part at bin 0.
struct SpectrumPeak {
    double bin;       // refined between bins: the vertex of the parabola through the peak's three levels
    double frequency; // bin / count, in cycles per sample
    double levelDb;   // the parabola's level there
};
// The largest local maximum of the count / 2 + 1 levels that Magnitude_Spectrum made of count samples
// (count is the samples', as given there), from bin 1 on: 1 with *peak set; 0 when there is none above
// rounding (a flat signal), *peak then all 0.
int Spectrum_Peak(const double *levelsDb, int count, struct SpectrumPeak *peak);

// The spectrum as a file, a Data_Writer of data_formats.h outside its table (it is no form of the
// samples, so no dialog offers it): the header "frequency,magnitude_db", then for each bin its
// frequency in cycles per sample and its level with the Hann window, in the shortest digits that read
// back as the same double, '.' in every language. rate is not used.
const char *Format_Spectrum_Csv(const double *samples, int count, int rate, char *out, size_t size, size_t *length);
extern const struct Data_Format spectrumCsvFormat;
