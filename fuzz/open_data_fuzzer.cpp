// OpenData on any bytes at all: it returns 1 having changed exactly the first n <= 500 slots, to the
// file's first n numbers, or it returns 0 having changed none. What the file holds is worked out here
// on its own terms: white-space-separated tokens, each wholly a number as strtod reads it in the C
// locale and at most 1024 bytes long, after an optional UTF-8 byte-order mark; the first 500 count.
#include "fuzz_support.h"

#include <vector>

namespace {

bool IsSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The file's first 500 numbers, or false when one of the tokens before them is not a number.
bool ExpectedNumbers(const uint8_t *bytes, size_t size, std::vector<double> *numbers)
{
    size_t at = size >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (numbers->size() < SAMPLE_COUNT) {
        while (at < size && IsSpace(bytes[at]))
            at++;
        if (at == size)
            break;
        size_t end = at;
        while (end < size && !IsSpace(bytes[end]))
            end++;
        if (end - at > 1024)
            return false;
        std::string token(reinterpret_cast<const char *>(bytes + at), end - at);
        char *stop = nullptr;
        double value = strtod_l(token.c_str(), &stop, CLocale());
        if (stop != token.c_str() + token.size()) // a NUL byte inside the token stops strtod early too
            return false;
        numbers->push_back(value);
        at = end;
    }
    return true;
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

    std::vector<double> expected;
    const bool isDataFile = ExpectedNumbers(bytes, size, &expected);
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
    char report[DATA_FILE_REPORT_SIZE];
    snprintf(report, sizeof report, "Loaded %zu values from %s", expected.size(), path);
    FUZZ_CHECK(strcmp(dataFileReport, report) == 0, "report: %s", dataFileReport);
    return 0;
}
