// The formats the samples are exported in, one row each: every place that names, offers or checks
// them reads this table. A new format is a row here and its writer.
#pragma once

#include <stddef.h>

// Makes the file of count samples (at rate hertz, where the format has one) into out, of size bytes:
// NULL with *length set, or the reason it cannot be made.
typedef const char *Data_Writer(const double *samples, int count, int rate, char *out, size_t size, size_t *length);

struct Data_Format {
    const char *extension; // without the dot, in lower case: "csv"
    const char *name;      // as the user knows the format: "CSV"
    Data_Writer *write;
    int needsRate; // 1 when the file holds a sample rate, which the user is asked for
};

// The rows, ending in one whose extension is NULL.
extern const struct Data_Format dataFormats[];

// The row for filename's extension, whatever its case ("UP.WAV"), or NULL.
const struct Data_Format *Data_Format_Of(const char *filename);

// The formats' extensions as a user reads them, ".csv, .npy or .wav", into out; only those that need
// a sample rate when rated is set.
void Describe_Data_Formats(char *out, size_t size, int rated);

// The formats' patterns for a file dialog, "*.csv;*.npy;*.wav", into out.
void Data_Format_Patterns(char *out, size_t size);
