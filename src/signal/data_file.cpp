#include "data_file.h"

#include <stdio.h>
#include <string.h>

#include <charconv>

#include "file_platform.h"
#include "waveform.h"

char dataFileReport[DATA_FILE_REPORT_SIZE];

// Longest token worth trying as a number; anything longer is not a data file.
#define TOKEN_MAX 1024
// Bytes of a bad token quoted back to the user.
#define QUOTE_MAX 20
// Bytes read at a time: a whole data file usually fits in one or two reads.
#define CHUNK_SIZE 8192
// Longest "%lg\n" text of a double ("-1.23457e-308\n") with room to spare.
#define LINE_MAX_CHARS 16

static const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

static int Failed(const char *verb, const char *filename, const char *reason)
{
    snprintf(dataFileReport, sizeof dataFileReport, "Could not %s %s: %s", verb, filename, reason);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Saving

// The data file's whole text: each sample as C's "%lg\n" writes it in the C locale.
static size_t Format_Data(char *text, size_t size)
{
    char *p = text;
    char *end = text + size;
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        std::to_chars_result r = std::to_chars(p, end - 1, data[i], std::chars_format::general, 6);
        p = r.ptr;
        *p++ = '\n';
    }
    return (size_t)(p - text);
}

int SaveData(const char *filename)
{
    char text[SAMPLE_COUNT * LINE_MAX_CHARS];
    size_t length = Format_Data(text, sizeof text);
    int how;
    const char *reason = Platform_Save_File(filename, text, length, &how);
    if (reason)
        return Failed("save", filename, reason);
    snprintf(dataFileReport, sizeof dataFileReport, "Saved %d samples to %s", SAMPLE_COUNT, filename);
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// Loading

static int Is_Space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r'); // tab, line feed, vertical tab, form feed, return
}

// Reads into buffer, going on until at least `least` bytes have come or the file ends; the count,
// or -1 with *reason set.
static long long Read_At_Least(Platform_File file, char *buffer, size_t size, size_t least, const char **reason)
{
    size_t have = 0;
    do {
        long long n = Platform_Read_File(file, buffer + have, size - have, reason);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        have += (size_t)n;
    } while (have < least);
    return (long long)have;
}

// The first QUOTE_MAX bytes of token, fit to be shown on one line: control and non-ASCII bytes
// become '?', and a longer token ends in an ellipsis.
static void Quote_Token(const char *token, size_t length, char *quote)
{
    size_t shown = length > QUOTE_MAX ? QUOTE_MAX : length;
    for (size_t i = 0; i < shown; i++) {
        unsigned char c = (unsigned char)token[i];
        quote[i] = (c >= 0x20 && c < 0x7F) ? (char)c : '?';
    }
    strcpy(quote + shown, length > QUOTE_MAX ? "\xE2\x80\xA6" : "");
}

// Says which token on which line is not a number; -1 for Read_Values to return.
static int Bad_Token(const char *filename, long line, const char *token, size_t length)
{
    char quote[QUOTE_MAX + 4];
    Quote_Token(token, length, quote);
    snprintf(dataFileReport, sizeof dataFileReport, "Could not load %s: line %ld is not a number: \"%s\"%s",
             filename, line, quote, length > TOKEN_MAX ? " (over 1024 characters)" : "");
    return -1;
}

// The token as a number, if strtod reads it whole in the C locale.
static int Parse_Token(char *token, size_t length, double *value)
{
    token[length] = '\0';
    return Platform_Parse_Number(token, length, value);
}

// Parses the file's numbers into values and stops at the SAMPLE_COUNT-th, reading no further.
// The count of values, or -1 with dataFileReport saying why the file is not a data file.
static int Read_Values(Platform_File file, const char *filename, double *values)
{
    char chunk[CHUNK_SIZE];
    char token[TOKEN_MAX + 1];
    size_t length = 0;
    long line = 1, tokenLine = 1;
    int count = 0;

    const char *reason = NULL;
    long long n = Read_At_Least(file, chunk, sizeof chunk, 3, &reason);
    size_t start = (n >= 3 && memcmp(chunk, BYTE_ORDER_MARK, 3) == 0) ? 3 : 0;
    while (n > 0) {
        for (size_t i = start; i < (size_t)n; i++) {
            unsigned char c = (unsigned char)chunk[i];
            if (!Is_Space(c)) {
                if (length == 0)
                    tokenLine = line;
                if (length == TOKEN_MAX)
                    return Bad_Token(filename, tokenLine, token, TOKEN_MAX + 1);
                token[length++] = (char)c;
                continue;
            }
            if (c == '\n')
                line++;
            if (length == 0)
                continue;
            if (!Parse_Token(token, length, &values[count]))
                return Bad_Token(filename, tokenLine, token, length);
            length = 0;
            if (++count == SAMPLE_COUNT)
                return count;
        }
        start = 0;
        n = Read_At_Least(file, chunk, sizeof chunk, 1, &reason);
    }
    if (n < 0) {
        Failed("load", filename, reason);
        return -1;
    }
    if (length > 0 && !Parse_Token(token, length, &values[count++]))
        return Bad_Token(filename, tokenLine, token, length);
    return count;
}

int OpenData(const char *filename)
{
    Platform_File file;
    const char *reason = Platform_Open_File(filename, &file);
    if (reason)
        return Failed("load", filename, reason);
    // Parsed aside, so that a file that turns out not to be a data file leaves every sample as it was.
    double values[SAMPLE_COUNT];
    int count = Read_Values(file, filename, values);
    Platform_Close_File(file);
    if (count < 0)
        return 0;
    memcpy(data, values, (size_t)count * sizeof values[0]);
    snprintf(dataFileReport, sizeof dataFileReport, "Loaded %d values from %s", count, filename);
    return 1;
}
