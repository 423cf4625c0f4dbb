// Exports of the samples at full precision, in formats other tools read: CSV, NumPy's .npy, WAV.
#pragma once

#include <stddef.h>

struct Data_Format;

// Sample rates a WAV export may have, in hertz, and the one offered first.
#define EXPORT_RATE_MIN 1
#define EXPORT_RATE_MAX 768000
#define EXPORT_RATE_DEFAULT 48000

// Writes all of data to filename in format, a row of data_formats.h's table (NULL: refused, naming
// the extensions there are), saved as SaveData saves:
//   CSV   the header "sample,value", then each sample's number and value, in the shortest digits that
//         read back as the same double ("0.1"), '.' and ',' in every language
//   CSV for a spreadsheet: the same in the user's conventions (Platform_List_Conventions): "sample;value"
//         and "1;0,025" where the language writes a decimal comma
//   .npy  NumPy's format 1.0: little-endian float64, shape (SAMPLE_COUNT,)
//   .wav  32-bit float mono at sampleRate hertz
// 1 on success; 0 on any failure, the old file (if any) unchanged. dataFileReport says which, and how
// many samples players will clip.
int ExportDataAs(const char *filename, const struct Data_Format *format, int sampleRate);
// The same in the format filename's extension names.
int ExportData(const char *filename, int sampleRate);

// The reference the CSV writers put beside the samples while exportReferenceCount is above 0: the
// header "sample,value,reference,difference", and on each line up to that count the reference's
// value and the sample's less it, the two cells empty past it. NULL and 0 (as they start): the CSV
// as above. The .npy and WAV files hold the samples alone.
extern const double *exportReference;
extern int exportReferenceCount;

// After an export: how many of its samples lie outside ±1 in a sound file, which players clip; else 0.
extern int exportSamplesClipped;

// The writers of data_formats.h's table, each a Data_Writer. The CSV and .npy files take no rate.
const char *Format_Csv(const double *samples, int count, int rate, char *out, size_t size, size_t *length);
const char *Format_Spreadsheet_Csv(const double *samples, int count, int rate, char *out, size_t size, size_t *length);
const char *Format_Npy(const double *samples, int count, int rate, char *out, size_t size, size_t *length);
// 32-bit floats at rate hertz.
const char *Format_Wav(const double *samples, int count, int rate, char *out, size_t size, size_t *length);
