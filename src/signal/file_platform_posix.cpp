// The data-file routines' platform calls on POSIX systems.
#include "file_platform.h"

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

// Hops followed through symbolic links before giving up, as the system does.
#define LINK_HOPS_MAX 40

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

const char *Platform_Save_File(const char *path, const char *text, size_t length, int *how)
{
    char target[PATH_MAX];
    if (Resolve_Links(path, target, sizeof target) != 0)
        return strerror(errno);
    struct stat old;
    int exists = stat(target, &old) == 0;
    if (!exists && errno != ENOENT)
        return strerror(errno);
    if (exists && S_ISDIR(old.st_mode))
        return PLATFORM_IS_DIRECTORY;
    // Renaming over a device or a pipe would replace it by a plain file.
    if (exists && !S_ISREG(old.st_mode))
        return PLATFORM_NOT_REGULAR;
    // A file its owner made read-only stays as it is, though its directory would let us replace it.
    if (exists && faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0)
        return strerror(errno);
    const char *slash = strrchr(target, '/');
    if ((slash ? slash[1] : target[0]) == '\0')
        return strerror(ENOENT);

    if (Replace_File(target, exists ? &old : NULL, text, length) != 0)
        return strerror(errno);
    *how = PLATFORM_REPLACED;
    return NULL;
}

// ---------------------------------------------------------------------------------------------------
// Loading

const char *Platform_Open_File(const char *path, Platform_File *file)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return strerror(errno);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int error = errno;
        close(fd);
        return strerror(error);
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        return PLATFORM_IS_DIRECTORY;
    }
    *file = fd;
    return NULL;
}

long long Platform_Read_File(Platform_File file, char *buffer, size_t size, const char **reason)
{
    for (;;) {
        ssize_t n = read((int)file, buffer, size);
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            *reason = strerror(errno);
            return -1;
        }
    }
}

void Platform_Close_File(Platform_File file)
{
    close((int)file);
}

// Numbers are read with '.', whatever locale the user's environment set for the process.
int Platform_Parse_Number(const char *token, size_t length, double *value)
{
    static locale_t c;
    if (!c)
        c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    if (!c)
        return 0;
    char *end;
    *value = strtod_l(token, &end, c);
    return end == token + length;
}
