// OpenData on any bytes at all: it returns 1 having changed exactly the first n <= 500 slots, to the
// file's first n numbers, or it returns 0 having changed none. What the file holds is worked out here
// on its own terms: after an optional UTF-8 byte-order mark, white-space-separated tokens, each wholly
// a number as strtod reads it in the C locale and at most 1024 bytes long; a line whose first
// non-blank byte is '#' is a comment. The first 500 numbers count; past them the rest is counted up to
// the first token that is no number. The report is worked out here too.
#include "fuzz_support.h"

#include <vector>

namespace {

bool IsSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// What the file holds as the reader sees it.
struct Expected {
    std::vector<double> numbers; // the first 500
    long long beyond = 0;        // numbers after them
    long badLine = 0;            // past the 500th, the line of the first token that is no number
};

// False when one of the tokens before the 500th number is not a number.
bool ExpectedNumbers(const uint8_t *bytes, size_t size, Expected *expected)
{
    size_t at = size >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    bool lineStart = true; // nothing but white space since the start of the line
    long line = 1;
    for (;;) {
        while (at < size && IsSpace(bytes[at])) {
            if (bytes[at] == '\n') {
                line++;
                lineStart = true;
            }
            at++;
        }
        if (at == size)
            break;
        if (bytes[at] == '#' && lineStart) {
            while (at < size && bytes[at] != '\n')
                at++;
            continue;
        }
        lineStart = false;
        size_t end = at;
        while (end < size && !IsSpace(bytes[end]))
            end++;
        bool number = end - at <= 1024;
        double value = 0;
        if (number) {
            std::string token(reinterpret_cast<const char *>(bytes + at), end - at);
            char *stop = nullptr;
            value = strtod_l(token.c_str(), &stop, CLocale());
            number = stop == token.c_str() + token.size(); // a NUL byte inside the token stops strtod early too
        }
        if (!number && expected->numbers.size() < SAMPLE_COUNT)
            return false;
        if (!number) {
            expected->badLine = line;
            break;
        }
        if (expected->numbers.size() < SAMPLE_COUNT)
            expected->numbers.push_back(value);
        else
            expected->beyond++;
        at = end;
    }
    return true;
}

std::string ExpectedReport(const Expected &e, const char *path)
{
    const size_t n = e.numbers.size();
    char text[DATA_FILE_REPORT_SIZE];
    if (n == 0)
        snprintf(text, sizeof text, "No numbers in %s; nothing changed", path);
    else if (e.badLine)
        snprintf(text, sizeof text, "Loaded the first 500 values from %s; the rest, from line %ld, is not numbers and was ignored",
                 path, e.badLine);
    else if (e.beyond)
        snprintf(text, sizeof text, "Loaded the first 500 of %lld values from %s", 500 + e.beyond, path);
    else if (n == 500)
        snprintf(text, sizeof text, "Loaded 500 values from %s into samples 0\u2013" "499", path);
    else if (n == 1)
        snprintf(text, sizeof text, "Loaded 1 value from %s into sample 0; samples 1\u2013" "499 kept", path);
    else if (n == 499)
        snprintf(text, sizeof text, "Loaded 499 values from %s into samples 0\u2013" "498; sample 499 kept", path);
    else
        snprintf(text, sizeof text, "Loaded %zu values from %s into samples 0\u2013%zu; samples %zu\u2013" "499 kept", n,
                 path, n - 1, n);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const char *path = ScratchPath("input.dat");
    WriteFile(path, bytes, size);

    // A buffer no file writes by accident: every slot a load touches shows.
    double before[SAMPLE_COUNT];
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        uint64_t bits = 0x7FF4000000000000ULL + (uint64_t)i; // signalling NaNs with the slot in the payload
        memcpy(&before[i], &bits, sizeof bits);
    }
    memcpy(data, before, sizeof before);

    Expected file;
    const bool isDataFile = ExpectedNumbers(bytes, size, &file);
    const std::vector<double> &expected = file.numbers;
    const int result = OpenData(path);

    FUZZ_CHECK(strlen(dataFileReport) < sizeof dataFileReport, "the report overran its buffer");
    if (!isDataFile) {
        FUZZ_CHECK(result == 0, "a file with a bad token among its first 500 loaded (result %d)", result);
        for (int i = 0; i < SAMPLE_COUNT; i++)
            FUZZ_CHECK(SameBits(data[i], before[i]), "slot %d changed by a load that failed", i);
        FUZZ_CHECK(strncmp(dataFileReport, "Could not load ", 15) == 0, "report: %s", dataFileReport);
        return 0;
    }
    FUZZ_CHECK(result == 1, "a data file of %zu numbers did not load: %s", expected.size(), dataFileReport);
    for (size_t i = 0; i < expected.size(); i++)
        FUZZ_CHECK(SameBits(data[i], expected[i]), "slot %zu holds %a, the file says %a", i, data[i], expected[i]);
    for (size_t i = expected.size(); i < SAMPLE_COUNT; i++)
        FUZZ_CHECK(SameBits(data[i], before[i]), "slot %zu changed, past the file's %zu numbers", i, expected.size());
    FUZZ_CHECK(ExpectedReport(file, path) == dataFileReport, "report: %s, expected: %s", dataFileReport,
               ExpectedReport(file, path).c_str());
    return 0;
}
