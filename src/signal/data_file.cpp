#include "data_file.h"

#include <stdio.h>
#include <string.h>

#include <charconv>

#include "file_platform.h"
#include "table_file.h"
#include "waveform.h"

char dataFileReport[DATA_FILE_REPORT_SIZE];
int dataFileValuesLoaded;
Data_File_Progress dataFileProgress;

static const char *English(const char *context, const char *text)
{
    (void)context;
    return text;
}
const char *(*Translate_Text)(const char *context, const char *text) = English;

// Bytes of a bad token quoted back to the user.
#define QUOTE_MAX 20
// Longest path shown whole in a report; a longer one loses its middle, so the reason after it stays.
#define PATH_SHOWN_MAX 200
#define PATH_HEAD 60
// Bytes read at a time: large, so that long runs of white space go at the speed of memory.
#define CHUNK_SIZE (256 * 1024)
// Longest "%lg\n" text of a double ("-1.23457e-308\n") with room to spare.
#define LINE_MAX_CHARS 16

static const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
static const char ELLIPSIS[] = "\xE2\x80\xA6";

// filename as the reports show it: whole, or its first and last bytes around an ellipsis, cut
// between UTF-8 characters.
static const char *Shown(const char *filename)
{
    static char shown[PATH_SHOWN_MAX + 8];
    size_t length = strlen(filename);
    if (length <= PATH_SHOWN_MAX)
        return filename;
    size_t head = PATH_HEAD;
    while (head > 0 && (filename[head] & 0xC0) == 0x80)
        head--;
    size_t tail = length - (PATH_SHOWN_MAX - PATH_HEAD - (sizeof ELLIPSIS - 1));
    while (tail < length && (filename[tail] & 0xC0) == 0x80)
        tail++;
    snprintf(shown, sizeof shown, "%.*s%s%s", (int)head, filename, ELLIPSIS, filename + tail);
    return shown;
}

static int Failed_Into(char *report, const char *verb, const char *filename, const char *reason)
{
    snprintf(report, DATA_FILE_REPORT_SIZE, Translate_Text("DataFile", "Could not %s %s: %s"), verb, Shown(filename),
             reason);
    return 0;
}

static int Failed(const char *verb, const char *filename, const char *reason)
{
    return Failed_Into(dataFileReport, verb, filename, reason);
}

// ---------------------------------------------------------------------------------------------------
// Reports

// The bytes of the valid UTF-8 character at p (before end) that is no control character; 0 when
// there is none there.
static size_t Printable_Character(const unsigned char *p, const unsigned char *end)
{
    if (*p >= 0x20 && *p < 0x7F)
        return 1;
    size_t n = *p >= 0xC2 && *p < 0xE0 ? 2 : *p >= 0xE0 && *p < 0xF0 ? 3 : *p >= 0xF0 && *p < 0xF5 ? 4 : 0;
    if (n == 0 || (size_t)(end - p) < n)
        return 0;
    unsigned long code = *p & (0x7F >> n);
    for (size_t i = 1; i < n; i++) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (p[i] & 0x3F);
    }
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) || (code >= 0x80 && code < 0xA0)
        || code == 0xFEFF // a byte order mark out of place: seen
        || code == 0xAD || (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E)
        || (code >= 0x2060 && code <= 0x206F)) // invisible, or turning the text's direction
        return 0;
    return n;
}

void Escape_Text(const char *in, size_t length, char *out, size_t size)
{
    const unsigned char *p = (const unsigned char *)in, *end = p + length;
    size_t n = 0;
    while (p < end) {
        size_t k = Printable_Character(p, end);
        if (k > 0) {
            if (n + k >= size)
                break;
            memcpy(out + n, p, k);
        } else {
            k = 1;
            if (n + 4 >= size)
                break;
            snprintf(out + n, 5, "\\x%02X", *p);
            n += 3;
        }
        n += k;
        p += k;
    }
    if (size > 0)
        out[n] = '\0';
}

// The first QUOTE_MAX bytes of token, fit to be shown on one line (as Escape_Text has it), ending in
// an ellipsis when longer.
static void Quote_Token(const char *token, size_t length, char *quote, size_t size)
{
    size_t shown = length > QUOTE_MAX ? QUOTE_MAX : length;
    while (shown < length && shown > 0 && ((unsigned char)token[shown] & 0xC0) == 0x80)
        shown--; // not inside a character
    Escape_Text(token, shown, quote, size - (sizeof ELLIPSIS - 1));
    strcat(quote, length > shown ? ELLIPSIS : "");
}

