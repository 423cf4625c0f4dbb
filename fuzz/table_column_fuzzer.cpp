// The table reader on any bytes at all (past the 64 KiB it looks at to tell a table): a column of a
// table, or all its numbers in reading order, either loads exactly the numbers the README's rules
// give into the first slots (the rest untouched) or is refused with no slot changed. What the column
// holds is worked out here apart from the reader, from the layout it found.
#include "fuzz_support.h"

#include <cmath>
#include <string>
#include <vector>

#include "table_file.h"

namespace {

struct Field {
    std::string text;
    bool quoted = false;
    bool junk = false; // text after the closing quote: no number
};

struct Row {
    std::vector<Field> fields;
};

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimmed(const std::string &s, bool tabs)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\r' || s[a] == '\v' || s[a] == '\f' || (tabs && s[a] == '\t')))
        a++;
    while (
        b > a
        && (s[b - 1] == ' ' || s[b - 1] == '\r' || s[b - 1] == '\v' || s[b - 1] == '\f' || (tabs && s[b - 1] == '\t')))
        b--;
    return s.substr(a, b - a);
}

// The rows of text as the README has a table of that delimiter: blank lines passed over, and comment
// lines: before the first row any line starting with '#' (and Excel's "sep=X" first line), after it
// only '#' followed by a blank or the line's end. Fields split at the delimiter (any run of blanks
// for ' '), in double quotes as RFC 4180 has them.
std::vector<Row> rowsOf(const std::string &text, char delimiter)
{
    std::vector<Row> rows;
    size_t at = 0;
    const bool spaces = delimiter == ' ';
    auto ends = [&](char c) { return c == '\n' || (spaces ? blank(c) : c == delimiter); };
    bool firstLine = true;
    while (at < text.size()) {
        size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        const std::string line = text.substr(at, lineEnd - at);
        const std::string bare = trimmed(line, true);
        const bool sep = firstLine && line.size() >= 5 && line.compare(0, 4, "sep=") == 0
                         && (line.size() == 5 || line[5] == '\r');
        firstLine = false;
        if (bare.empty() || sep || (bare[0] == '#' && (rows.empty() || bare.size() == 1 || blank(bare[1])))) {
            at = lineEnd + 1;
            continue;
        }
        Row row;
        for (;;) {
            while (at < text.size() && text[at] != '\n' && blank(text[at]) && !(!spaces && text[at] == delimiter))
                at++;
            if (spaces && (at >= text.size() || text[at] == '\n'))
                break;
            Field field;
            if (at < text.size() && text[at] == '"') {
                const size_t open = at++;
                field.quoted = true;
                while (at < text.size()) {
                    if (text[at] == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                        field.text += '"';
                        at += 2;
                    } else if (text[at] == '"') {
                        at++;
                        break;
                    } else {
                        field.text += text[at++];
                    }
                }
                while (at < text.size() && !ends(text[at]))
                    field.junk |= !blank(text[at++]);
                if (field.junk) {
                    field.text = trimmed(text.substr(open, at - open), delimiter != '\t');
                    field.quoted = false;
                } else {
                    // Inside quotes only spaces and tabs round the text are passed over.
                    size_t a = field.text.find_first_not_of(" \t"), b = field.text.find_last_not_of(" \t");
                    field.text = a == std::string::npos ? std::string() : field.text.substr(a, b - a + 1);
                }
            } else {
                while (at < text.size() && !ends(text[at]))
                    field.text += text[at++];
                field.text = trimmed(trimmed(field.text, delimiter != '\t'), true);
            }
            row.fields.push_back(field);
            if (spaces)
                continue;
            if (at < text.size() && text[at] == delimiter) {
                at++;
                continue;
            }
            break;
        }
        while (at < text.size() && text[at] != '\n')
            at++;
        at++;
        rows.push_back(row);
    }
    return rows;
}

