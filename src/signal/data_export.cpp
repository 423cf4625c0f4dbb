#include "data_export.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <charconv>

#include "data_file.h"
#include "file_platform.h"
#include "waveform.h"

// Longest line of the CSV: "499," and a %.17g value ("-2.2250738585072014e-308") and a line feed.
#define CSV_LINE_MAX 40
// The .npy header's length, magic and version included: NumPy pads it to a multiple of 64.
#define NPY_HEADER_SIZE 128
// A WAV file's chunks besides its samples take far less than this.
#define WAV_HEADER_ROOM 512

enum Export_Format { EXPORT_NONE, EXPORT_CSV, EXPORT_NPY, EXPORT_WAV };

static int Has_Extension(const char *filename, const char *extension)
{
    const char *dot = strrchr(filename, '.');
    const char *slash = strrchr(filename, '/');
    if (!dot || (slash && slash > dot))
        return 0;
    for (const char *a = dot + 1, *b = extension;; a++, b++) {
        char c = (*a >= 'A' && *a <= 'Z') ? (char)(*a - 'A' + 'a') : *a;
        if (c != *b)
            return 0;
        if (c == '\0')
            return 1;
    }
}

static enum Export_Format Format_Of(const char *filename)
{
    if (Has_Extension(filename, "csv"))
        return EXPORT_CSV;
    if (Has_Extension(filename, "npy"))
        return EXPORT_NPY;
    if (Has_Extension(filename, "wav"))
        return EXPORT_WAV;
    return EXPORT_NONE;
}

int Export_Format_Known(const char *filename)
{
    return Format_Of(filename) != EXPORT_NONE;
}

// Index and value per line, the value as C's "%.17g" writes it in the C locale: enough digits that
// reading it back gives the very same double.
static size_t Format_Csv(char *out, size_t size)
{
    char *p = out, *end = out + size;
    static const char header[] = "sample,value\n";
    memcpy(p, header, sizeof header - 1);
    p += sizeof header - 1;
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        p = std::to_chars(p, end, i).ptr;
        *p++ = ',';
        p = std::to_chars(p, end - 1, data[i], std::chars_format::general, 17).ptr;
        *p++ = '\n';
    }
    return (size_t)(p - out);
}

static size_t Format_Npy(char *out)
{
    char *p = out;
    memcpy(p, "\x93NUMPY\x01\x00", 8);
    char header[NPY_HEADER_SIZE];
    int n = snprintf(header, sizeof header, "{'descr': '<f8', 'fortran_order': False, 'shape': (%d,), }",
                     SAMPLE_COUNT);
    // Spaces and a line feed up to the padded size, as NumPy writes it.
    const int headerLength = NPY_HEADER_SIZE - 10;
    memset(header + n, ' ', (size_t)(headerLength - n));
    header[headerLength - 1] = '\n';
    p[8] = (char)(headerLength & 0xFF);
    p[9] = (char)(headerLength >> 8);
    memcpy(p + 10, header, (size_t)headerLength);
    p += NPY_HEADER_SIZE;
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        uint64_t bits;
        memcpy(&bits, &data[i], sizeof bits);
        for (int b = 0; b < 8; b++)
            *p++ = (char)((bits >> (8 * b)) & 0xFF);
    }
    return (size_t)(p - out);
}

int ExportData(const char *filename, int sampleRate)
{
    static char text[SAMPLE_COUNT * CSV_LINE_MAX + WAV_HEADER_ROOM];
    size_t length = 0;
    const char *reason = NULL;
    switch (Format_Of(filename)) {
    case EXPORT_CSV:
        length = Format_Csv(text, sizeof text);
        break;
    case EXPORT_NPY:
        length = Format_Npy(text);
        break;
    case EXPORT_WAV:
        if (sampleRate < EXPORT_RATE_MIN || sampleRate > EXPORT_RATE_MAX) {
            snprintf(dataFileReport, sizeof dataFileReport,
                     Translate_Text("DataFile", "Could not export %s: the sample rate must be %d to %d Hz, not %d"), filename, EXPORT_RATE_MIN,
                     EXPORT_RATE_MAX, sampleRate);
            return 0;
        }
        reason = Format_Wav(data, SAMPLE_COUNT, sampleRate, text, sizeof text, &length);
        break;
    case EXPORT_NONE:
        reason = Translate_Text("DataFile", "its extension is not .csv, .npy or .wav");
        break;
    }
    Platform_Save_Way how;
    if (!reason)
        reason = Platform_Save_File(filename, text, length, &how);
    if (reason) {
        snprintf(dataFileReport, sizeof dataFileReport, Translate_Text("DataFile", "Could not export %s: %s"), filename, reason);
        return 0;
    }
    snprintf(dataFileReport, sizeof dataFileReport, Translate_Text("DataFile", "Exported %d samples to %s%s"), SAMPLE_COUNT, filename,
             how == PLATFORM_WRITTEN_IN_PLACE ? Translate_Text("DataFile", " (written in place)") : "");
    return 1;
}