void Format_Bad_Token_Report(char *report, size_t size, const char *filename, long line, const char *token,
                             size_t length)
{
    char quote[QUOTE_MAX * 4 + 4];
    Quote_Token(token, length, quote, sizeof quote);
    char over[48] = "";
    if (length > DATA_FILE_TOKEN_MAX)
        snprintf(over, sizeof over, Translate_Text("DataFile", " (over %d characters)"), DATA_FILE_TOKEN_MAX);
    snprintf(report, size, Translate_Text("DataFile", "Could not load %s: line %ld is not a number: \"%s\"%s"),
             Shown(filename), line, quote, over);
}

void Format_Not_Text_Report(char *report, size_t size, const char *filename, long long offset)
{
    snprintf(report, size,
             Translate_Text("DataFile", "Could not load %s: it is not a text file (a NUL byte at offset %lld)"),
             Shown(filename), offset);
}

// Says where the values went, and what of the file was left.
void Format_Load_Report(char *report, size_t size, const char *filename, const struct Load_Summary *found)
{
    const char *shown = Shown(filename);
    const int n = found->count;
    if (n == 0)
        snprintf(report, size, Translate_Text("DataFile", "No numbers in %s; nothing changed"), shown);
    else if (found->badLine)
        snprintf(report, size,
                 Translate_Text(
                     "DataFile",
                     "Loaded the first %d values from %s; the rest, from line %ld, is not numbers and was ignored"),
                 n, shown, found->badLine);
    else if (found->restUnread)
        snprintf(report, size,
                 Translate_Text("DataFile",
                                "Loaded the first %d values from %s; the rest, more than %d MiB, was not read"),
                 n, shown, DATA_FILE_REST_READ_MAX / (1024 * 1024));
    else if (found->beyond > 0)
        snprintf(report, size, Translate_Text("DataFile", "Loaded the first %d of %lld values from %s"), n,
                 SAMPLE_COUNT + found->beyond, shown);
    else if (n == SAMPLE_COUNT)
        snprintf(report, size, Translate_Text("DataFile", "Loaded %d values from %s into samples 0–%d"), n, shown,
                 SAMPLE_COUNT - 1);
    else if (n == 1)
        snprintf(report, size, Translate_Text("DataFile", "Loaded 1 value from %s into sample 0; samples 1–%d kept"),
                 shown, SAMPLE_COUNT - 1);
    else if (n == SAMPLE_COUNT - 1)
        snprintf(report, size, Translate_Text("DataFile", "Loaded %d values from %s into samples 0–%d; sample %d kept"),
                 n, shown, n - 1, SAMPLE_COUNT - 1);
    else
        snprintf(report, size,
                 Translate_Text("DataFile", "Loaded %d values from %s into samples 0–%d; samples %d–%d kept"), n, shown,
                 n - 1, n, SAMPLE_COUNT - 1);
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
    Platform_Save_Way how;
    const char *reason = Platform_Save_File(filename, text, length, &how);
    if (reason)
        return Failed(Translate_Text("DataFile", "save"), filename, reason);
    snprintf(dataFileReport, sizeof dataFileReport, Translate_Text("DataFile", "Saved %d samples to %s%s"),
             SAMPLE_COUNT, Shown(filename),
             how == PLATFORM_WRITTEN_IN_PLACE ? Translate_Text("DataFile", " (written in place)") : "");
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// Loading

static int Is_Space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r'); // tab, line feed, vertical tab, form feed, return
}

// The first byte from p on that is not white space (or end), with the line feeds passed added to line.
static const char *Skip_Space(const char *p, const char *end, long *line)
{
    // A short gap, as between the numbers of a column, byte by byte: a block test of it costs more
    // than the gap.
    const char *shortEnd = end - p > 16 ? p + 16 : end;
    for (; p < shortEnd && Is_Space((unsigned char)*p); p++)
        if (*p == '\n')
            ++*line;
    if (p < shortEnd || p == end)
        return p;
    // Whole blocks then, in a form compilers turn into vector code: a file of nothing but white
    // space then reads about as fast as the system hands it over.
    while (end - p >= 128) {
        unsigned char other = 0, feeds = 0;
        for (int i = 0; i < 128; i++) {
            unsigned char c = (unsigned char)p[i];
            other |= (unsigned char)(c != ' ' && (unsigned char)(c - '\t') > '\r' - '\t');
            feeds += (unsigned char)(c == '\n');
        }
        if (other)
            break;
        *line += feeds;
        p += 128;
    }
    for (; p < end && Is_Space((unsigned char)*p); p++)
        if (*p == '\n')
            ++*line;
    return p;
}

static int Is_Digit(unsigned char c)
{
    return (unsigned char)(c - '0') <= 9;
}

