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
    // 1 when the file holds a sample rate, which the user is asked for: it is sound, and players clip
    // its samples beyond ±1.
    int needsRate;
    // NULL for the format an extension names; else a second format for the same extension, which only
    // a choice picks: its own entry in Export Data's list of formats, the command line's --CHOICE.
    const char *choice;
};

// The rows, ending in one whose extension is NULL.
extern const struct Data_Format dataFormats[];

// The row for filename's extension, whatever its case ("UP.WAV"), or NULL.
const struct Data_Format *Data_Format_Of(const char *filename);
// The same among the rows of that choice ("spreadsheet"; NULL: the extension's own), or NULL.
const struct Data_Format *Data_Format_Chosen(const char *filename, const char *choice);

// The formats' extensions as a user reads them, ".csv, .npy or .wav", into out; only those that need
// a sample rate when rated is set. A choice's row adds no extension.
void Describe_Data_Formats(char *out, size_t size, int rated);

// The formats' patterns for a file dialog, one for each row in its order, a choice's with its name in
// the user's language: "*.csv;*.csv=CSV for a spreadsheet in your language;*.npy;*.wav", into out.
void Data_Format_Patterns(char *out, size_t size);
