#include "waveform.h"

#include <math.h>

#include "random15.h"

double data[SAMPLE_COUNT];
double T;
double Amp;
int chkNoise;

// Sample i of the sine of T and Amp, before any noise.
static double Sine_Sample(int i)
{
    double x = (6.283185307179586 * i) / T;
    return sin(x) * Amp;
}

void Generate_sin_data(void)
{
    double offset = 0.0;
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        if (chkNoise)
            offset = Random15() / 32767.0;
        data[i] = Sine_Sample(i) + offset;
    }
}

void Clean_sin_data(double values[SAMPLE_COUNT])
{
    for (int i = 0; i < SAMPLE_COUNT; i++)
        values[i] = Sine_Sample(i);
}
