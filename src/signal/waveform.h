// The waveform buffer, the three parameters that shape it, and the generator.
#pragma once

// Every buffer, file and plot of the program holds exactly this many samples.
#define SAMPLE_COUNT 500

extern double data[SAMPLE_COUNT]; // sample i is the graph's x = i
extern double T;                  // period in samples
extern double Amp;                // peak amplitude
extern int chkNoise;              // 0 = clean sine, anything else = add a fresh offset in [0, 1] per sample

// Overwrites all of data from T, Amp and chkNoise.
void Generate_sin_data(void);
// The samples Generate_sin_data makes from T and Amp, without the noise, into values: what a noisy
// signal is measured against.
void Clean_sin_data(double values[SAMPLE_COUNT]);
