// The few calls of the data-file routines that differ between systems. file_platform_posix.cpp and
// file_platform_win32.cpp each implement all of them, so that data_file.cpp reads the same on both.
// Paths are UTF-8. Failures come back as a reason fit to show the user after "Could not save X: ".
#pragma once

#include <stddef.h>

// Reasons both systems give in the same words.
#define PLATFORM_IS_DIRECTORY "it is a directory"
#define PLATFORM_NOT_REGULAR "it is not a regular file"
// A symbolic link in a sticky folder that anyone may write to (/tmp), made by another user than this
// one or the folder's owner: followed, it could make a save replace any file of this user's.
#define PLATFORM_FOREIGN_LINK "it is another user's link in a shared folder"

// How Platform_Save_File put the new text in place.
typedef enum {
    PLATFORM_REPLACED,         // a new file, complete and on disk, took the old one's place in one step
    PLATFORM_WRITTEN_IN_PLACE, // the file itself was overwritten, its space reserved first
} Platform_Save_Way;

// Puts the length bytes of text durably into the file that path names (through symbolic links, which
// stay as they are, save another user's in a shared folder: PLATFORM_FOREIGN_LINK), creating it or replacing what it
// holds; an existing file keeps its permissions, and a read-only one is refused. NULL on success, with *how saying
// which way it was written; otherwise the reason, and then the old file (if any) is byte for byte as it was and no
// other file is left behind. Written in place, only a failure before the first byte is written (no space, no access)
// keeps the old text whole: one after it (an I/O error) leaves it partly overwritten.
const char *Platform_Save_File(const char *path, const char *text, size_t length, Platform_Save_Way *how);

// Whether Platform_Save_File could write path, asked before any of several files is written: NULL,
// or the reason it would give (a folder missing or not writable, a directory, a read-only file, ...).
// Nothing is written.
const char *Platform_Check_Save(const char *path);
// Removes the file path names (a link, not what it points to): 1, or 0 when it could not.
int Platform_Remove_File(const char *path);
// An open file being read: a descriptor or a handle.
typedef long long Platform_File;

// Opens path for reading, never blocking, and only when it is a regular file (else
// PLATFORM_IS_DIRECTORY or PLATFORM_NOT_REGULAR). NULL with *file set, or the reason.
const char *Platform_Open_File(const char *path, Platform_File *file);

// Reads up to size bytes into buffer: the count, 0 at the end of the file, or -1 with *reason set.
long long Platform_Read_File(Platform_File file, char *buffer, size_t size, const char **reason);

// The open file's size in bytes, -1 when it cannot be told.
long long Platform_File_Size(Platform_File file);

void Platform_Close_File(Platform_File file);

// The whole of the length bytes of token (followed by a '\0'; a '\0' within makes it no number) as a
// number, read as C's strtod reads it in the "C" locale: optional sign, decimal or "0x" hexadecimal
// digits, point, exponent, "inf", "infinity", "nan", "nan(...)", in any case; out of range, what
// strtod gives. 1 with *value set, or 0.
int Platform_Parse_Number(const char *token, size_t length, double *value);

// How the user's language writes numbers in a list, as a spreadsheet in that language reads them: the
// decimal point ("." or ",", or the language's own sign, in UTF-8) and the list separator (";" where the
// point is a comma, else ","). From the environment's LC_ALL, LC_NUMERIC or LANG (on Windows, the
// user's regional settings); the C locale's "." and "," where the one named is not installed.
void Platform_List_Conventions(char point[8], char separator[8]);

// Whether standard output is a terminal, which a person reads, rather than a pipe or a file a script
// reads: 1 or 0.
int Platform_Output_Is_Terminal(void);
// A run-time library opened when first needed rather than linked, so that a run that never uses it
// neither loads it nor fails to start without it: the handle, or null when it is not installed.
// It stays open for the rest of the run.
void *Platform_Open_Library(const char *name);
// The address of the library's function name, or null.
void *Platform_Library_Function(void *library, const char *name);
