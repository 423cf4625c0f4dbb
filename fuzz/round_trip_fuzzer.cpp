// Any buffer of 500 doubles, made of the input's bytes: SaveData writes exactly C's "%lg\n" of every
// sample, OpenData reads all 500 back, and saving what was read gives the same text again. Texts are
// compared, not values: "%lg" keeps six digits, and a NaN's payload is not written at all.
#include "fuzz_support.h"

namespace {

std::string CText(const double *samples)
{
    locale_t previous = uselocale(CLocale());
    std::string text;
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        char line[64];
        snprintf(line, sizeof line, "%lg\n", samples[i]);
        text += line;
    }
    uselocale(previous);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    // The input's bytes fill the buffer from the front; short inputs repeat, an empty one is all zeros.
    uint8_t raw[SAMPLE_COUNT * sizeof(double)] = {};
    for (size_t i = 0; size > 0 && i < sizeof raw; i++)
        raw[i] = bytes[i % size];
    memcpy(data, raw, sizeof raw);
    double original[SAMPLE_COUNT];
    memcpy(original, data, sizeof original);

    const char *path = ScratchPath("round-trip.dat");
    FUZZ_CHECK(SaveData(path) == 1, "the save failed: %s", dataFileReport);
    const std::string first = readFile(path);
    FUZZ_CHECK(first == CText(original), "the saved text is not \"%%lg\\n\" of each sample");

    for (int i = 0; i < SAMPLE_COUNT; i++)
        data[i] = -1.0 - i; // so that a slot the load left alone shows
    FUZZ_CHECK(OpenData(path) == 1, "what was saved did not load: %s", dataFileReport);
    char report[DATA_FILE_REPORT_SIZE];
    snprintf(report, sizeof report, "Loaded %d values from %s into samples 0\u2013%d", SAMPLE_COUNT, path,
             SAMPLE_COUNT - 1);
    FUZZ_CHECK(strcmp(dataFileReport, report) == 0, "report: %s", dataFileReport);

    FUZZ_CHECK(SaveData(path) == 1, "the second save failed: %s", dataFileReport);
    const std::string second = readFile(path);
    FUZZ_CHECK(second == first, "saving what was loaded gave another text");
    return 0;
}
