#include "data_export.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <charconv>

#include "data_file.h"
#include "data_formats.h"
#include "file_platform.h"
#include "waveform.h"

// Longest line of the CSV: "499," and a shortest value ("-2.2250738585072014e-308") and a line feed.
#define CSV_LINE_MAX 40
// The .npy header's length, magic and version included: NumPy pads it to a multiple of 64.
#define NPY_HEADER_SIZE 128
// A WAV file's chunks besides its samples take far less than this.
#define WAV_HEADER_ROOM 512

// Index and value per line, the value in the fewest digits that read back as the very same double
// ("0.1", not "0.10000000000000001"), with '.' whatever the locale.
const char *Format_Csv(const double *samples, int count, int, char *out, size_t size, size_t *length)
{
    char *p = out, *end = out + size;
    static const char header[] = "sample,value\n";
    memcpy(p, header, sizeof header - 1);
    p += sizeof header - 1;
    for (int i = 0; i < count; i++) {
        p = std::to_chars(p, end, i).ptr;
        *p++ = ',';
        p = std::to_chars(p, end - 1, samples[i]).ptr;
        *p++ = '\n';
    }
    *length = (size_t)(p - out);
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

int ExportData(const char *filename, int sampleRate)
{
    static char text[SAMPLE_COUNT * CSV_LINE_MAX + WAV_HEADER_ROOM];
    size_t length = 0;
    const char *reason = NULL;
    const struct Data_Format *format = Data_Format_Of(filename);
    char unknown[DATA_FILE_REPORT_SIZE / 2];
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
    snprintf(dataFileReport, sizeof dataFileReport, Translate_Text("DataFile", "Exported %d samples to %s%s"),
             SAMPLE_COUNT, filename,
             how == PLATFORM_WRITTEN_IN_PLACE ? Translate_Text("DataFile", " (written in place)") : "");
    return 1;
}
