#include "data_export.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <charconv>

#include "data_file.h"
#include "data_formats.h"
#include "file_platform.h"
#include "waveform.h"

// Longest number of the CSV: a shortest value ("-2.2250738585072014e-308") with its decimal sign (up
// to 7 bytes) and a separator before it (up to 7 bytes too).
#define CSV_NUMBER_MAX 40
// Longest line: "499", the value, the reference and the difference, and a line feed.
#define CSV_LINE_MAX (4 + 3 * CSV_NUMBER_MAX + 1)
// The .npy header's length, magic and version included: NumPy pads it to a multiple of 64.
#define NPY_HEADER_SIZE 128
// A WAV file's chunks besides its samples take far less than this.
#define WAV_HEADER_ROOM 512

int exportSamplesClipped;
const double *exportReference;
int exportReferenceCount;
static int referenceWritten; // whether the last export's file holds the reference

// The separator, then the value in the fewest digits that read back as the very same double ("0.1",
// not "0.10000000000000001"), its '.' written as point; the end of what was written.
static char *Write_Csv_Number(char *p, char *end, double value, const char *separator, const char *point)
{
    const size_t pointLength = strlen(point), separatorLength = strlen(separator);
    memcpy(p, separator, separatorLength);
    p += separatorLength;
    char *number = p;
    p = std::to_chars(p, end - CSV_NUMBER_MAX, value).ptr;
    if (char *dot = (char *)memchr(number, '.', (size_t)(p - number)); dot && strcmp(point, ".") != 0) {
        memmove(dot + pointLength, dot + 1, (size_t)(p - dot - 1));
        memcpy(dot, point, pointLength);
        p += pointLength - 1;
    }
    return p;
}

// Index and value per line; while a reference is given, its value and the difference beside them,
// empty past the reference's end.
static size_t Write_Csv(const double *samples, int count, const char *separator, const char *point, char *out,
                        size_t size)
{
    char *p = out, *end = out + size;
    const int referenced = exportReference ? exportReferenceCount : 0;
    referenceWritten = referenced > 0;
    const size_t separatorLength = strlen(separator);
    if (referenced > 0)
        p += snprintf(p, size, "sample%svalue%sreference%sdifference\n", separator, separator, separator);
    else
        p += snprintf(p, size, "sample%svalue\n", separator);
    for (int i = 0; i < count; i++) {
        p = std::to_chars(p, end, i).ptr;
        p = Write_Csv_Number(p, end, samples[i], separator, point);
        if (i < referenced) {
            p = Write_Csv_Number(p, end, exportReference[i], separator, point);
            p = Write_Csv_Number(p, end, samples[i] - exportReference[i], separator, point);
        } else if (referenced > 0) { // two empty cells
            memcpy(p, separator, separatorLength);
            memcpy(p + separatorLength, separator, separatorLength);
            p += 2 * separatorLength;
        }
        *p++ = '\n';
    }
    return (size_t)(p - out);
}

// The same whatever the user's language, so that every tool reads it alike.
const char *Format_Csv(const double *samples, int count, int, char *out, size_t size, size_t *length)
{
    *length = Write_Csv(samples, count, ",", ".", out, size);
    return NULL;
}

// A spreadsheet in the user's language takes only its own decimal sign as a number, and where that is
// a comma, semicolons between the fields.
const char *Format_Spreadsheet_Csv(const double *samples, int count, int, char *out, size_t size, size_t *length)
{
    char point[8], separator[8];
    Platform_List_Conventions(point, separator);
    *length = Write_Csv(samples, count, separator, point, out, size);
    return NULL;
}

const char *Format_Npy(const double *samples, int count, int, char *out, size_t, size_t *length)
{
    char *p = out;
    memcpy(p, "\x93NUMPY\x01\x00", 8);
    char header[NPY_HEADER_SIZE];
    int n = snprintf(header, sizeof header, "{'descr': '<f8', 'fortran_order': False, 'shape': (%d,), }", count);
    // Spaces and a line feed up to the padded size, as NumPy writes it.
    const int headerLength = NPY_HEADER_SIZE - 10;
    memset(header + n, ' ', (size_t)(headerLength - n));
    header[headerLength - 1] = '\n';
    p[8] = (char)(headerLength & 0xFF);
    p[9] = (char)(headerLength >> 8);
    memcpy(p + 10, header, (size_t)headerLength);
    p += NPY_HEADER_SIZE;
    for (int i = 0; i < count; i++) {
        uint64_t bits;
        memcpy(&bits, &samples[i], sizeof bits);
        for (int b = 0; b < 8; b++)
            *p++ = (char)((bits >> (8 * b)) & 0xFF);
    }
    *length = (size_t)(p - out);
    return NULL;
}

// How many of the samples a 32-bit float sound file holds beyond ±1.
static int Clipped(const double *samples, int count)
{
    int clipped = 0;
    for (int i = 0; i < count; i++)
        clipped += fabsf((float)samples[i]) > 1.0f;
    return clipped;
}

int ExportData(const char *filename, int sampleRate)
{
    return ExportDataAs(filename, Data_Format_Of(filename), sampleRate);
}

int ExportDataAs(const char *filename, const struct Data_Format *format, int sampleRate)
{
    static char text[SAMPLE_COUNT * CSV_LINE_MAX + WAV_HEADER_ROOM];
    size_t length = 0;
    const char *reason = NULL;
    char unknown[DATA_FILE_REPORT_SIZE / 2];
    exportSamplesClipped = 0;
    referenceWritten = 0;
    if (!format) {
        char formats[64];
        Describe_Data_Formats(formats, sizeof formats, 0);
        snprintf(unknown, sizeof unknown, Translate_Text("DataFile", "its extension is not %s"), formats);
        reason = unknown;
    } else if (format->needsRate && (sampleRate < EXPORT_RATE_MIN || sampleRate > EXPORT_RATE_MAX)) {
        snprintf(dataFileReport, sizeof dataFileReport,
                 Translate_Text("DataFile", "Could not export %s: the sample rate must be %d to %d Hz, not %d"),
                 filename, EXPORT_RATE_MIN, EXPORT_RATE_MAX, sampleRate);
        return 0;
    } else
        reason = format->write(data, SAMPLE_COUNT, sampleRate, text, sizeof text, &length);
    Platform_Save_Way how;
    if (!reason)
        reason = Platform_Save_File(filename, text, length, &how);
    if (reason) {
        snprintf(dataFileReport, sizeof dataFileReport, Translate_Text("DataFile", "Could not export %s: %s"), filename,
                 reason);
        return 0;
    }
    int used = snprintf(dataFileReport, sizeof dataFileReport,
                        referenceWritten
                            ? Translate_Text("DataFile", "Exported %d samples, the reference and the difference to %s%s")
                            : Translate_Text("DataFile", "Exported %d samples to %s%s"),
                        SAMPLE_COUNT, filename,
                        how == PLATFORM_WRITTEN_IN_PLACE ? Translate_Text("DataFile", " (written in place)") : "");
    exportSamplesClipped = format->needsRate ? Clipped(data, SAMPLE_COUNT) : 0;
    if (exportSamplesClipped && used > 0 && (size_t)used < sizeof dataFileReport)
        snprintf(dataFileReport + used, sizeof dataFileReport - (size_t)used,
                 Translate_Text("DataFile", "; samples outside ±1, which players will clip: %d"), exportSamplesClipped);
    return 1;
}
