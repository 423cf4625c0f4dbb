// The data files' calls to the system, for Windows: names converted from UTF-8 for the wide-character
// calls, the new text flushed and put in place in one step, reasons in the C run-time's words.
#include "file_platform.h"

#include <windows.h>

#include <errno.h>
#include <io.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

// errno for a Windows error, as the C run-time maps them, so that reports read as on other systems.
static int Errno_From(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

static int Fail(DWORD error)
{
    errno = Errno_From(error);
    return -1;
}

static const char *Reason(void)
{
    return strerror(errno);
}

// UTF-8 to the system's wide characters; false with errno set when the name is not UTF-8 or too long.
static bool Wide(const char *utf8, std::wstring *wide)
{
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (n <= 0) {
        errno = EILSEQ;
        return false;
    }
    wide->assign((size_t)n - 1, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide->data(), n);
    return true;
}

// Opens the file that name finally names, following links, without asking for any access, to look
// at what it is. INVALID_HANDLE_VALUE with errno set; ENOENT when there is none.
static HANDLE Open_To_Inspect(const std::wstring &name)
{
    HANDLE h = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        Fail(GetLastError());
    return h;
}

// What a save needs to know of its target. 0, or -1 with errno set (ENOENT: there is none yet).
struct Target_Info {
    bool directory, regular, readOnly;
    DWORD attributes;
    std::wstring finalName; // with links followed, where the new text goes
};

static int Inspect_Target(const std::wstring &name, Target_Info *info)
{
    HANDLE h = Open_To_Inspect(name);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION about;
    bool ok = GetFileInformationByHandle(h, &about);
    DWORD error = GetLastError(); // why the information is missing, if it is
    DWORD type = GetFileType(h);
    wchar_t buffer[32768];
    DWORD n = GetFinalPathNameByHandleW(h, buffer, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    info->regular = type == FILE_TYPE_DISK;
    info->directory = ok && (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    info->readOnly = ok && (about.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    info->attributes = ok ? about.dwFileAttributes : 0;
    if (info->regular && !ok)
        return Fail(error);
    if (!info->regular)
        return 0;
    info->finalName = (n > 0 && n < 32768) ? std::wstring(buffer, n) : name;
    return 0;
}

// Creates a new file of a name of its own beside target, for writing, opened by no one else.
static HANDLE Create_Beside(const std::wstring &target, std::wstring *temp)
{
    static unsigned long calls;
    size_t slash = target.find_last_of(L"\\/");
    std::wstring dir = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    std::wstring base = slash == std::wstring::npos ? target : target.substr(slash + 1);
    if (base.size() > 200)
        base.resize(200);
    for (int attempt = 0; attempt < 100; attempt++) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        unsigned long x = (unsigned long)now.QuadPart ^ (GetCurrentProcessId() << 16) ^ (++calls * 2654435761UL);
        wchar_t suffix[8];
        static const wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
        for (int i = 0; i < 6; i++, x /= 36)
            suffix[i] = letters[x % 36];
        suffix[6] = L'\0';
        *temp = dir + L"." + base + L"." + suffix;
        HANDLE h = CreateFileW(temp->c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return INVALID_HANDLE_VALUE;
}

static int Write_All(HANDLE h, const char *text, size_t length)
{
    while (length > 0) {
        DWORD chunk = length > (1u << 30) ? (1u << 30) : (DWORD)length, n = 0;
        if (!WriteFile(h, text, chunk, &n, nullptr))
            return Fail(GetLastError());
        if (n == 0) {
            errno = ENOSPC;
            return -1;
        }
        text += n;
        length -= n;
    }
    return 0;
}

// Puts the complete, flushed file temp in target's place in one step. On failure target is as it was.
static int Put_In_Place(const std::wstring &temp, const std::wstring &target, bool exists)
{
    if (!exists)
        return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : Fail(GetLastError());
    if (ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return 0;
    DWORD error = GetLastError();
    // Past the point where the old file was removed, the new text is all there is: put it in place.
    if ((error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        && GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES
        && MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return Fail(error);
}

// The C run-time's strtod as the C locale reads numbers, whatever locale the process has.
static double C_Strtod(const char *text, char **end)
{
    int previous = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    std::string locale = setlocale(LC_NUMERIC, nullptr);
    setlocale(LC_NUMERIC, "C");
    double value = strtod(text, end);
    setlocale(LC_NUMERIC, locale.c_str());
    _configthreadlocale(previous);
    return value;
}

// What a save of path finds there, into *target and *exists, and the name it writes, into *final:
// NULL, or why a save there is refused.
static const char *Save_Target(const char *path, Target_Info *target, bool *exists, std::wstring *final)
{
    std::wstring name;
    if (!Wide(path, &name))
        return Reason();
    *exists = Inspect_Target(name, target) == 0;
    if (!*exists && errno != ENOENT)
        return Reason();
    if (*exists && target->directory)
        return PLATFORM_IS_DIRECTORY;
    // Replacing a device or a pipe would put a plain file in its place.
    if (*exists && !target->regular)
        return PLATFORM_NOT_REGULAR;
    // A file its owner made read-only stays as it is, though its directory would let us replace it.
    if (*exists && target->readOnly) {
        errno = EACCES;
        return Reason();
    }
    *final = *exists ? target->finalName : name;
    if (final->empty() || final->back() == L'\\' || final->back() == L'/') {
        errno = ENOENT;
        return Reason();
    }
    return NULL;
}

const char *Platform_Check_Save(const char *path)
{
    Target_Info target;
    bool exists;
    std::wstring final;
    const char *reason = Save_Target(path, &target, &exists, &final);
    if (reason || exists)
        return reason;
    // A new file needs its folder.
    const size_t slash = final.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring(L".") : final.substr(0, slash + 1);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Fail(GetLastError()), Reason();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return Reason();
    }
    return NULL;
}

int Platform_Remove_File(const char *path)
{
    std::wstring name;
    return Wide(path, &name) && DeleteFileW(name.c_str());
}

const char *Platform_Save_File(const char *path, const char *text, size_t length, Platform_Save_Way *how)
{
    Target_Info target;
    bool exists;
    std::wstring final;
    if (const char *refused = Save_Target(path, &target, &exists, &final))
        return refused;

    // Write and delete access as ReplaceFileW will ask for them, so that a file denied to us or held
    // open by a program that lets no one replace it is refused before any other file is made.
    if (exists) {
        HANDLE probe = CreateFileW(final.c_str(), GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
        if (probe == INVALID_HANDLE_VALUE)
            return Fail(GetLastError()), Reason();
        CloseHandle(probe);
    }

    std::wstring temp;
    HANDLE h = Create_Beside(final, &temp);
    if (h == INVALID_HANDLE_VALUE)
        return Fail(GetLastError()), Reason();
    int failed = Write_All(h, text, length);
    if (!failed && !FlushFileBuffers(h))
        failed = Fail(GetLastError());
    if (!CloseHandle(h) && !failed)
        failed = Fail(GetLastError());
    // ReplaceFileW carries the old file's attributes over; given here as well, for systems whose
    // ReplaceFileW does not.
    if (!failed && exists)
        SetFileAttributesW(temp.c_str(), target.attributes
                                             & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                                                | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    if (!failed)
        failed = Put_In_Place(temp, final, exists);
    if (failed) {
        int error = errno;
        DeleteFileW(temp.c_str());
        errno = error;
        return Reason();
    }
    *how = PLATFORM_REPLACED;
    return NULL;
}

const char *Platform_Open_File(const char *path, Platform_File *file)
{
    std::wstring name;
    if (!Wide(path, &name))
        return Reason();
    // Directories open only with backup semantics; opened so, they say what they are.
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Fail(GetLastError()), Reason();
    // A console, pipe or device could keep a read waiting for ever: only files on disk are read.
    const char *refused = NULL;
    BY_HANDLE_FILE_INFORMATION about;
    if (GetFileType(h) != FILE_TYPE_DISK)
        refused = PLATFORM_NOT_REGULAR;
    else if (!GetFileInformationByHandle(h, &about))
        refused = (Fail(GetLastError()), Reason());
    else if (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        refused = PLATFORM_IS_DIRECTORY;
    if (refused) {
        CloseHandle(h);
        return refused;
    }
    *file = (Platform_File)(intptr_t)h;
    return NULL;
}

long long Platform_Read_File(Platform_File file, char *buffer, size_t size, const char **reason)
{
    DWORD n = 0;
    if (!ReadFile((HANDLE)(intptr_t)file, buffer, size > (1u << 30) ? (1u << 30) : (DWORD)size, &n, nullptr)) {
        Fail(GetLastError());
        *reason = Reason();
        return -1;
    }
    return n;
}

long long Platform_File_Size(Platform_File file)
{
    LARGE_INTEGER size;
    return GetFileSizeEx((HANDLE)(intptr_t)file, &size) ? (long long)size.QuadPart : -1;
}

void Platform_Close_File(Platform_File file)
{
    CloseHandle((HANDLE)(intptr_t)file);
}

int Platform_Parse_Number(const char *token, size_t length, double *value)
{
    char *end;
    *value = C_Strtod(token, &end);
    return end == token + length;
}

// One of the user's regional settings in UTF-8, or fallback where it is not set or does not fit.
static void User_Setting(LCTYPE setting, const char *fallback, char out[8])
{
    wchar_t text[8];
    strcpy(out, fallback);
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, setting, text, 8) > 1
        && WideCharToMultiByte(CP_UTF8, 0, text, -1, out, 8, NULL, NULL) <= 0)
        strcpy(out, fallback);
}

void Platform_List_Conventions(char point[8], char separator[8])
{
    User_Setting(LOCALE_SDECIMAL, ".", point);
    User_Setting(LOCALE_SLIST, strcmp(point, ",") == 0 ? ";" : ",", separator);
}

int Platform_Output_Is_Terminal(void)
{
    return _isatty(_fileno(stdout)) ? 1 : 0;
}

void *Platform_Open_Library(const char *name)
{
    // Only the program's folder and the system's, never the current one, where any file could pose as it.
    return (void *)LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void *Platform_Library_Function(void *library, const char *name)
{
    return (void *)GetProcAddress((HMODULE)library, name);
}
