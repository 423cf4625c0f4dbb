// Tables: text files whose data lines each hold the same number (two or more) of fields, such as
// numpy's savetxt, gnuplot's `set table` and spreadsheets' CSV write. One column of a table is loaded
// as a data file's numbers are, or all its numbers in reading order when the user asks for that.
#pragma once

#include <stddef.h>

#include "file_platform.h"

struct Load_Report; // data_file.h

// Widest table taken; a wider one is refused.
#define TABLE_COLUMNS_MAX 1000
// Bytes kept of a column's name and of a preview cell, terminator included; a longer one is cut
// between UTF-8 characters.
#define TABLE_NAME_SIZE 64
#define TABLE_CELL_SIZE 32
#define TABLE_PREVIEW_ROWS 10
#define TABLE_PREVIEW_COLUMNS 40
// Bytes looked at to tell a table from a data file.
#define TABLE_LOOK_MAX (64 * 1024)
// Bytes read at most for a column's first SAMPLE_COUNT values.
#define TABLE_READ_MAX (16 * 1024 * 1024)
// The column "all": every number of every data row, in reading order, as a data file is read.
#define TABLE_READING_ORDER (-1)

// What Find_Table_Layout found.
struct Table_Layout {
    char delimiter;  // '\t', ',', ';', or ' ' for any run of blanks
    char decimal;    // '.', or ',' when the delimiter is a semicolon or a tab and the file writes them
    int columns;     // fields in every data line
    long headerLine; // the line of the row of names; 0 when there is none
    char names[TABLE_COLUMNS_MAX][TABLE_NAME_SIZE]; // "" for a column without a name
    // A name cut short is still matched whole: its full length and a hash of it.
    size_t nameLengths[TABLE_COLUMNS_MAX];
    unsigned long long nameHashes[TABLE_COLUMNS_MAX];
    // The first data rows, as the file has them.
    int previewRows;
    long previewLines[TABLE_PREVIEW_ROWS];
    char preview[TABLE_PREVIEW_ROWS][TABLE_PREVIEW_COLUMNS][TABLE_CELL_SIZE];
};
extern struct Table_Layout tableLayout;

// 1 when filename is a table, with tableLayout describing it; 0 when it is not (it is read as a data
// file); -1 when it cannot be read or is a table too wide to take, with dataFileReport saying why.
// Text in UTF-16 with a byte order mark is read as the same text in UTF-8.
int Find_Table_Layout(const char *filename);

// For a run that looks at its files and loads them at once (the command line's): while on, each
// Find_Table_Layout keeps the bytes it read and the file open where it stopped, and the next load of
// the same name (OpenData, Load_Data, OpenTableColumn, Load_Table_Column) takes them and reads only
// what follows, so that every file is read once. Off (the start): a window's load may come long
// after its look, the file changed since. Turning it off closes what is kept.
void Hand_Looks_To_Loads(int on);
// The bytes a kept look at filename read (*length of them into into, when room holds them) and its
// file, open where the look stopped, *whole set when that was the end: 1, the look then the caller's;
// 0 when none is kept.
int Take_Table_Look(const char *filename, char *into, size_t room, size_t *length, Platform_File *file, int *whole);

// Column column (from 1, or TABLE_READING_ORDER) of the table filename, laid out as tableLayout says, its first
// skipRows data rows passed over: the first SAMPLE_COUNT values into the front of data, as OpenData puts a data file's.
// 1 on success (dataFileValuesLoaded and dataFileReport say what was loaded); 0 when the column cannot be read, with
// data not changed and dataFileReport saying why.
int OpenTableColumn(const char *filename, int column, int skipRows);
// As OpenTableColumn, from the table that layout describes, into the caller's into (room for size
// values; the first size of those loaded) with the outcome in *report: neither data nor the globals
// change. A second trace is loaded so without touching the signal.
int Load_Table_Column(const char *filename, const struct Table_Layout *layout, int column, int skipRows, double *into,
                      int size, struct Load_Report *report);

// The column of tableLayout that name names: its number from 1, "all" (TABLE_READING_ORDER) or its
// name. 0 when none does.
int Find_Table_Column(const char *name);

// "xy.dat has 2 columns (1, 2)" or "sheet.csv has 2 columns (1 time, 2 value)", for the user; control
// characters in the names shown escaped.
void Describe_Table_Columns(char *text, size_t size, const char *filename);

// What a reader read of a file before it found the file is for another: the bytes at bytes, and the
// file, open after them; whole when the file ended there.
struct Begun_Read {
    const char *bytes;
    size_t length;
    Platform_File file;
    int whole;
};

// As Load_Data, for a data file in UTF-16 (a byte order mark first): its numbers in reading order.
// Load_Data began the file: its bytes are taken, not read again, and the file closed.
int Load_Wide_Data(const char *filename, const struct Begun_Read *begun, double *into, int size,
                   struct Load_Report *report);

// The delimiter in words: "comma", "semicolon", "tab", "spaces".
const char *Table_Delimiter_Name(char delimiter);
