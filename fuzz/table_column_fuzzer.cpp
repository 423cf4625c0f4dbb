// The table reader on any bytes at all: a file it takes for a table has the width it says in every
// row it looked at, and a column of it either loads exactly that column's numbers into the first
// slots (the rest untouched) or is refused with no slot changed. What the column holds is worked
// out here apart from the reader, from the layout it found.
#include "fuzz_support.h"

#include <string>
#include <vector>

#include "table_file.h"

namespace {

struct Row {
    std::vector<std::string> fields;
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

// The rows of text as a table of that delimiter has them: blank and '#' lines passed over; fields
// split at the delimiter (any run of blanks for ' '), in double quotes as RFC 4180 has them.
std::vector<Row> rowsOf(const std::string &text, char delimiter)
{
    std::vector<Row> rows;
    size_t at = 0;
    while (at < text.size()) {
        size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        const std::string line = text.substr(at, lineEnd - at);
        const std::string bare = trimmed(line, true);
        if (bare.empty() || bare[0] == '#') {
            at = lineEnd + 1;
            continue;
        }
        Row row;
        if (delimiter == ' ') {
            std::string field;
            for (char c : line + " ") {
                if (blank(c)) {
                    if (!field.empty())
                        row.fields.push_back(field);
                    field.clear();
                } else {
                    field += c;
                }
            }
            at = lineEnd + 1;
        } else {
            // Field by field; a quoted field may run over line ends.
            for (;;) {
                while (at < text.size() && text[at] != delimiter && text[at] != '\n' && blank(text[at])
                       && !(delimiter == '\t' && text[at] == '\t'))
                    at++;
                std::string field;
                if (at < text.size() && text[at] == '"') {
                    at++;
                    while (at < text.size()) {
                        if (text[at] == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                            field += '"';
                            at += 2;
                        } else if (text[at] == '"') {
                            at++;
                            break;
                        } else {
                            field += text[at++];
                        }
                    }
                    while (at < text.size() && text[at] != delimiter && text[at] != '\n')
                        at++;
                    // Inside quotes only spaces and tabs round the text are passed over.
                    size_t a = field.find_first_not_of(" \t"), b = field.find_last_not_of(" \t");
                    field = a == std::string::npos ? std::string() : field.substr(a, b - a + 1);
                } else {
                    while (at < text.size() && text[at] != delimiter && text[at] != '\n')
                        field += text[at++];
                    field = trimmed(trimmed(field, delimiter != '\t'), true);
                }
                row.fields.push_back(field);
                if (at < text.size() && text[at] == delimiter) {
                    at++;
                    continue;
                }
                break;
            }
            while (at < text.size() && text[at] != '\n')
                at++;
            at++;
        }
        rows.push_back(row);
    }
    return rows;
}

// The field as a number the way the table reads one: strtod in the C locale over all of it, or with
// a lone decimal comma for a point where the table has decimal commas.
bool number(std::string field, char decimal, double *value)
{
    if (field.empty() || field.size() > DATA_FILE_TOKEN_MAX || field.find('\0') != std::string::npos)
        return false;
    auto whole = [&](const std::string &s) {
        char *end = nullptr;
        *value = strtod_l(s.c_str(), &end, CLocale());
        return end == s.c_str() + s.size() && !blank(s[0]) && s[0] != '\n';
    };
    if (whole(field))
        return true;
    size_t comma = field.find(',');
    if (decimal != ',' || comma == std::string::npos || field.find(',', comma + 1) != std::string::npos
        || field.find('.') != std::string::npos)
        return false;
    field[comma] = '.';
    return whole(field);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const char *path = ScratchPath("table.csv");
    std::string text(reinterpret_cast<const char *>(bytes), size);
    writeFile(path, text);
    const int found = Find_Table_Layout(path);
    FUZZ_CHECK(found == 0 || found == 1, "Find_Table_Layout gave %d for a file it could read", found);
    if (found == 0)
        return 0;
    FUZZ_CHECK(tableLayout.columns >= 2 && tableLayout.columns <= TABLE_COLUMNS_MAX, "a table of %d columns",
               tableLayout.columns);

    double before[SAMPLE_COUNT];
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        uint64_t bits = 0x7FF4000000000000ULL + (uint64_t)i;
        memcpy(&before[i], &bits, sizeof bits);
    }
    memcpy(data, before, sizeof before);
    const int column = 1 + (int)(size % (size_t)tableLayout.columns);
    const int result = OpenTableColumn(path, column, 0);
    FUZZ_CHECK(strlen(dataFileReport) < sizeof dataFileReport, "the report overran its buffer");

    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::vector<Row> rows = rowsOf(text, tableLayout.delimiter);
    if (tableLayout.headerLine != 0 && !rows.empty())
        rows.erase(rows.begin());
    std::vector<double> expected;
    bool loads = true;
    for (const Row &row : rows) {
        if ((int)expected.size() == SAMPLE_COUNT)
            break;
        double value;
        if ((int)row.fields.size() != tableLayout.columns
            || !number(row.fields[(size_t)column - 1], tableLayout.decimal, &value)) {
            loads = false;
            break;
        }
        expected.push_back(value);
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
        FUZZ_CHECK(SameBits(data[i], expected[i]), "slot %zu holds %a, the column says %a", i, data[i], expected[i]);
    for (size_t i = expected.size(); i < SAMPLE_COUNT; i++)
        FUZZ_CHECK(SameBits(data[i], before[i]), "slot %zu changed, past the column's %zu numbers", i, expected.size());
    return 0;
}