// The end of the plain decimal number at p ("-1.5", "2e-3", ".5", "5."): where it stops, if the
// bytes from p on begin with one, else p. Every such number is one strtod reads whole, so a value
// past the last sample, only counted, needs no converting; any other form is left to the parse.
static const char *Plain_Number_End(const char *p, const char *end)
{
    const char *q = p;
    if (q < end && (*q == '-' || *q == '+'))
        q++;
    const char *digits = q;
    while (q < end && Is_Digit((unsigned char)*q))
        q++;
    int mantissa = q > digits;
    if (q < end && *q == '.') {
        const char *fraction = ++q;
        while (q < end && Is_Digit((unsigned char)*q))
            q++;
        mantissa |= q > fraction;
    }
    if (!mantissa)
        return p;
    if (q < end && (*q == 'e' || *q == 'E')) {
        q++;
        if (q < end && (*q == '-' || *q == '+'))
            q++;
        const char *exponent = q;
        while (q < end && Is_Digit((unsigned char)*q))
            q++;
        if (q == exponent)
            return p; // "1e" is "1" and a tail: not a plain number as a whole
    }
    return q;
}

// The bytes a look read before the load (Take_Table_Look), taken before the file's: lookLeft of them
// at lookBytes, lookWhole when the file ends with them.
static char lookBytes[TABLE_LOOK_MAX + 1];
static size_t lookAt, lookLeft;
static int lookWhole;

