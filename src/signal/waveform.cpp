#include "waveform.h"

#include <math.h>

#include "random15.h"

double data[SAMPLE_COUNT];
double T;
double Amp;
int chkNoise;

void Generate_sin_data(void)
{
    double offset = 0.0;
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        if (chkNoise)
            offset = Random15() / 32767.0;
        double x = (6.283185307179586 * i) / T;
        data[i] = sin(x) * Amp + offset;
    }
}
