#include "data_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <charconv>

#include "waveform.h"

char dataFileReport[DATA_FILE_REPORT_SIZE];

// Longest token worth trying as a number; anything longer is not a data file.
#define TOKEN_MAX 1024
// Bytes of a bad token quoted back to the user.
#define QUOTE_MAX 20
// Bytes read at a time: a whole data file usually fits in one or two reads.
#define CHUNK_SIZE 8192
// Longest "%lg\n" text of a double ("-1.23457e-308\n") with room to spare.
#define LINE_MAX_CHARS 16
// Hops followed through symbolic links before giving up, as the system does.
#define LINK_HOPS_MAX 40

static const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// Numbers are written and read with '.', whatever locale the user's environment set for the process.
static locale_t C_Locale(void)
{
    static locale_t c;
    if (!c)
        c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return c;
}

static int Failed(const char *verb, const char *filename, const char *reason)
{
    snprintf(dataFileReport, sizeof dataFileReport, "Could not %s %s: %s", verb, filename, reason);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Saving

// Writes all of text, going on after partial writes; -1 with errno set on failure.
static int Write_All(int fd, const char *text, size_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0) {
            errno = ENOSPC;
            return -1;
        }
        text += n;
        length -= (size_t)n;
    }
    return 0;
}

// The data file's whole text: each sample as C's "%lg\n" writes it in the C locale.
static size_t Format_Data(char *text, size_t size)
{
    char *p = text;
    char *end = text + size;
    for (int i = 0; i < SAMPLE_COUNT; i++) {
        std::to_chars_result r = std::to_chars(p, end - 1, data[i], std::chars_format::general, 6);
        p = r.ptr;
        *p++ = '\n';
    }
    return (size_t)(p - text);
}

