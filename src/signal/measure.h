// What an oscilloscope's Measure menu says of a signal: mean, RMS, extremes, period, and with the
// noiseless signal beside it, the signal-to-noise ratio.
#pragma once

struct Measurements {
    int first, count; // the samples measured: first .. first + count - 1
    double mean, rms; // of the samples that are numbers; NaN when none is
    double minimum, maximum;
    int minimumSample, maximumSample; // where each is first found; -1 when no sample is a number
    double peakToPeak;                // maximum - minimum
    double period;                    // in samples; 0 when there is no period ("no period")
    double frequency;                 // cycles per sample (1 / period); 0 when there is no period
    int hasSnr;                       // 1 when snrDb is meaningful (a clean signal was given)
    double snrDb;                     // 10 log10(sum clean^2 / sum (x - clean)^2)
};

// Measures values[first .. first + count - 1]. clean: the noiseless sine of the same period and
// amplitude over the same samples (clean[first] beside values[first]), or null, and then no SNR.
// Samples that are not numbers are left out of the statistics, the period and the SNR.
//
// The period: a sine fitted by least squares (its frequency, phase, amplitude and offset), started
// from the rising and falling crossings of the middle of the range where they are regular, otherwise
// from the spectrum's peak (which opens FFTW). No period when the signal is flat (its swing no more than
// rounding: periods 1 and 2 give sin(2 pi i / T) of rounding only), when the fitted sine explains
// less than a tenth of the swing's energy (noise), or when it is longer than the samples measured.
void Measure_Buffer(const double *values, int first, int count, const double *clean, struct Measurements *m);