// Reads into buffer, going on until at least `least` bytes have come or the file ends; the count,
// or -1 with *reason set.
static long long Read_At_Least(Platform_File file, char *buffer, size_t size, size_t least, const char **reason)
{
    size_t have = lookLeft < size ? lookLeft : size;
    memcpy(buffer, lookBytes + lookAt, have);
    lookAt += have;
    lookLeft -= have;
    if (have >= least || (lookWhole && lookLeft == 0)) // enough, or the end as the look found it
        return (long long)have;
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

// What a reading of the file has found so far.
struct Reading {
    double values[SAMPLE_COUNT];
    struct Load_Summary found;   // found.count of the values taken into values
    long long bytesRead, fullAt; // bytes read so far; and where the last sample's token ended
    char token[DATA_FILE_TOKEN_MAX + 1];
    size_t length; // of the token being read; DATA_FILE_TOKEN_MAX + 1 once it is too long
    long line, tokenLine;
    char *report; // DATA_FILE_REPORT_SIZE bytes, for why the file is not read
};

// Takes the token just read: the next value, or past the SAMPLE_COUNT-th one more number or the end
// of the numbers. 0 while reading goes on, 1 when the rest of the file need not be read, -1 when the
// file is not a data file (with r->report saying why). at: the file offset where the token ended.
static int Take_Token(struct Reading *r, const char *filename, long long at)
{
    double ignored;
    size_t length = r->length;
    r->length = 0;
    if (length <= DATA_FILE_TOKEN_MAX) {
        r->token[length] = '\0';
        if (Platform_Parse_Number(r->token, length,
                                  r->found.count < SAMPLE_COUNT ? &r->values[r->found.count] : &ignored)) {
            if (r->found.count < SAMPLE_COUNT) {
                if (++r->found.count == SAMPLE_COUNT)
                    r->fullAt = at;
            } else
                r->found.beyond++;
            return 0;
        }
    }
    if (r->found.count == SAMPLE_COUNT) {
        r->found.badLine = r->tokenLine;
        return 1;
    }
    Format_Bad_Token_Report(r->report, DATA_FILE_REPORT_SIZE, filename, r->tokenLine, r->token, length);
    return -1;
}

// Reads the file's numbers into r: the first SAMPLE_COUNT into r->values, the rest counted. Lines
// whose first non-blank character is '#' are comments (numpy and gnuplot write them); a '#'
// anywhere else is part of a token. A NUL byte, which no text holds, ends the reading as soon as it
// is reached: a file of zeros (a sparse hole behind a '#') is refused at once instead of read whole.
// 0, or -1 with r->report saying why the file is not read; -2 for text in UTF-16, not read here (the
// r->bytesRead bytes read of it left in chunk).
static char chunk[CHUNK_SIZE]; // too large for the stack of every system

static int Read_Values(Platform_File file, const char *filename, struct Reading *r)
{
    int lineBlank = 1; // nothing but white space yet on this line
    int inComment = 0;
    r->found.count = 0;
    r->found.beyond = 0;
    r->found.badLine = 0;
    r->bytesRead = r->fullAt = 0;
    r->found.restUnread = 0;
    r->length = 0;
    r->line = 1;
    r->tokenLine = 1;

    const char *reason = NULL;
    long long n = Read_At_Least(file, chunk, sizeof chunk, 3, &reason);
    size_t start = (n >= 3 && memcmp(chunk, BYTE_ORDER_MARK, 3) == 0) ? 3 : 0;
    if (n >= 2 && (memcmp(chunk, "\xFF\xFE", 2) == 0 || memcmp(chunk, "\xFE\xFF", 2) == 0)) {
        r->bytesRead = n;
        return -2; // UTF-16: for the table reader, which turns it into UTF-8
    }
    while (n > 0) {
        r->bytesRead += n;
        const long long chunkAt = r->bytesRead - n; // the file offset of chunk[0]
        const char *p = chunk + start;
        const char *nul = (const char *)memchr(p, '\0', (size_t)(n - (long long)start));
        const char *end = nul ? nul : chunk + n;
        while (p < end) {
            if (inComment) {
                p = (const char *)memchr(p, '\n', (size_t)(end - p));
                if (!p)
                    break;
                inComment = 0; // the line feed itself is counted as white space below
            }
            if (r->length == 0) {
                long before = r->line;
                p = Skip_Space(p, end, &r->line);
                if (r->line != before)
                    lineBlank = 1;
                if (p == end)
                    break;
                if (*p == '#' && lineBlank) {
                    inComment = 1;
                    continue;
                }
                lineBlank = 0;
                r->tokenLine = r->line;
                if (r->found.count == SAMPLE_COUNT) {
                    // Only counted: a plain number whole in this chunk is checked where it lies.
                    const char *q = Plain_Number_End(p, end);
                    if (q > p && q < end && Is_Space((unsigned char)*q) && q - p <= DATA_FILE_TOKEN_MAX) {
                        r->found.beyond++;
                        p = q;
                        continue;
                    }
                }
            }
            for (; p < end && !Is_Space((unsigned char)*p) && r->length <= DATA_FILE_TOKEN_MAX; p++)
                r->token[r->length++] = *p;
            if (p == end && r->length <= DATA_FILE_TOKEN_MAX)
                break; // the token may go on in the next chunk
            int taken = Take_Token(r, filename, chunkAt + (p - chunk));
            if (taken != 0)
                return taken < 0 ? -1 : 0;
        }
        if (nul) {
            Format_Not_Text_Report(r->report, DATA_FILE_REPORT_SIZE, filename, r->bytesRead - n + (nul - chunk));
            return -1;
        }
        if (dataFileProgress && dataFileProgress(r->bytesRead, Platform_File_Size(file)) != 0) {
            snprintf(r->report, DATA_FILE_REPORT_SIZE,
                     Translate_Text("DataFile", "Loading %s was cancelled; nothing changed"), Shown(filename));
            return -1;
        }
        start = 0;
        size_t want = sizeof chunk;
        if (r->found.count == SAMPLE_COUNT) {
            // Past the last sample at most DATA_FILE_REST_READ_MAX bytes are read, to count the rest.
            const long long left = r->fullAt + DATA_FILE_REST_READ_MAX - r->bytesRead;
            if (left <= 0) {
                const long long size = Platform_File_Size(file);
                r->found.restUnread = size < 0 || size > r->bytesRead;
                if (r->found.restUnread)
                    return 0;
                break;
            }
            if (left < (long long)want)
                want = (size_t)left;
        }
        n = Read_At_Least(file, chunk, want, 1, &reason);
    }
    if (n < 0)
        return Failed_Into(r->report, Translate_Text("DataFile", "load"), filename, reason) - 1;
    if (r->length > 0 && Take_Token(r, filename, r->bytesRead) < 0)
        return -1;
    return 0;
}

int Load_Data(const char *filename, double *into, int size, struct Load_Report *report)
{
    report->valuesLoaded = 0;
    Platform_File file;
    lookAt = 0;
    lookLeft = 0;
    lookWhole = 0;
    if (!Take_Table_Look(filename, lookBytes, sizeof lookBytes, &lookLeft, &file, &lookWhole)) {
        const char *reason = Platform_Open_File(filename, &file);
        if (reason)
            return Failed_Into(report->text, Translate_Text("DataFile", "load"), filename, reason);
    }
    // Read aside, so that a file that turns out not to be a data file leaves every value as it was.
    static struct Reading reading;
    reading.report = report->text;
    int result = Read_Values(file, filename, &reading);
    // What was read goes on to the UTF-16 reader with the open file: each file read once.
    const struct Begun_Read begun = {chunk, (size_t)reading.bytesRead, file, lookWhole && lookLeft == 0};
    lookLeft = 0;
    lookWhole = 0;
    if (result == -2)
        return Load_Wide_Data(filename, &begun, into, size, report);
    Platform_Close_File(file);
    if (result < 0)
        return 0;
    report->valuesLoaded = reading.found.count < size ? reading.found.count : size;
    memcpy(into, reading.values, (size_t)report->valuesLoaded * sizeof reading.values[0]);
    Format_Load_Report(report->text, sizeof report->text, filename, &reading.found);
    return 1;
}

int OpenData(const char *filename)
{
    dataFileValuesLoaded = 0;
    static struct Load_Report report;
    const int loaded = Load_Data(filename, data, SAMPLE_COUNT, &report);
    dataFileValuesLoaded = report.valuesLoaded;
    memcpy(dataFileReport, report.text, sizeof dataFileReport);
    return loaded;
}
