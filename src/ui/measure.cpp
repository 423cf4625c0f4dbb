// The command line's measurements: --measure prints them as "name value" lines for a script, in the C
// locale whatever the user's language. Only the signal's calls and stdio, so it needs no display.
#include <stdio.h>
#include <string.h>

#include <charconv>

#include "measure.h"
#include "panel_runtime.h"
#include "waveform.h"

#include "ondavel_panel.h"

// One line: the name after prefix, then the value in 17 significant digits ("inf", "nan" as C's).
static void Print_Value(const char *prefix, const char *name, double value)
{
    char text[40];
    *std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 17).ptr = '\0';
    printf("%s%s %s\n", prefix, name, text);
}

static void Print_Lines(const char *prefix, const double *values, int count, const double *clean)
{
    struct Measurements m;
    Measure_Buffer(values, 0, count, clean, &m);
    Print_Value(prefix, "mean", m.mean);
    Print_Value(prefix, "rms", m.rms);
    Print_Value(prefix, "min", m.minimum);
    printf("%smin_sample %d\n", prefix, m.minimumSample);
    Print_Value(prefix, "max", m.maximum);
    printf("%smax_sample %d\n", prefix, m.maximumSample);
    Print_Value(prefix, "peak_to_peak", m.peakToPeak);
    if (m.period > 0.0) {
        Print_Value(prefix, "period", m.period);
        Print_Value(prefix, "frequency", m.frequency);
    } else {
        printf("%speriod none\n%sfrequency none\n", prefix, prefix);
    }
    if (m.hasSnr)
        Print_Value(prefix, "snr_db", m.snrDb);
}

int Print_Measurements(int generated)
{
    // The noiseless sine beside a noisy one the generator made: made again with the noise off.
    static double noisy[SAMPLE_COUNT], clean[SAMPLE_COUNT];
    const int snr = generated && chkNoise;
    if (snr) {
        memcpy(noisy, data, sizeof data);
        chkNoise = 0;
        Generate_sin_data();
        memcpy(clean, data, sizeof data);
        memcpy(data, noisy, sizeof data);
        chkNoise = 1;
    }
    Print_Lines("", data, SAMPLE_COUNT, snr ? clean : nullptr);
    const double *reference;
    int count = Compare_Reference(&reference);
    if (count > 0) {
        static double difference[SAMPLE_COUNT];
        int compared = count < SAMPLE_COUNT ? count : SAMPLE_COUNT;
        for (int i = 0; i < compared; i++)
            difference[i] = data[i] - reference[i];
        Print_Lines("reference_", reference, count, nullptr);
        Print_Lines("difference_", difference, compared, nullptr);
    }
    fflush(stdout);
    return ferror(stdout) ? -1 : 0;
}
