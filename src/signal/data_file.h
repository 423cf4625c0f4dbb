// The data file: plain text, one number per line as written, any white space between numbers as read.
#pragma once

// Writes all of data to filename, replacing the file only once the new text is safely on disk.
// 1 on success; 0 on any failure, with the old file (if any) unchanged and no stray file left behind.
int SaveData(const char *filename);

// Reads up to SAMPLE_COUNT numbers from filename into the front of data.
// 1 on success (the rest of data keeps its values); 0 when the file cannot be read or is not a data
// file, with data not changed at all.
int OpenData(const char *filename);

// How many values the last OpenData put into data: 0 when it failed or the file held no number.
extern int dataFileValuesLoaded;

// One line for the user on the outcome of the last SaveData or OpenData: what was saved or loaded and
// where, or why not.
#define DATA_FILE_REPORT_SIZE 1024
extern char dataFileReport[DATA_FILE_REPORT_SIZE];
