// The data file: plain text, one number per line as written, any white space between numbers as read.
#pragma once

#include <stddef.h>

// Room for a report of a load or a save, its terminator included.
#define DATA_FILE_REPORT_SIZE 1024

// Writes all of data to filename, replacing the file only once the new text is safely on disk.
// 1 on success; 0 on any failure, with the old file (if any) unchanged and no stray file left behind.
int SaveData(const char *filename);

// Reads up to SAMPLE_COUNT numbers from filename into the front of data.
// 1 on success (the rest of data keeps its values); 0 when the file cannot be read or is not a data
// file, with data not changed at all.
int OpenData(const char *filename);

// What a load did, in the caller's hands: the number of values put into its buffer, as
// dataFileValuesLoaded counts them, and the line for the user, as dataFileReport has it.
struct Load_Report {
    int valuesLoaded;
    char text[DATA_FILE_REPORT_SIZE];
};

// As OpenData, into the caller's into (room for size values; the first size of those loaded) with the
// outcome in *report: neither data nor the globals change.
int Load_Data(const char *filename, double *into, int size, struct Load_Report *report);

// Called by OpenData after each piece it reads, with the bytes read so far and the file's size (-1:
// not known), so that a long load can show how far it is; a return other than 0 cancels the load,
// which then changes nothing. NULL (the start): not called.
typedef int (*Data_File_Progress)(long long done, long long size);
extern Data_File_Progress dataFileProgress;

// How many values the last OpenData put into data: 0 when it failed or the file held no number.
extern int dataFileValuesLoaded;

// One line for the user on the outcome of the last SaveData or OpenData: what was saved or loaded and
// where, or why not.
extern char dataFileReport[DATA_FILE_REPORT_SIZE];

// The reports' wording in the user's language: the program points this at its translation (context
// and English text in, the text to use out); until then the reports are in English. A translated
// format keeps the English one's conversions.
#ifdef __GNUC__
// The compiler checks each format's arguments against the English text given.
extern const char *(*Translate_Text)(const char *context, const char *text) __attribute__((format_arg(2)));
#else
extern const char *(*Translate_Text)(const char *context, const char *text);
#endif
// Marks a text of a table for the translation tools, to be translated where it is shown (Qt's marker).
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

// Longest token read as a number; a file with a longer one among its first SAMPLE_COUNT is no data file.
#define DATA_FILE_TOKEN_MAX 1024
// Bytes read past the last sample, only to count the values there: a longer rest is not read, so
// that loading a huge file never freezes the window.
#define DATA_FILE_REST_READ_MAX (1024 * 1024)

// What a load found: what its report says.
struct Load_Summary {
    int count;        // values put into the front of data
    long long beyond; // numbers counted after the SAMPLE_COUNT-th
    long badLine;     // after the SAMPLE_COUNT-th value, the line of the first token that is no number; 0: none
    int restUnread;   // the file went on for more than DATA_FILE_REST_READ_MAX after the last sample
};

// The length bytes of in, fit to be shown on one line of a terminal, into out (size bytes with its
// terminator): UTF-8 characters as they are; control characters and bytes that are no UTF-8 as
// "\xHH"; cut between characters where out is full.
void Escape_Text(const char *in, size_t length, char *out, size_t size);
// The report of a load of filename that found summary.
void Format_Load_Report(char *report, size_t size, const char *filename, const struct Load_Summary *summary);
// The report of a load of filename refused for the NUL byte at offset (from 0) in it: no text file.
void Format_Not_Text_Report(char *report, size_t size, const char *filename, long long offset);
// The report of a load of filename refused for the token of length bytes on line line: no number.
void Format_Bad_Token_Report(char *report, size_t size, const char *filename, long line, const char *token,
                             size_t length);