// Follows symbolic links from path to the file they finally name (which need not exist yet), so that
// saving replaces that file and leaves the links as they are. -1 with errno set on failure.
static int Resolve_Links(const char *path, char *target, size_t size)
{
    char link[PATH_MAX];
    if (strlen(path) >= size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    strcpy(target, path);
    for (int hop = 0; hop < LINK_HOPS_MAX; hop++) {
        ssize_t n = readlink(target, link, sizeof link - 1);
        if (n < 0)
            return (errno == EINVAL || errno == ENOENT) ? 0 : -1;
        link[n] = '\0';
        const char *slash = strrchr(target, '/');
        size_t keep = (link[0] == '/' || !slash) ? 0 : (size_t)(slash - target) + 1;
        if (keep + (size_t)n >= size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        memcpy(target + keep, link, (size_t)n + 1);
    }
    errno = ELOOP;
    return -1;
}

// Creates a new, uniquely named hidden file beside target ("dir/.name.XXXXXX") and opens it for
// writing. Mode 0666 lets the umask decide, as for any new file. -1 with errno set on failure.
static int Create_Temp(const char *target, char *temp, size_t size)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned long calls;
    const char *slash = strrchr(target, '/');
    int dirLength = slash ? (int)(slash - target) + 1 : 0;
    const char *base = target + dirLength;
    int baseLength = (int)strlen(base);
    if (baseLength > 200) // room for the suffix within the longest name a directory holds
        baseLength = 200;
    for (int attempt = 0; attempt < 100; attempt++) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long x = (unsigned long)now.tv_nsec ^ ((unsigned long)getpid() << 16) ^
                          (++calls * 2654435761UL);
        char suffix[7];
        for (int i = 0; i < 6; i++, x /= 62)
            suffix[i] = letters[x % 62];
        suffix[6] = '\0';
        int n = snprintf(temp, size, "%.*s.%.*s.%s", dirLength, target, baseLength, base, suffix);
        if (n < 0 || (size_t)n >= size) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename itself durable; not every file system lets a directory be synced, so failures are
// ignored: the data is already safely in the file.
static void Sync_Directory(const char *target)
{
    char dir[PATH_MAX];
    const char *slash = strrchr(target, '/');
    if (!slash)
        strcpy(dir, ".");
    else if (slash == target)
        strcpy(dir, "/");
    else
        snprintf(dir, sizeof dir, "%.*s", (int)(slash - target), target);
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes text to a new file beside target and renames it over target only once it is on disk.
// -1 with errno set on failure, and then target is untouched and the new file is gone.
static int Replace_File(const char *target, const struct stat *old, const char *text, size_t length)
{
    char temp[PATH_MAX];
    int fd = Create_Temp(target, temp, sizeof temp);
    if (fd < 0)
        return -1;
    int error = 0;
    if (old) {
        // The owner may not be ours to give (EPERM); the contents and the permission bits matter more.
        if ((old->st_uid != geteuid() || old->st_gid != getegid()) &&
            fchown(fd, old->st_uid, old->st_gid) != 0 && errno != EPERM)
            error = errno;
        if (!error && fchmod(fd, old->st_mode & 07777) != 0)
            error = errno;
    }
    // Past a file-size limit the default action of SIGXFSZ would end the program with the new file
    // half written; ignored, the write just fails with EFBIG.
    struct sigaction ignore, previous;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previous);
    if (!error && Write_All(fd, text, length) != 0)
        error = errno;
    sigaction(SIGXFSZ, &previous, NULL);
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && rename(temp, target) != 0)
        error = errno;
    if (error) {
        unlink(temp);
        errno = error;
        return -1;
    }
    Sync_Directory(target);
    return 0;
}

int SaveData(const char *filename)
{
    char text[SAMPLE_COUNT * LINE_MAX_CHARS];
    size_t length = Format_Data(text, sizeof text);

    char target[PATH_MAX];
    if (Resolve_Links(filename, target, sizeof target) != 0)
        return Failed("save", filename, strerror(errno));
    struct stat old;
    int exists = stat(target, &old) == 0;
    if (!exists && errno != ENOENT)
        return Failed("save", filename, strerror(errno));
    if (exists && S_ISDIR(old.st_mode))
        return Failed("save", filename, "it is a directory");
    // Renaming over a device or a pipe would replace it by a plain file.
    if (exists && !S_ISREG(old.st_mode))
        return Failed("save", filename, "it is not a regular file");
    // A file its owner made read-only stays as it is, though its directory would let us replace it.
    if (exists && faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0)
        return Failed("save", filename, strerror(errno));
    const char *slash = strrchr(target, '/');
    if ((slash ? slash[1] : target[0]) == '\0')
        return Failed("save", filename, strerror(ENOENT));

    if (Replace_File(target, exists ? &old : NULL, text, length) != 0)
        return Failed("save", filename, strerror(errno));
    snprintf(dataFileReport, sizeof dataFileReport, "Saved %d samples to %s", SAMPLE_COUNT, filename);
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// Loading

static int Is_Space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r'); // tab, line feed, vertical tab, form feed, return
}

// Reads into buffer, going on until at least `least` bytes have come or the file ends; the count,
// or -1 with errno set.
static ssize_t Read_At_Least(int fd, char *buffer, size_t size, size_t least)
{
    size_t have = 0;
    do {
        ssize_t n = read(fd, buffer + have, size - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        have += (size_t)n;
    } while (have < least);
    return (ssize_t)have;
}

// The first QUOTE_MAX bytes of token, fit to be shown on one line: control and non-ASCII bytes
// become '?', and a longer token ends in an ellipsis.
static void Quote_Token(const char *token, size_t length, char *quote)
{
    size_t shown = length > QUOTE_MAX ? QUOTE_MAX : length;
    for (size_t i = 0; i < shown; i++) {
        unsigned char c = (unsigned char)token[i];
        quote[i] = (c >= 0x20 && c < 0x7F) ? (char)c : '?';
    }
    strcpy(quote + shown, length > QUOTE_MAX ? "\xE2\x80\xA6" : "");
}

// Says which token on which line is not a number; -1 for Read_Values to return.
static int Bad_Token(const char *filename, long line, const char *token, size_t length)
{
    char quote[QUOTE_MAX + 4];
    Quote_Token(token, length, quote);
    snprintf(dataFileReport, sizeof dataFileReport, "Could not load %s: line %ld is not a number: \"%s\"%s",
             filename, line, quote, length > TOKEN_MAX ? " (over 1024 characters)" : "");
    return -1;
}

// The token as a number, if strtod reads it whole in the C locale.
static int Parse_Token(char *token, size_t length, double *value)
{
    char *end;
    token[length] = '\0';
    *value = strtod_l(token, &end, C_Locale());
    return end == token + length;
}

// Parses the file's numbers into values and stops at the SAMPLE_COUNT-th, reading no further.
// The count of values, or -1 with dataFileReport saying why the file is not a data file.
static int Read_Values(int fd, const char *filename, double *values)
{
    char chunk[CHUNK_SIZE];
    char token[TOKEN_MAX + 1];
    size_t length = 0;
    long line = 1, tokenLine = 1;
    int count = 0;

    ssize_t n = Read_At_Least(fd, chunk, sizeof chunk, 3);
    size_t start = (n >= 3 && memcmp(chunk, BYTE_ORDER_MARK, 3) == 0) ? 3 : 0;
    while (n > 0) {
        for (size_t i = start; i < (size_t)n; i++) {
            unsigned char c = (unsigned char)chunk[i];
            if (!Is_Space(c)) {
                if (length == 0)
                    tokenLine = line;
                if (length == TOKEN_MAX)
                    return Bad_Token(filename, tokenLine, token, TOKEN_MAX + 1);
                token[length++] = (char)c;
                continue;
            }
            if (c == '\n')
                line++;
            if (length == 0)
                continue;
            if (!Parse_Token(token, length, &values[count]))
                return Bad_Token(filename, tokenLine, token, length);
            length = 0;
            if (++count == SAMPLE_COUNT)
                return count;
        }
        start = 0;
        n = Read_At_Least(fd, chunk, sizeof chunk, 1);
    }
    if (n < 0) {
        Failed("load", filename, strerror(errno));
        return -1;
    }
    if (length > 0 && !Parse_Token(token, length, &values[count++]))
        return Bad_Token(filename, tokenLine, token, length);
    return count;
}

int OpenData(const char *filename)
{
    if (!C_Locale())
        return Failed("load", filename, strerror(errno));
    int fd = open(filename, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failed("load", filename, strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int error = errno;
        close(fd);
        return Failed("load", filename, strerror(error));
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        return Failed("load", filename, "it is a directory");
    }
    // Parsed aside, so that a file that turns out not to be a data file leaves every sample as it was.
    double values[SAMPLE_COUNT];
    int count = Read_Values(fd, filename, values);
    close(fd);
    if (count < 0)
        return 0;
    memcpy(data, values, (size_t)count * sizeof values[0]);
    snprintf(dataFileReport, sizeof dataFileReport, "Loaded %d values from %s", count, filename);
    return 1;
}