// The field as a number as the README has it: strtod in the C locale over all of it, or with a lone
// decimal comma for a point in a semicolon or tab table, or a quoted field of a comma table. *mark:
// the decimal mark it writes.
bool number(const Field &f, char delimiter, double *value, char *mark)
{
    std::string field = f.text;
    if (f.junk || field.empty() || field.size() > DATA_FILE_TOKEN_MAX || field.find('\0') != std::string::npos)
        return false;
    *mark = field.find('.') != std::string::npos ? '.' : 0;
    auto whole = [&](const std::string &s) {
        char *end = nullptr;
        *value = strtod_l(s.c_str(), &end, CLocale());
        return end == s.c_str() + s.size() && !blank(s[0]) && s[0] != '\n';
    };
    if (whole(field))
        return true;
    const bool commas = delimiter == ';' || delimiter == '\t' || (delimiter == ',' && f.quoted);
    size_t comma = field.find(',');
    if (!commas || comma == std::string::npos || field.find(',', comma + 1) != std::string::npos
        || field.find('.') != std::string::npos)
        return false;
    field[comma] = '.';
    *mark = ',';
    return whole(field);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const char *path = ScratchPath("table.csv");
    std::string text(reinterpret_cast<const char *>(bytes), size);
    writeFile(path, text);
    const int found = Find_Table_Layout(path);
    FUZZ_CHECK(found >= -1 && found <= 1, "Find_Table_Layout gave %d", found);
    if (found == -1) {
        FUZZ_CHECK(strstr(dataFileReport, "more than the 1000 columns") != nullptr, "refused a file it could read: %s",
                   dataFileReport);
        return 0;
    }
    if (found == 0)
        return 0;
    FUZZ_CHECK(tableLayout.columns >= 1 && tableLayout.columns <= TABLE_COLUMNS_MAX, "a table of %d columns",
               tableLayout.columns);
    // UTF-16 is turned into UTF-8 first: what follows is checked on the text as read.
    if (size >= 2 && (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0))
        return 0;

    double before[SAMPLE_COUNT];
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        uint64_t bits = 0x7FF4000000000000ULL + (uint64_t)i;
        memcpy(&before[i], &bits, sizeof bits);
    }
    memcpy(data, before, sizeof before);
    // Now and then every number in reading order, else one column.
    const int column = size % 7 == 0 ? TABLE_READING_ORDER : 1 + (int)(size % (size_t)tableLayout.columns);
    const int result = OpenTableColumn(path, column, 0);
    FUZZ_CHECK(strlen(dataFileReport) < sizeof dataFileReport, "the report overran its buffer");

    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    bool loads = text.find('\0') == std::string::npos; // no text holds a NUL byte
    if (text.find('\n') == std::string::npos)          // CR-only line ends
        for (char &c : text)
            c = c == '\r' ? '\n' : c;
    std::vector<Row> rows = rowsOf(text, tableLayout.delimiter);
    if (tableLayout.headerLine != 0 && !rows.empty())
        rows.erase(rows.begin());
    const int type = tableLayout.columns - 1; // gnuplot's "type" column, when it is one
    const bool gnuplot = strcmp(tableLayout.names[type], "type") == 0;
    std::vector<double> expected;
    std::vector<char> marks(TABLE_COLUMNS_MAX + 1, 0);
    for (const Row &row : rows) {
        if ((int)expected.size() == SAMPLE_COUNT || !loads)
            break;
        if (column == TABLE_READING_ORDER ? row.fields.size() > TABLE_COLUMNS_MAX
                                          : (int)row.fields.size() != tableLayout.columns) {
            loads = false;
            break;
        }
        const size_t first = column == TABLE_READING_ORDER ? 0 : (size_t)column - 1;
        const size_t last = column == TABLE_READING_ORDER ? row.fields.size() : (size_t)column;
        for (size_t j = first; j < last && loads && (int)expected.size() < SAMPLE_COUNT; j++) {
            double value;
            char mark = 0;
            if (column != TABLE_READING_ORDER && gnuplot && (int)j == type - 1 && row.fields[type].text == "u") {
                expected.push_back(NAN);
                continue;
            }
            if (!number(row.fields[j], tableLayout.delimiter, &value, &mark) || (mark && marks[j] && marks[j] != mark)) {
                loads = false;
                break;
            }
            if (mark)
                marks[j] = mark;
            expected.push_back(value);
        }
    }
    if (!loads) {
        FUZZ_CHECK(result == 0, "column %d loaded though a row among its first 500 is no number: %s", column,
                   dataFileReport);
        for (int i = 0; i < SAMPLE_COUNT; i++)
            FUZZ_CHECK(SameBits(data[i], before[i]), "slot %d changed by a load that failed", i);
        return 0;
    }
    FUZZ_CHECK(result == 1, "column %d of %zu numbers did not load: %s", column, expected.size(), dataFileReport);
    FUZZ_CHECK(dataFileValuesLoaded == (int)expected.size(), "%d values loaded, the column has %zu",
               dataFileValuesLoaded, expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        FUZZ_CHECK(SameBits(data[i], expected[i]) || (std::isnan(data[i]) && std::isnan(expected[i])),
                   "slot %zu holds %a, the column says %a", i, data[i], expected[i]);
    for (size_t i = expected.size(); i < SAMPLE_COUNT; i++)
        FUZZ_CHECK(SameBits(data[i], before[i]), "slot %zu changed, past the column's %zu numbers", i, expected.size());
    return 0;
}
