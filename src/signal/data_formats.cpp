/*
 * Picks the export format for a file name and words the list of formats for the user. The lookup
 * and both text builders walk one constant table until its NULL extension, so row order is also
 * listing order. Lookups return pointers into that table.
 */
#include "data_formats.h"

#include <stdio.h>
#include <string.h>

#include "data_export.h"
#include "data_file.h"

const struct Data_Format dataFormats[] = {
    {"csv", "CSV", Format_Csv, 0, NULL},
    {"csv", QT_TRANSLATE_NOOP("DataFile", "CSV for a spreadsheet in your language"), Format_Spreadsheet_Csv, 0,
     "spreadsheet"},
    {"npy", "NumPy .npy", Format_Npy, 0, NULL},
    {"wav", "WAV", Format_Wav, 1, NULL},
    {NULL, NULL, NULL, 0, NULL},
};

static int Has_Extension(const char *filename, const char *extension)
{
    const char *dot = strrchr(filename, '.');
    const char *slash = strrchr(filename, '/');
    // A dot before the last slash belongs to a folder: "run.csv/data" has no extension.
    if (!dot || (slash && slash > dot))
        return 0;
    // Only the file name is lowered, so the table's extensions must be lower case; comparing the
    // terminators too keeps "csvx" from matching "csv".
    for (const char *a = dot + 1, *b = extension;; a++, b++) {
        char c = (*a >= 'A' && *a <= 'Z') ? (char)(*a - 'A' + 'a') : *a;
        if (c != *b)
            return 0;
        if (c == '\0')
            return 1;
    }
}

const struct Data_Format *Data_Format_Of(const char *filename)
{
    return Data_Format_Chosen(filename, NULL);
}

const struct Data_Format *Data_Format_Chosen(const char *filename, const char *choice)
{
    // Unless both choices are strings, the pointers match only when both are NULL, so a plain
    // lookup skips the "spreadsheet" row.
    for (const struct Data_Format *f = dataFormats; filename && f->extension; f++)
        if ((f->choice && choice ? strcmp(f->choice, choice) == 0 : f->choice == choice)
            && Has_Extension(filename, f->extension))
            return f;
    return NULL;
}

void Describe_Data_Formats(char *out, size_t size, int rated)
{
    int count = 0, written = 0;
    // Counted first so that the last extension listed gets " or ".
    for (const struct Data_Format *f = dataFormats; f->extension; f++)
        count += !f->choice && (!rated || f->needsRate);
    out[0] = '\0';
    for (const struct Data_Format *f = dataFormats; f->extension; f++) {
        if (f->choice || (rated && !f->needsRate))
            continue;
        const char *before = written == 0 ? "" : written == count - 1 ? Translate_Text("DataFile", " or ") : ", ";
        size_t used = strlen(out);
        snprintf(out + used, size - used, "%s.%s", before, f->extension);
        written++;
    }
}

void Data_Format_Patterns(char *out, size_t size)
{
    out[0] = '\0';
    for (const struct Data_Format *f = dataFormats; f->extension; f++) {
        // snprintf cuts but terminates, so used stays below size, which must be at least 1.
        size_t used = strlen(out);
        snprintf(out + used, size - used, "%s*.%s%s%s", f == dataFormats ? "" : ";", f->extension, f->choice ? "=" : "",
                 f->choice ? Translate_Text("DataFile", f->name) : "");
    }
}
