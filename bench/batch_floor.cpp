// The floor of a batch run: the same work as `ondavel --period 125 --save OUT`, `--export OUT` and
// `--compare REF` done by the signal's code alone, with nothing of a command line around it. The
// save and the export write the same bytes, with the same flush to disk and rename.
//
//   bench_batch_floor save OUT [PERIOD] | export OUT [PERIOD] | compare REF [PERIOD]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "compare.h"
#include "data_export.h"
#include "data_file.h"
#include "data_formats.h"
#include "waveform.h"

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    T = argc > 3 ? atof(argv[3]) : 250.0;
    Amp = 1.0;
    chkNoise = 0;
    Generate_sin_data();
    if (strcmp(argv[1], "save") == 0)
        return SaveData(argv[2]) ? 0 : 255;
    if (strcmp(argv[1], "export") == 0)
        return ExportDataAs(argv[2], Data_Format_Of(argv[2]), EXPORT_RATE_DEFAULT) ? 0 : 255;
    static double reference[SAMPLE_COUNT];
    static struct Load_Report report;
    if (!Load_Data(argv[2], reference, SAMPLE_COUNT, &report))
        return 255;
    struct Comparison comparison;
    Compare_Buffers(data, SAMPLE_COUNT, reference, report.valuesLoaded, COMPARE_ATOL_DEFAULT, COMPARE_RTOL_DEFAULT,
                    &comparison);
    char line[512];
    Format_Comparison(line, sizeof line, &comparison);
    printf("%s\n", line);
    return comparison.mismatched == 0 ? 0 : 1;
}
