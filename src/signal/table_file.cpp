#include "table_file.h"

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
// for one quote inside it).
struct Field {
    const char *text;
    size_t length;
    int quoted;
};

// A row's fields; one more than a table may have, to tell a row that is too wide.
static struct Field fields[TABLE_COLUMNS_MAX + 1];
static struct Field firstFields[TABLE_COLUMNS_MAX + 1];

// The text read: the file's first bytes, without a byte order mark.
static char text[TABLE_READ_MAX + 1];

// Reads at most limit bytes of filename into text: NULL with *length set and *whole saying whether
// that was all of it, or the reason it cannot be read.
static const char *Read_Text(const char *filename, size_t limit, size_t *length, int *whole)
{
    Platform_File file;
    const char *reason = Platform_Open_File(filename, &file);
    if (reason)
        return reason;
    size_t have = 0;
    *whole = 0;
    for (;;) {
        // One byte more than the limit, to know whether there is more.
        long long n = Platform_Read_File(file, text + have, limit + 1 - have, &reason);
        if (n < 0) {
            Platform_Close_File(file);
            return reason;
        }
        if (n == 0) {
            *whole = 1;
            break;
        }
        have += (size_t)n;
        if (have > limit) {
            have = limit;
            break;
        }
    }
    Platform_Close_File(file);
    size_t start = (have >= 3 && memcmp(text, BYTE_ORDER_MARK, 3) == 0) ? 3 : 0;
    memmove(text, text + start, have - start);
    *length = have - start;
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
}

