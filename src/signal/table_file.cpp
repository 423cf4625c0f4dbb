#include "table_file.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "data_file.h"
#include "file_platform.h"
#include "waveform.h"

struct Table_Layout tableLayout;

// Rows looked at, at most, to tell a table's layout.
#define LOOK_ROWS 200

static const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// One field of a row: where it is in the text, and whether it was in double quotes (then "" stands
// for one quote inside it); junk when text follows its closing quote ("1"234), which makes it no
// field RFC 4180 knows and so no number.
struct Field {
    const char *text;
    size_t length;
    int quoted;
    int junk;
};

// A row's fields; one more than a table may have, to tell a row that is too wide.
static struct Field fields[TABLE_COLUMNS_MAX + 1];
static struct Field firstFields[TABLE_COLUMNS_MAX + 1];

// The text read, in UTF-8 without a byte order mark: UTF-16 grows by half at most as UTF-8.
static char text[TABLE_READ_MAX / 2 * 3 + 8];
// A UTF-16 file's bytes, before they become text.
static char wide[TABLE_READ_MAX + 1];

static size_t Put_Utf8(char *out, unsigned long code)
{
    if (code < 0x80) {
        out[0] = (char)code;
        return 1;
    }
    if (code < 0x800) {
        out[0] = (char)(0xC0 | (code >> 6));
        out[1] = (char)(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = (char)(0xE0 | (code >> 12));
        out[1] = (char)(0x80 | ((code >> 6) & 0x3F));
        out[2] = (char)(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = (char)(0xF0 | (code >> 18));
    out[1] = (char)(0x80 | ((code >> 12) & 0x3F));
    out[2] = (char)(0x80 | ((code >> 6) & 0x3F));
    out[3] = (char)(0x80 | (code & 0x3F));
    return 4;
}

// The length bytes of UTF-16 (big-endian when big) after the byte order mark, as UTF-8 into text: its
// length. A unit cut off at the end of what was read is left out; a lone surrogate becomes U+FFFD. A
// NUL character's offset in the file goes to *nulAt.
static size_t From_Utf16(const unsigned char *in, size_t length, int big, long long *nulAt)
{
    size_t n = 0;
    for (size_t i = 0; i + 1 < length; i += 2) {
        unsigned long unit = big ? (in[i] << 8 | in[i + 1]) : (in[i + 1] << 8 | in[i]);
        if (unit >= 0xD800 && unit < 0xDC00) {
            if (i + 3 >= length)
                break;
            unsigned long low = big ? (in[i + 2] << 8 | in[i + 3]) : (in[i + 3] << 8 | in[i + 2]);
            if (low >= 0xDC00 && low < 0xE000) {
                n += Put_Utf8(text + n, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
            unit = 0xFFFD;
        } else if (unit >= 0xDC00 && unit < 0xE000)
            unit = 0xFFFD;
        if (unit == 0 && *nulAt < 0)
            *nulAt = (long long)i + 2;
        n += Put_Utf8(text + n, unit);
    }
    return n;
}

// Where the text read in part ends on a record boundary: after its last line feed outside double
// quotes (one an even number of quotes follows from the start), else after its last line feed.
static size_t Whole_Records(size_t length)
{
    size_t lastFeed = 0, lastOutside = 0;
    int inside = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] == '"')
            inside = !inside;
        else if (text[i] == '\n') {
            lastFeed = i + 1;
            if (!inside)
                lastOutside = i + 1;
        }
    }
    return lastOutside ? lastOutside : lastFeed;
}

// The looks kept for the loads that follow them (Hand_Looks_To_Loads): the bytes each read and its
// file, still open where the look stopped. Two, for a reference and a file looked at in one run.
#define LOOKS_KEPT 2
#define LOOK_NAME_MAX 4096
static struct Look {
    char name[LOOK_NAME_MAX];
    char bytes[TABLE_LOOK_MAX + 1];
    size_t length;
    int whole; // the look read the file to its end
    Platform_File file;
    int kept;
} looks[LOOKS_KEPT];
static int handingLooks;
static int nextLook;

void Hand_Looks_To_Loads(int on)
{
    handingLooks = on;
    if (on)
        return;
    for (int i = 0; i < LOOKS_KEPT; i++)
        if (looks[i].kept) {
            Platform_Close_File(looks[i].file);
            looks[i].kept = 0;
        }
}

int Take_Table_Look(const char *filename, char *into, size_t room, size_t *length, Platform_File *file, int *whole)
{
    for (int i = 0; i < LOOKS_KEPT; i++)
        if (looks[i].kept && strcmp(looks[i].name, filename) == 0 && looks[i].length <= room) {
            memcpy(into, looks[i].bytes, looks[i].length);
            *length = looks[i].length;
            *file = looks[i].file;
            *whole = looks[i].whole;
            looks[i].kept = 0;
            return 1;
        }
    return 0;
}

// Keeps the bytes a look read and its open file for the next load of filename: 1; 0 when handing
// is off or the name too long to keep, the file then to be closed by the caller.
static int Keep_Look(const char *filename, const char *bytes, size_t length, Platform_File file, int whole)
{
    if (!handingLooks || strlen(filename) >= LOOK_NAME_MAX || length > sizeof looks[0].bytes)
        return 0;
    struct Look *look = &looks[nextLook];
    nextLook = (nextLook + 1) % LOOKS_KEPT;
    if (look->kept)
        Platform_Close_File(look->file);
    strcpy(look->name, filename);
    memcpy(look->bytes, bytes, length);
    look->length = length;
    look->whole = whole;
    look->file = file;
    look->kept = 1;
    return 1;
}

// Reads at most limit bytes of filename into text, as UTF-8: NULL with *length set, *whole saying
// whether that was all of it and *nulAt the offset in the file of the first NUL character (-1: none),
// or the reason it cannot be read. Text read in part ends on a record boundary; a text that ends its
// lines with CR alone (old Mac files) has them as line feeds.
// A look (keep) is kept for the load that follows it when handing is on; a load takes a kept look's
// bytes and reads only what follows them, or begun's (not NULL) when another reader began the file.
static const char *Read_Text(const char *filename, size_t limit, size_t *length, int *whole, long long *nulAt, int keep,
                             const struct Begun_Read *begun)
{
    Platform_File file;
    size_t have = 0;
    *whole = 0;
    const char *reason = NULL;
    if (begun) {
        have = begun->length < limit + 1 ? begun->length : limit + 1;
        memcpy(wide, begun->bytes, have);
        file = begun->file;
        *whole = begun->whole && have == begun->length;
    } else if (!Take_Table_Look(filename, wide, limit + 1, &have, &file, whole))
        reason = Platform_Open_File(filename, &file);
    if (reason)
        return reason;
    while (!*whole && have <= limit) {
        // One byte more than the limit, to know whether there is more.
        long long n = Platform_Read_File(file, wide + have, limit + 1 - have, &reason);
        if (n < 0) {
            Platform_Close_File(file);
            return reason;
        }
        if (n == 0) {
            *whole = 1;
            break;
        }
        have += (size_t)n;
    }
    if (!keep || !Keep_Look(filename, wide, have, file, *whole))
        Platform_Close_File(file);
    if (have > limit)
        have = limit;
    const unsigned char *bytes = (const unsigned char *)wide;
    *nulAt = -1;
    if (have >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        *length = From_Utf16(bytes + 2, have - 2, bytes[0] == 0xFE, nulAt);
    else {
        size_t start = (have >= 3 && memcmp(wide, BYTE_ORDER_MARK, 3) == 0) ? 3 : 0;
        memcpy(text, wide + start, have - start);
        *length = have - start;
        const char *nul = (const char *)memchr(text, 0, *length);
        if (nul)
            *nulAt = (long long)(nul - text) + (long long)start;
    }
    if (!memchr(text, '\n', *length))
        for (size_t i = 0; i < *length; i++)
            if (text[i] == '\r')
                text[i] = '\n';
    if (!*whole) // the last line may be cut short
        *length = Whole_Records(*length);
    return NULL;
}

static int Is_Blank(char c, char delimiter)
{
    return c == ' ' || c == '\r' || c == '\v' || c == '\f' || (c == '\t' && delimiter != '\t');
}

// Where the rows are being read, and what the last comment line before the row said.
struct Rows {
    const char *p, *end;
    char delimiter;
    long line;           // of p
    long rowLine;        // where the last row read starts
    const char *comment; // the text after '#' of the last comment line before that row; NULL: none
    size_t commentLength;
    int begun; // a row has been read: a '#' line is a comment now only when a blank follows the '#'
};

static void Start_Rows(struct Rows *rows, const char *begin, const char *end, char delimiter)
{
    rows->p = begin;
    rows->end = end;
    rows->delimiter = delimiter;
    rows->line = 1;
    rows->rowLine = 0;
    rows->comment = NULL;
    rows->commentLength = 0;
    rows->begun = 0;
}

// Whether the line at q is a comment: before the first row, any line whose first non-blank
// character is '#' (numpy's and gnuplot's headers); once rows have begun, only a '#' followed by a
// blank or the line's end (numpy's footer, gnuplot's "# Curve 1 of 2"), so that a row starting with
// a spreadsheet's "#N/A" or an ID "#12" stays a row. Excel's "sep=;" first line counts as one too.
static int Is_Comment(const struct Rows *rows, const char *q)
{
    const char *end = rows->end;
    if (rows->line == 1 && !rows->begun && end - q >= 5 && memcmp(q, "sep=", 4) == 0 && q[4] != '\n' && q[4] != '\r'
        && (end - q == 5 || q[5] == '\n' || q[5] == '\r'))
        return 1;
    if (*q != '#')
        return 0;
    return !rows->begun || q + 1 == end || Is_Blank(q[1], 0) || q[1] == '\t' || q[1] == '\n';
}

// One field from q on, which is not blank: quoted as RFC 4180 has it, or up to the delimiter (any
// blank, when the delimiter is spaces) or the line's end.
static const char *Read_Field(struct Rows *rows, const char *q, struct Field *field)
{
    const char *end = rows->end;
    const int spaces = rows->delimiter == ' ';
    field->junk = 0;
    if (*q == '"') {
        field->text = ++q;
        field->quoted = 1;
        while (q < end && !(*q == '"' && (q + 1 == end || q[1] != '"'))) {
            if (*q == '"')
                q++; // "" is one quote
            else if (*q == '\n')
                rows->line++;
            q++;
        }
        field->length = (size_t)(q - field->text);
        if (q < end)
            q++;
        // Anything but blanks between the closing quote and the delimiter spoils the field, which is
        // then shown as the file has it.
        const char *open = field->text - 1;
        while (q < end && *q != '\n' && (spaces ? !Is_Blank(*q, ' ') && *q != '\t' : *q != rows->delimiter)) {
            field->junk |= !Is_Blank(*q, rows->delimiter);
            q++;
        }
        if (field->junk) {
            field->text = open;
            field->length = (size_t)(q - open);
            field->quoted = 0;
        }
        return q;
    }
    field->text = q;
    field->quoted = 0;
    if (spaces)
        while (q < end && *q != '\n' && !Is_Blank(*q, ' ') && *q != '\t')
            q++;
    else
        while (q < end && *q != '\n' && *q != rows->delimiter)
            q++;
    const char *last = q;
    while (last > field->text && Is_Blank(last[-1], rows->delimiter))
        last--;
    field->length = (size_t)(last - field->text);
    return q;
}

// The next row's fields into into (at most TABLE_COLUMNS_MAX + 1 of them kept; the count is the
// row's own): their count, or 0 when no row is left. Blank lines and comment lines are passed over.
static int Next_Row(struct Rows *rows, struct Field *into)
{
    const char *end = rows->end;
    rows->comment = NULL;
    for (;;) {
        const char *q = rows->p;
        while (q < end && (Is_Blank(*q, 0) || *q == '\t'))
            q++;
        if (q == end) {
            rows->p = end;
            return 0;
        }
        if (*q == '\n' || Is_Comment(rows, q)) {
            const char *lineEnd = (const char *)memchr(q, '\n', (size_t)(end - q));
            if (*q == '#') {
                rows->comment = q + 1;
                rows->commentLength = (size_t)((lineEnd ? lineEnd : end) - rows->comment);
            }
            rows->p = lineEnd ? lineEnd + 1 : end;
            rows->line++;
            continue;
        }
        break;
    }
    rows->begun = 1;
    rows->rowLine = rows->line;
    int count = 0;
    const char *q = rows->p;
    for (;;) {
        while (q < end && Is_Blank(*q, rows->delimiter) && !(rows->delimiter == ' ' && *q == '\n'))
            q++;
        if (rows->delimiter == ' ' && (q == end || *q == '\n'))
            break;
        struct Field field;
        q = Read_Field(rows, q, &field);
        if (count <= TABLE_COLUMNS_MAX)
            into[count] = field;
        count++;
        if (rows->delimiter == ' ')
            continue;
        if (q < end && *q == rows->delimiter) {
            q++;
            continue;
        }
        break;
    }
    while (q < end && *q != '\n')
        q++;
    rows->p = q < end ? q + 1 : end;
    rows->line++;
    return count;
}

// The bytes of a UTF-8 character that starts with lead: 1 for a byte that starts none.
static size_t Utf8_Length(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

static const unsigned long long HASH_START = 14695981039346656037ull;
static unsigned long long Hash_Byte(unsigned long long hash, char c)
{
    return (hash ^ (unsigned char)c) * 1099511628211ull;
}

// The field's text without quotes ("" as one quote) and the blanks round it, cut to size - 1 bytes
// between UTF-8 characters: its whole length, which may be more than was kept, with a hash of the
// whole text in *hash (when not NULL).
static size_t Field_Text(const struct Field *field, char *out, size_t size, unsigned long long *hash)
{
    size_t n = 0, length = 0;
    unsigned long long h = HASH_START;
    const char *p = field->text, *end = field->text + field->length;
    while (p < end && (*p == ' ' || *p == '\t'))
        p++;
    while (end > p && (end[-1] == ' ' || end[-1] == '\t'))
        end--;
    for (; p < end; p++) {
        if (field->quoted && *p == '"' && p + 1 < end && p[1] == '"')
            p++;
        if (n + 1 < size)
            out[n++] = *p;
        h = Hash_Byte(h, *p);
        length++;
    }
    if (length > n && n > 0) { // cut: not inside a character
        size_t start = n - 1;
        while (start > 0 && ((unsigned char)out[start] & 0xC0) == 0x80)
            start--;
        if (start + Utf8_Length((unsigned char)out[start]) > n)
            n = start;
    }
    if (size > 0)
        out[n] = '\0';
    if (hash)
        *hash = h;
    return length;
}

// The field as a number: 1 with *value set and *mark the decimal mark it writes ('.', ',' or 0 for
// none), or 0. A decimal comma is taken in a semicolon or tab table, and in a quoted field of a comma
// table (LibreOffice's German CSV: "-0,25"), where it cannot be a delimiter.
static int Field_Value(const struct Field *field, char delimiter, double *value, char *mark)
{
    char number[DATA_FILE_TOKEN_MAX + 1];
    size_t length = Field_Text(field, number, sizeof number, NULL);
    // strtod would pass over white space that a quoted field keeps ("\n1"): that is no number.
    if (field->junk || length == 0 || length > DATA_FILE_TOKEN_MAX || Is_Blank(number[0], 0) || number[0] == '\t'
        || number[0] == '\n')
        return 0;
    *mark = strchr(number, '.') ? '.' : 0;
    if (Platform_Parse_Number(number, length, value))
        return 1;
    if (!(delimiter == ';' || delimiter == '\t' || (delimiter == ',' && field->quoted)))
        return 0;
    char *comma = strchr(number, ',');
    if (!comma || strchr(comma + 1, ',') || strchr(number, '.'))
        return 0;
    *comma = '.';
    *mark = ',';
    return Platform_Parse_Number(number, length, value);
}

static int Is_Number(const struct Field *field, char delimiter)
{
    double value;
    char mark;
    return Field_Value(field, delimiter, &value, &mark);
}

static char Decimal_For(char delimiter)
{
    return delimiter == ';' || delimiter == '\t' ? ',' : '.';
}

// How well delimiter splits the text into a table: the share of its columns that are numbers in
// every row (in thousandths), or 0 when it makes no table. *columns and *headerLine as found; a
// first row one field short of the rows below it is a header over row names (R's write.table). When
// the rows are all wider than a table may be, *tooWide is their width.
static int Try_Delimiter(const char *begin, const char *end, char delimiter, int *columns, long *headerLine,
                         int *tooWide)
{
    static int numeric[TABLE_COLUMNS_MAX + 1];
    struct Rows rows;
    Start_Rows(&rows, begin, end, delimiter);
    int firstCount = Next_Row(&rows, firstFields);
    long firstLine = rows.rowLine;
    int count = firstCount > 0 ? Next_Row(&rows, fields) : 0;
    int overRowNames = 0; // a row one short that holds a name
    if (count >= 2 && count == firstCount + 1)
        for (int j = 0; j < firstCount; j++)
            overRowNames |= !Is_Number(&firstFields[j], delimiter);
    const int n = overRowNames ? count : firstCount;
    if (n < 2 || count == 0)
        return 0;
    if (n > TABLE_COLUMNS_MAX) {
        while (count == n)
            count = Next_Row(&rows, fields);
        if (count == 0)
            *tooWide = n;
        return 0;
    }
    for (int j = 0; j < n; j++)
        numeric[j] = 1;
    int dataRows = 0;
    for (int row = 1; row < LOOK_ROWS && count > 0; row++, count = Next_Row(&rows, fields)) {
        if (count != n)
            return 0;
        dataRows++;
        for (int j = 0; j < n; j++)
            numeric[j] = numeric[j] && Is_Number(&fields[j], delimiter);
    }
    // The first row is a row of names when it is not numbers where every other row is.
    int header = overRowNames;
    for (int j = 0; j < n && !header; j++)
        header |= numeric[j] && !Is_Number(&firstFields[j], delimiter);
    if (!header) {
        dataRows++;
        for (int j = 0; j < n; j++)
            numeric[j] = numeric[j] && Is_Number(&firstFields[j], delimiter);
    }
    if (dataRows < (header ? 1 : 2))
        return 0;
    int numericColumns = 0;
    for (int j = 0; j < n; j++)
        numericColumns += numeric[j];
    if (numericColumns == 0)
        return 0;
    *columns = n;
    *headerLine = header ? firstLine : 0;
    return 1 + numericColumns * 1000 / n;
}

// A column of numbers under one line that is not a number (pandas' or a spreadsheet's "value"): 1
// with *headerLine set, else 0. Its rows are split at commas, so a name may hold blanks.
static int Try_One_Column(const char *begin, const char *end, long *headerLine)
{
    struct Rows rows;
    Start_Rows(&rows, begin, end, ',');
    if (Next_Row(&rows, firstFields) != 1 || Is_Number(&firstFields[0], ','))
        return 0;
    *headerLine = rows.rowLine;
    int dataRows = 0;
    for (int count; dataRows < LOOK_ROWS && (count = Next_Row(&rows, fields)) > 0; dataRows++)
        if (count != 1 || !Is_Number(&fields[0], ','))
            return 0;
    return dataRows > 0;
}

static void Keep_Name(int column, const struct Field *field)
{
    tableLayout.nameLengths[column] = Field_Text(field, tableLayout.names[column], TABLE_NAME_SIZE,
                                                 &tableLayout.nameHashes[column]);
}

// Names from the last comment line before the first row, when it splits into as many words as the
// table has columns (gnuplot's "# x y type", numpy's header="time,value").
static void Names_From_Comment(const char *comment, size_t length)
{
    struct Rows rows;
    Start_Rows(&rows, comment, comment + length, tableLayout.delimiter);
    while (rows.p < rows.end && (*rows.p == ' ' || *rows.p == '\t'))
        rows.p++;
    if (Next_Row(&rows, fields) != tableLayout.columns || rows.p != rows.end)
        return;
    for (int j = 0; j < tableLayout.columns; j++)
        Keep_Name(j, &fields[j]);
}

static void Fill_Layout(const char *begin, const char *end)
{
    struct Rows rows;
    Start_Rows(&rows, begin, end, tableLayout.delimiter);
    memset(tableLayout.names, 0, sizeof tableLayout.names);
    memset(tableLayout.nameLengths, 0, sizeof tableLayout.nameLengths);
    for (int j = 0; j < TABLE_COLUMNS_MAX; j++)
        tableLayout.nameHashes[j] = HASH_START;
    tableLayout.previewRows = 0;
    int shown = tableLayout.columns < TABLE_PREVIEW_COLUMNS ? tableLayout.columns : TABLE_PREVIEW_COLUMNS;
    for (int count; tableLayout.previewRows < TABLE_PREVIEW_ROWS && (count = Next_Row(&rows, fields)) > 0;) {
        if (rows.rowLine == tableLayout.headerLine) {
            // A header one short names the columns after the row names.
            const int first = count == tableLayout.columns - 1 ? 1 : 0;
            for (int j = 0; j < count && first + j < tableLayout.columns; j++)
                Keep_Name(first + j, &fields[j]);
            continue;
        }
        const int r = tableLayout.previewRows++;
        tableLayout.previewLines[r] = rows.rowLine;
        for (int j = 0; j < shown; j++)
            Field_Text(&fields[j], tableLayout.preview[r][j], TABLE_CELL_SIZE, NULL);
        if (r == 0 && tableLayout.headerLine == 0 && rows.comment)
            Names_From_Comment(rows.comment, rows.commentLength);
    }
}

int Find_Table_Layout(const char *filename)
{
    size_t length;
    int whole;
    long long nulAt;
    const char *reason = Read_Text(filename, TABLE_LOOK_MAX, &length, &whole, &nulAt, 1, NULL);
    if (reason) {
        snprintf(dataFileReport, sizeof dataFileReport, Translate_Text("DataFile", "Could not load %s: %s"), filename,
                 reason);
        return -1;
    }
    // No text holds a NUL byte: such a file is left to the data-file reader, which refuses it naming
    // where the byte is.
    if (nulAt >= 0)
        return 0;
    const char *end = text + length;
    // As spreadsheets do: the delimiter that makes the most of the table's columns numbers; on a tie
    // the one that is least likely to be a part of a field. Excel's "sep=;" line names it.
    char candidates[] = {'\t', ';', ',', ' '};
    size_t tried = sizeof candidates;
    if (length >= 5 && memcmp(text, "sep=", 4) == 0 && memchr(candidates, text[4], sizeof candidates)
        && (length == 5 || text[5] == '\n' || text[5] == '\r')) {
        candidates[0] = text[4];
        tried = 1;
    }
    int best = 0, tooWide = 0;
    for (size_t i = 0; i < tried; i++) {
        const char delimiter = candidates[i];
        int columns = 0, wide = 0;
        long headerLine = 0;
        int score = Try_Delimiter(text, end, delimiter, &columns, &headerLine, &wide);
        // Numbers in rows of blanks read in reading order as a data file still; other wide rows are
        // a table that cannot be taken.
        if (delimiter != ' ' && wide > tooWide)
            tooWide = wide;
        if (score > best) {
            best = score;
            tableLayout.delimiter = delimiter;
            tableLayout.decimal = Decimal_For(delimiter);
            tableLayout.columns = columns;
            tableLayout.headerLine = headerLine;
        }
    }
    if (best == 0 && tooWide > 0) {
        snprintf(dataFileReport, sizeof dataFileReport,
                 Translate_Text("DataFile",
                                "Could not load %s: its rows have %d fields, more than the %d columns "
                                "a table may have"),
                 filename, tooWide, TABLE_COLUMNS_MAX);
        return -1;
    }
    if (best == 0) {
        long headerLine = 0;
        if (!Try_One_Column(text, end, &headerLine))
            return 0;
        tableLayout.delimiter = ',';
        tableLayout.decimal = '.';
        tableLayout.columns = 1;
        tableLayout.headerLine = headerLine;
    }
    Fill_Layout(text, end);
    return 1;
}

int Find_Table_Column(const char *name)
{
    int number = 0;
    const char *p = name;
    for (; *p >= '0' && *p <= '9' && number <= TABLE_COLUMNS_MAX; p++)
        number = number * 10 + (*p - '0');
    if (*p == '\0' && p != name)
        return number >= 1 && number <= tableLayout.columns ? number : 0;
    if (strcmp(name, "all") == 0)
        return TABLE_READING_ORDER;
    // The whole name, even where the layout kept only its first bytes.
    unsigned long long hash = HASH_START;
    for (p = name; *p; p++)
        hash = Hash_Byte(hash, *p);
    for (int j = 0; j < tableLayout.columns; j++)
        if (tableLayout.nameLengths[j] == (size_t)(p - name) && tableLayout.nameHashes[j] == hash
            && strncmp(tableLayout.names[j], name, strlen(tableLayout.names[j])) == 0)
            return j + 1;
    return 0;
}

void Describe_Table_Columns(char *out, size_t size, const char *filename)
{
    int n = snprintf(out, size, Translate_Text("DataFile", "%s has %d columns ("), filename, tableLayout.columns);
    for (int j = 0; j < tableLayout.columns && n >= 0 && (size_t)n < size; j++) {
        char name[TABLE_NAME_SIZE * 4];
        Escape_Text(tableLayout.names[j], strlen(tableLayout.names[j]), name, sizeof name);
        n += snprintf(out + n, size - (size_t)n, "%s%d%s%s", j ? ", " : "", j + 1, *name ? " " : "", name);
    }
    if (n >= 0 && (size_t)n < size)
        snprintf(out + n, size - (size_t)n, ")");
}

const char *Table_Delimiter_Name(char delimiter)
{
    switch (delimiter) {
    case '\t':
        return Translate_Text("DataFile", "tab");
    case ';':
        return Translate_Text("DataFile", "semicolon");
    case ',':
        return Translate_Text("DataFile", "comma");
    default:
        return Translate_Text("DataFile", "spaces");
    }
}

// gnuplot's `set table` marks an undefined point "u" in its last column, "type", with a made-up value
// in the column before it: that value is no sample, but a gap (NaN).
static int Is_Undefined_Point(const struct Table_Layout *layout, int column)
{
    const int type = layout->columns - 1;
    if (column != type || strcmp(layout->names[type], "type") != 0)
        return 0;
    char mark[4];
    return Field_Text(&fields[type], mark, sizeof mark, NULL) == 1 && mark[0] == 'u';
}

// The decimal mark each column read writes, and the line where it first did: a column that writes
// both is refused, since one of them then means something else ("1.234" a thousand and more).
static char marks[TABLE_COLUMNS_MAX];
static long markLines[TABLE_COLUMNS_MAX];

static int Same_Mark(int j, char mark, long line, const char *described, struct Load_Report *report)
{
    if (mark == 0)
        return 1;
    if (marks[j] == 0) {
        marks[j] = mark;
        markLines[j] = line;
        return 1;
    }
    if (marks[j] == mark)
        return 1;
    snprintf(report->text, sizeof report->text,
             Translate_Text("DataFile",
                            "Could not load %s: line %ld writes the decimal mark \"%c\" where line %ld "
                            "writes \"%c\""),
             described, line, mark, markLines[j], marks[j]);
    return 0;
}

// Load_Table_Column, from the bytes another reader began with when begun is not NULL.
static int Load_Column(const char *filename, const struct Table_Layout *layout, int column, int skipRows, double *into,
                       int size, struct Load_Report *report, const struct Begun_Read *begun)
{
    report->valuesLoaded = 0;
    const int inOrder = column == TABLE_READING_ORDER;
    char described[DATA_FILE_REPORT_SIZE / 2];
    char name[TABLE_NAME_SIZE * 4] = "";
    if (column >= 1 && column <= layout->columns)
        Escape_Text(layout->names[column - 1], strlen(layout->names[column - 1]), name, sizeof name);
    if (inOrder)
        snprintf(described, sizeof described, "%s", filename);
    else
        snprintf(described, sizeof described,
                 *name ? Translate_Text("DataFile", "column %d (%s) of %s")
                       : Translate_Text("DataFile", "column %d of %s%s"),
                 column, *name ? name : filename, *name ? filename : "");
    if (!inOrder && (column < 1 || column > layout->columns)) {
        snprintf(report->text, sizeof report->text, Translate_Text("DataFile", "Could not load %s: it has %d columns"),
                 described, layout->columns);
        if (begun)
            Platform_Close_File(begun->file);
        return 0;
    }
    size_t length;
    int whole;
    long long nulAt;
    const char *reason = Read_Text(filename, TABLE_READ_MAX, &length, &whole, &nulAt, 0, begun);
    if (reason) {
        snprintf(report->text, sizeof report->text, Translate_Text("DataFile", "Could not load %s: %s"), described,
                 reason);
        return 0;
    }
    if (nulAt >= 0) {
        Format_Not_Text_Report(report->text, sizeof report->text, filename, nulAt);
        return 0;
    }
    memset(marks, 0, sizeof marks);
    // Read aside, so that a column that turns out not to be numbers leaves every sample as it was.
    static double values[SAMPLE_COUNT];
    struct Load_Summary found = {0, 0, 0, 0};
    const char *fullAt = NULL;
    struct Rows rows;
    Start_Rows(&rows, text, text + length, layout->delimiter);
    for (int count; (count = Next_Row(&rows, fields)) > 0 && found.badLine == 0;) {
        if (rows.rowLine == layout->headerLine)
            continue;
        if (skipRows > 0) {
            skipRows--;
            continue;
        }
        if (found.count == SAMPLE_COUNT && rows.p - fullAt > DATA_FILE_REST_READ_MAX) {
            found.restUnread = 1;
            break;
        }
        if (!inOrder && count != layout->columns) {
            if (found.count == SAMPLE_COUNT) {
                found.badLine = rows.rowLine;
                break;
            }
            snprintf(report->text, sizeof report->text,
                     Translate_Text("DataFile", "Could not load %s: line %ld has %d fields, not %d"), described,
                     rows.rowLine, count, layout->columns);
            return 0;
        }
        if (inOrder && count > TABLE_COLUMNS_MAX) { // its fields past the ones kept would be lost
            if (found.count == SAMPLE_COUNT) {
                found.badLine = rows.rowLine;
                break;
            }
            snprintf(report->text, sizeof report->text,
                     Translate_Text("DataFile", "Could not load %s: line %ld has %d fields, more than %d"), described,
                     rows.rowLine, count, TABLE_COLUMNS_MAX);
            return 0;
        }
        const int first = inOrder ? 0 : column - 1;
        const int last = inOrder ? count : column;
        for (int j = first; j < last; j++) {
            double value;
            char mark = 0;
            int good = Field_Value(&fields[j], layout->delimiter, &value, &mark);
            if (!inOrder && Is_Undefined_Point(layout, j + 1)) {
                good = 1;
                value = NAN;
            }
            if (found.count == SAMPLE_COUNT) {
                if (!good) {
                    found.badLine = rows.rowLine;
                    break;
                }
                found.beyond++;
                continue;
            }
            if (!good) {
                char token[DATA_FILE_TOKEN_MAX + 1];
                size_t tokenLength = Field_Text(&fields[j], token, sizeof token, NULL);
                Format_Bad_Token_Report(report->text, sizeof report->text, described, rows.rowLine, token, tokenLength);
                return 0;
            }
            if (!Same_Mark(j, mark, rows.rowLine, described, report))
                return 0;
            values[found.count++] = value;
            if (found.count == SAMPLE_COUNT)
                fullAt = rows.p;
        }
    }
    if (!whole && !found.restUnread && found.badLine == 0) {
        if (found.count < SAMPLE_COUNT) {
            snprintf(report->text, sizeof report->text,
                     Translate_Text("DataFile", "Could not load %s: it holds fewer than %d rows in its first %d MiB"),
                     described, SAMPLE_COUNT, TABLE_READ_MAX / (1024 * 1024));
            return 0;
        }
        found.restUnread = 1;
    }
    report->valuesLoaded = found.count < size ? found.count : size;
    memcpy(into, values, (size_t)report->valuesLoaded * sizeof values[0]);
    Format_Load_Report(report->text, sizeof report->text, described, &found);
    return 1;
}

int Load_Table_Column(const char *filename, const struct Table_Layout *layout, int column, int skipRows, double *into,
                      int size, struct Load_Report *report)
{
    return Load_Column(filename, layout, column, skipRows, into, size, report, NULL);
}

int OpenTableColumn(const char *filename, int column, int skipRows)
{
    dataFileValuesLoaded = 0;
    static struct Load_Report report;
    const int loaded = Load_Table_Column(filename, &tableLayout, column, skipRows, data, SAMPLE_COUNT, &report);
    dataFileValuesLoaded = report.valuesLoaded;
    memcpy(dataFileReport, report.text, sizeof dataFileReport);
    return loaded;
}

int Load_Wide_Data(const char *filename, const struct Begun_Read *begun, double *into, int size,
                   struct Load_Report *report)
{
    static struct Table_Layout numbers; // one number after another, blanks between
    numbers.delimiter = ' ';
    numbers.decimal = '.';
    numbers.columns = 0;
    numbers.headerLine = 0;
    return Load_Column(filename, &numbers, TABLE_READING_ORDER, 0, into, size, report, begun);
}
