// A signal against a reference, sample by sample, by numpy.isclose's rule: a sample is within
// tolerance when |a - b| <= atol + rtol * |b|, b being the reference's.
#pragma once

#include <stddef.h>

#define COMPARE_RTOL_DEFAULT 1e-5
#define COMPARE_ATOL_DEFAULT 1e-8

// What Compare_Buffers found.
struct Comparison {
    int compared;    // samples 0 to compared - 1: the shorter of the two buffers
    int notCompared; // samples from compared on that only the longer buffer holds
    int mismatched;  // samples beyond tolerance, a NaN against a number among them
    // Over the samples where both hold numbers (equal values, infinities too, differ by 0): the largest
    // |a - b| and its sample, the largest |a - b| / |b| where b is not 0 (as numpy's assert_allclose
    // reports it) and its sample, and the RMS of a - b. Samples -1 and differences 0 when none.
    double largestAbsolute;
    int largestAbsoluteSample;
    double largestRelative;
    int largestRelativeSample;
    double rms;
};

// 1 when a is within tolerance of the reference value b: NaN against NaN is; NaN against a number is
// not; an infinity only of an equal one.
int Within_Tolerance(double a, double b, double atol, double rtol);

// Compares the first signalCount values of signal with the first referenceCount of reference.
void Compare_Buffers(const double *signal, int signalCount, const double *reference, int referenceCount, double atol,
                     double rtol, struct Comparison *result);

// The samples, from 0 on, of the first signalCount values of signal that are beyond tolerance of the
// first referenceCount of reference, into samples (room for the shorter count): how many there are.
int Samples_Beyond_Tolerance(const double *signal, int signalCount, const double *reference, int referenceCount,
                             double atol, double rtol, int *samples);

// One line for the user and for a script: "500 samples compared: 1 beyond tolerance (0.2%), largest
// absolute difference 0.01 at sample 17, largest relative difference 0.0123, RMS 0.000447", with the
// samples not compared named when there are any.
void Format_Comparison(char *text, size_t size, const struct Comparison *comparison);