// One field from q on, which is not blank: quoted as RFC 4180 has it, or up to the delimiter or the
// line's end.
static const char *Read_Field(struct Rows *rows, const char *q, struct Field *field)
{
    const char *end = rows->end;
    if (*q == '"' && rows->delimiter != ' ') {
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
        // Whatever stands between the closing quote and the delimiter belongs to no field.
        while (q < end && *q != rows->delimiter && *q != '\n')
            q++;
        return q;
    }
    field->text = q;
    field->quoted = 0;
    if (rows->delimiter == ' ')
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

// The next row's fields into into (at most TABLE_COLUMNS_MAX + 1 of them; a wider row counts as that
// many): their count, or 0 when no row is left. Blank lines and lines whose first non-blank
// character is '#' are passed over.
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
        if (*q == '\n' || *q == '#') {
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
        count += count <= TABLE_COLUMNS_MAX;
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

// The field's text without quotes ("" as one quote) and the blanks round it, cut to size - 1 bytes:
// its length, which may be more than was kept.
static size_t Field_Text(const struct Field *field, char *out, size_t size)
{
    size_t n = 0, length = 0;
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
        length++;
    }
    if (size > 0)
        out[n] = '\0';
    return length;
}

// The field as a number, with decimal as the decimal point besides '.': 1 with *value set, or 0.
static int Field_Value(const struct Field *field, char decimal, double *value)
{
    char number[DATA_FILE_TOKEN_MAX + 1];
    size_t length = Field_Text(field, number, sizeof number);
    // strtod would pass over white space that a quoted field keeps ("\n1"): that is no number.
    if (length == 0 || length > DATA_FILE_TOKEN_MAX || Is_Blank(number[0], 0) || number[0] == '\t' || number[0] == '\n')
        return 0;
    if (Platform_Parse_Number(number, length, value))
        return 1;
    if (decimal != ',')
        return 0;
    char *comma = strchr(number, ',');
    if (!comma || strchr(comma + 1, ',') || strchr(number, '.'))
        return 0;
    *comma = '.';
    return Platform_Parse_Number(number, length, value);
}

static char Decimal_For(char delimiter)
{
    return delimiter == ';' || delimiter == '\t' ? ',' : '.';
}

// How well delimiter splits the text into a table: the share of its columns that are numbers in
// every row (in thousandths), or 0 when it makes no table. *columns and *headerLine as found.
static int Try_Delimiter(const char *begin, const char *end, char delimiter, int *columns, long *headerLine)
{
    static int numeric[TABLE_COLUMNS_MAX + 1];
    const char decimal = Decimal_For(delimiter);
    struct Rows rows;
    Start_Rows(&rows, begin, end, delimiter);
    int firstCount = Next_Row(&rows, firstFields);
    long firstLine = rows.rowLine;
    if (firstCount < 2 || firstCount > TABLE_COLUMNS_MAX)
        return 0;
    int n = firstCount, dataRows = 0;
    for (int j = 0; j < n; j++)
        numeric[j] = 1;
    double value;
    for (int row = 1; row < LOOK_ROWS; row++) {
        int count = Next_Row(&rows, fields);
        if (count == 0)
            break;
        if (count != n)
            return 0;
        dataRows++;
        for (int j = 0; j < n; j++)
            numeric[j] = numeric[j] && Field_Value(&fields[j], decimal, &value);
    }
    // The first row is a row of names when it is not numbers where every other row is.
    int header = 0;
    for (int j = 0; j < n && dataRows > 0; j++)
        header |= numeric[j] && !Field_Value(&firstFields[j], decimal, &value);
    if (!header) {
        dataRows++;
        for (int j = 0; j < n; j++)
            numeric[j] = numeric[j] && Field_Value(&firstFields[j], decimal, &value);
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
        Field_Text(&fields[j], tableLayout.names[j], TABLE_NAME_SIZE);
}

static void Fill_Layout(const char *begin, const char *end)
{
    struct Rows rows;
    Start_Rows(&rows, begin, end, tableLayout.delimiter);
    memset(tableLayout.names, 0, sizeof tableLayout.names);
    tableLayout.previewRows = 0;
    int shown = tableLayout.columns < TABLE_PREVIEW_COLUMNS ? tableLayout.columns : TABLE_PREVIEW_COLUMNS;
    for (int count; tableLayout.previewRows < TABLE_PREVIEW_ROWS && (count = Next_Row(&rows, fields)) > 0;) {
        if (rows.rowLine == tableLayout.headerLine) {
            for (int j = 0; j < count; j++)
                Field_Text(&fields[j], tableLayout.names[j], TABLE_NAME_SIZE);
            continue;
        }
        const int r = tableLayout.previewRows++;
        tableLayout.previewLines[r] = rows.rowLine;
        for (int j = 0; j < shown; j++)
            Field_Text(&fields[j], tableLayout.preview[r][j], TABLE_CELL_SIZE);
        if (r == 0 && tableLayout.headerLine == 0 && rows.comment)
            Names_From_Comment(rows.comment, rows.commentLength);
    }
}

int Find_Table_Layout(const char *filename)
{
    size_t length;
    int whole;
    const char *reason = Read_Text(filename, TABLE_LOOK_MAX, &length, &whole);
    if (reason) {
        snprintf(dataFileReport, sizeof dataFileReport, Translate_Text("DataFile", "Could not load %s: %s"), filename,
                 reason);
        return -1;
    }
    // No text holds a NUL byte: such a file is left to the data-file reader, which refuses it naming
    // where the byte is.
    if (memchr(text, 0, length))
        return 0;
    const char *end = text + length;
    if (!whole) { // the last line may be cut short
        while (end > text && end[-1] != '\n')
            end--;
    }
    // As spreadsheets do: the delimiter that makes the most of the table's columns numbers; on a tie
    // the one that is least likely to be a part of a field.
    const char candidates[] = {'\t', ';', ',', ' '};
    int best = 0;
    for (char delimiter : candidates) {
        int columns = 0;
        long headerLine = 0;
        int score = Try_Delimiter(text, end, delimiter, &columns, &headerLine);
        if (score > best) {
            best = score;
            tableLayout.delimiter = delimiter;
            tableLayout.decimal = Decimal_For(delimiter);
            tableLayout.columns = columns;
            tableLayout.headerLine = headerLine;
        }
    }
    if (best == 0)
        return 0;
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
    for (int j = 0; j < tableLayout.columns; j++)
        if (strcmp(tableLayout.names[j], name) == 0)
            return j + 1;
    return 0;
}

void Describe_Table_Columns(char *out, size_t size, const char *filename)
{
    int n = snprintf(out, size, Translate_Text("DataFile", "%s has %d columns ("), filename, tableLayout.columns);
    for (int j = 0; j < tableLayout.columns && n >= 0 && (size_t)n < size; j++) {
        const char *name = tableLayout.names[j];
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

int Load_Table_Column(const char *filename, const struct Table_Layout *layout, int column, int skipRows, double *into,
                      int size, struct Load_Report *report)
{
    report->valuesLoaded = 0;
    char described[DATA_FILE_REPORT_SIZE / 2];
    const char *name = column >= 1 && column <= layout->columns ? layout->names[column - 1] : "";
    snprintf(described, sizeof described,
             *name ? Translate_Text("DataFile", "column %d (%s) of %s")
                   : Translate_Text("DataFile", "column %d of %s%s"),
             column, *name ? name : filename, *name ? filename : "");
    if (column < 1 || column > layout->columns) {
        snprintf(report->text, sizeof report->text, Translate_Text("DataFile", "Could not load %s: it has %d columns"),
                 described, layout->columns);
        return 0;
    }
    size_t length;
    int whole;
    const char *reason = Read_Text(filename, TABLE_READ_MAX, &length, &whole);
    if (reason) {
        snprintf(report->text, sizeof report->text, Translate_Text("DataFile", "Could not load %s: %s"), described,
                 reason);
        return 0;
    }
    // Read aside, so that a column that turns out not to be numbers leaves every sample as it was.
    static double values[SAMPLE_COUNT];
    struct Load_Summary found = {0, 0, 0, 0};
    const char *fullAt = NULL;
    struct Rows rows;
    Start_Rows(&rows, text, text + length, layout->delimiter);
    for (int count; (count = Next_Row(&rows, fields)) > 0;) {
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
        double value;
        const int good = count == layout->columns && Field_Value(&fields[column - 1], layout->decimal, &value);
        if (found.count == SAMPLE_COUNT) {
            if (!good) {
                found.badLine = rows.rowLine;
                break;
            }
            found.beyond++;
            continue;
        }
        if (count != layout->columns) {
            snprintf(report->text, sizeof report->text,
                     Translate_Text("DataFile", "Could not load %s: line %ld has %d fields, not %d"), described,
                     rows.rowLine, count, layout->columns);
            return 0;
        }
        if (!good) {
            char token[DATA_FILE_TOKEN_MAX + 1];
            size_t tokenLength = Field_Text(&fields[column - 1], token, sizeof token);
            Format_Bad_Token_Report(report->text, sizeof report->text, described, rows.rowLine, token, tokenLength);
            return 0;
        }
        values[found.count++] = value;
        if (found.count == SAMPLE_COUNT)
            fullAt = rows.p;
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

int OpenTableColumn(const char *filename, int column, int skipRows)
{
    dataFileValuesLoaded = 0;
    static struct Load_Report report;
    const int loaded = Load_Table_Column(filename, &tableLayout, column, skipRows, data, SAMPLE_COUNT, &report);
    dataFileValuesLoaded = report.valuesLoaded;
    memcpy(dataFileReport, report.text, sizeof dataFileReport);
    return loaded;
}
