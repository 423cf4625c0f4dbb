// OpenData on any bytes at all: it returns 1 having changed exactly the first n <= 500 slots, to the
// file's first n numbers, or it returns 0 having changed none, and says so in the report the file's
// contents call for. What the file holds is worked out apart from the reader, by the tests' load oracle.
#include "fuzz_support.h"

#include <string>
#include <vector>

#include "load_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const char *path = ScratchPath("input.dat");
    const std::string text(reinterpret_cast<const char *>(bytes), size);
    writeFile(path, text);

    // A buffer no file writes by accident: every slot a load touches shows.
    double before[SAMPLE_COUNT];
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        uint64_t bits = 0x7FF4000000000000ULL + (uint64_t)i; // signalling NaNs with the slot in the payload
        memcpy(&before[i], &bits, sizeof bits);
    }
    memcpy(data, before, sizeof before);

    const int result = OpenData(path);
    FUZZ_CHECK(strlen(dataFileReport) < sizeof dataFileReport, "the report overran its buffer");

    // Text in UTF-16 (a byte order mark FF FE or FE FF) is turned into UTF-8 by the table reader, whose
    // own target checks it: here only that a load changes the front of the buffer or nothing.
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        const int loaded = result == 1 ? dataFileValuesLoaded : 0;
        FUZZ_CHECK(result == 0 || result == 1, "OpenData returned %d", result);
        FUZZ_CHECK(loaded >= 0 && loaded <= SAMPLE_COUNT, "%d values loaded", loaded);
        for (int i = loaded; i < SAMPLE_COUNT; i++)
            FUZZ_CHECK(SameBits(data[i], before[i]), "slot %d changed, past the %d values loaded", i, loaded);
        return 0;
    }

    const ExpectedLoad file = expectedLoad(text);
    const std::vector<double> &expected = file.values;
    if (!file.loads) {
        FUZZ_CHECK(result == 0, "a file with a bad token among its first 500 loaded (result %d)", result);
        for (int i = 0; i < SAMPLE_COUNT; i++)
            FUZZ_CHECK(SameBits(data[i], before[i]), "slot %d changed by a load that failed", i);
    } else {
        FUZZ_CHECK(result == 1, "a data file of %zu numbers did not load: %s", expected.size(), dataFileReport);
        for (size_t i = 0; i < expected.size(); i++)
            FUZZ_CHECK(SameBits(data[i], expected[i]), "slot %zu holds %a, the file says %a", i, data[i], expected[i]);
        for (size_t i = expected.size(); i < SAMPLE_COUNT; i++)
            FUZZ_CHECK(SameBits(data[i], before[i]), "slot %zu changed, past the file's %zu numbers", i,
                       expected.size());
    }
    if (!file.restBeyondReach)
        FUZZ_CHECK(file.report(path) == dataFileReport, "report: %s, expected: %s", dataFileReport,
                   file.report(path).c_str());
    return 0;
}
