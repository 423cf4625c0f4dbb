// The comparison of a signal with a reference.
#include "compare.h"

#include <math.h>
#include <stdio.h>

#include "data_file.h"

// Measures how far a signal strays from a reference and words the result as one line. A single
// tolerance test decides each sample, both for the count in the comparison and for the list of
// sample numbers, so the two agree when given the same buffers and tolerances. The comparison
// fills a struct that the formatter later reads; nothing is kept between calls.
int Within_Tolerance(double a, double b, double atol, double rtol)
{
    if (isnan(a) || isnan(b))
        return isnan(a) && isnan(b);
    if (isinf(a) || isinf(b))
        return a == b; // the bound of an infinite b would take any a
    // The allowance grows with b alone, so swapping a and b can change the answer: atol 0, rtol
    // 0.1 accepts 90 against 100 but not 100 against 90.
    return fabs(a - b) <= atol + rtol * fabs(b);
}

void Compare_Buffers(const double *signal, int signalCount, const double *reference, int referenceCount, double atol,
                     double rtol, struct Comparison *result)
{
    int compared = signalCount < referenceCount ? signalCount : referenceCount;
    *result = {};
    result->compared = compared;
    result->notCompared = (signalCount > referenceCount ? signalCount : referenceCount) - compared;
    // -1 marks that no sample has been recorded, so the first one is taken even when its
    // difference is 0.
    result->largestAbsoluteSample = -1;
    result->largestRelativeSample = -1;
    double squares = 0.0;
    int numbers = 0;
    for (int i = 0; i < compared; i++) {
        double a = signal[i], b = reference[i];
        if (!Within_Tolerance(a, b, atol, rtol))
            result->mismatched++;
        // A NaN has been counted above if it mismatches; going further it would turn the sum of
        // squares into NaN.
        if (isnan(a) || isnan(b))
            continue;
        // Equal infinities need the test, as their subtraction gives NaN.
        double difference = a == b ? 0.0 : fabs(a - b);
        numbers++;
        squares += difference * difference;
        // Strictly greater, so the earliest of equal differences keeps its place.
        if (result->largestAbsoluteSample < 0 || difference > result->largestAbsolute) {
            result->largestAbsolute = difference;
            result->largestAbsoluteSample = i;
        }
        if (b != 0.0) {
            double relative = difference / fabs(b);
            if (result->largestRelativeSample < 0 || relative > result->largestRelative) {
                result->largestRelative = relative;
                result->largestRelativeSample = i;
            }
        }
    }
    // Divides by the samples that entered the sum, not by compared, which includes NaN ones.
    if (numbers > 0)
        result->rms = sqrt(squares / numbers);
}

int Samples_Beyond_Tolerance(const double *signal, int signalCount, const double *reference, int referenceCount,
                             double atol, double rtol, int *samples)
{
    int compared = signalCount < referenceCount ? signalCount : referenceCount;
    int beyond = 0;
    for (int i = 0; i < compared; i++)
        if (!Within_Tolerance(signal[i], reference[i], atol, rtol))
            samples[beyond++] = i;
    return beyond;
}

void Format_Comparison(char *text, size_t size, const struct Comparison *comparison)
{
    char notCompared[128] = "";
    // With 300 compared and 200 not, this names samples 300 to 499.
    if (comparison->notCompared > 0)
        snprintf(notCompared, sizeof notCompared, Translate_Text("Compare", " (samples %d to %d not compared)"),
                 comparison->compared, comparison->compared + comparison->notCompared - 1);
    double share = comparison->compared > 0 ? 100.0 * comparison->mismatched / comparison->compared : 0.0;
    char where[64] = "";
    if (comparison->largestAbsoluteSample >= 0)
        snprintf(where, sizeof where, Translate_Text("Compare", " at sample %d"), comparison->largestAbsoluteSample);
    snprintf(text, size,
             Translate_Text("Compare",
                            "%d samples compared%s: %d beyond tolerance (%.4g%%), largest absolute "
                            "difference %.7g%s, largest relative difference %.7g, RMS %.7g"),
             comparison->compared, notCompared, comparison->mismatched, share, comparison->largestAbsolute, where,
             comparison->largestRelative, comparison->rms);
}
