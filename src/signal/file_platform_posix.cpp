// The data-file routines' platform calls on POSIX systems.
#include "file_platform.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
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
#include <system_error>

// Hops followed through symbolic links before giving up, as the system does.
#define LINK_HOPS_MAX 40
// Tries at a name for the new file before giving up.
#define NAME_TRIES 100

// ---------------------------------------------------------------------------------------------------
// Saving

// Writes all of text from offset 0 on, going on after partial writes; -1 with errno set on failure.
static int Write_All(int fd, const char *text, size_t length)
{
    off_t offset = 0;
    while (length > 0) {
        ssize_t n = pwrite(fd, text, length, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0) {
            errno = ENOSPC;
            return -1;
        }
        text += n;
        offset += n;
        length -= (size_t)n;
    }
    return 0;
}

// Whether the link at `link` may be followed: in a sticky folder anyone may write to (/tmp), only a link
// of this user's own or of the folder's owner, so that another user's link there cannot make a save
// replace a file of ours. 0, or -1 with *reason set.
static int Link_May_Be_Followed(const char *link, const char **reason)
{
    struct stat st, folder;
    if (lstat(link, &st) != 0)
        return (*reason = strerror(errno)), -1;
    char dir[PATH_MAX];
    const char *slash = strrchr(link, '/');
    if (!slash)
        snprintf(dir, sizeof dir, ".");
    else
        snprintf(dir, sizeof dir, "%.*s", slash == link ? 1 : (int)(slash - link), link);
    if (stat(dir, &folder) != 0)
        return (*reason = strerror(errno)), -1;
    const int shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (shared && st.st_uid != geteuid() && st.st_uid != folder.st_uid)
        return (*reason = PLATFORM_FOREIGN_LINK), -1;
    return 0;
}

// Follows symbolic links from path to the file they finally name (which need not exist yet), so that
// saving replaces that file and leaves the links as they are. -1 with *reason set on failure.
static int Resolve_Links(const char *path, char *target, size_t size, const char **reason)
{
    char link[PATH_MAX];
    if (strlen(path) >= size)
        return (*reason = strerror(ENAMETOOLONG)), -1;
    strcpy(target, path);
    for (int hop = 0; hop < LINK_HOPS_MAX; hop++) {
        ssize_t n = readlink(target, link, sizeof link - 1);
        if (n < 0) {
            if (errno == EINVAL || errno == ENOENT)
                return 0;
            return (*reason = strerror(errno)), -1;
        }
        if (Link_May_Be_Followed(target, reason) != 0)
            return -1;
        link[n] = '\0';
        const char *slash = strrchr(target, '/');
        size_t keep = (link[0] == '/' || !slash) ? 0 : (size_t)(slash - target) + 1;
        if (keep + (size_t)n >= size)
            return (*reason = strerror(ENAMETOOLONG)), -1;
        memcpy(target + keep, link, (size_t)n + 1);
    }
    return (*reason = strerror(ELOOP)), -1;
}

// The directory part of target: "." when there is none.
static void Directory_Of(const char *target, char *dir, size_t size)
{
    const char *slash = strrchr(target, '/');
    if (!slash)
        snprintf(dir, size, ".");
    else if (slash == target)
        snprintf(dir, size, "/");
    else
        snprintf(dir, size, "%.*s", (int)(slash - target), target);
}

// The mode a new file gets, 0666 less the umask, read without setting it: other threads may be
// creating files meanwhile.
static mode_t New_File_Mode(void)
{
    unsigned int mask = 022;
    int found = 0;
    FILE *status = fopen("/proc/self/status", "re");
    if (status) {
        char line[128];
        while (!found && fgets(line, sizeof line, status))
            found = sscanf(line, "Umask: %o", &mask) == 1;
        fclose(status);
    }
    if (!found) {
        mask = umask(022);
        umask((mode_t)mask);
    }
    return 0666 & ~(mode_t)mask;
}

// Why a save may not replace, nor a load read, what st describes; NULL when it is a regular file.
static const char *Refused_Type(const struct stat *st)
{
    if (S_ISDIR(st->st_mode))
        return PLATFORM_IS_DIRECTORY;
    // Renaming over a device or a pipe would replace it by a plain file; reading one may never end.
    if (!S_ISREG(st->st_mode))
        return PLATFORM_NOT_REGULAR;
    return NULL;
}

// Whether this process can make a new file belong to uid and gid, as rename would need.
static int Can_Give(uid_t uid, gid_t gid)
{
    if (geteuid() == 0)
        return 1; // and if not after all, fchown says so and the save goes in place
    if (uid != geteuid())
        return 0;
    if (gid == getegid())
        return 1;
    gid_t groups[NGROUPS_MAX];
    int n = getgroups(NGROUPS_MAX, groups);
    for (int i = 0; i < n; i++)
        if (groups[i] == gid)
            return 1;
    return 0;
}

// Whether a new file renamed over old would not be the same file to others: another owner or group,
// other hard links that would keep the old text, or a directory this user may not change.
static int Rename_Changes_File(const struct stat *old, const char *dir)
{
    return old->st_nlink > 1 || !Can_Give(old->st_uid, old->st_gid)
           || faccessat(AT_FDCWD, dir, W_OK | X_OK, AT_EACCESS) != 0;
}

// The new file beside the target while it is written. Names are taken relative to the directory, so
// that a target whose path is as long as the system allows still has room for a name beside it.
struct New_File {
    int dir;          // the target's directory
    const char *base; // the target's name in it
    int fd;
    int unnamed;             // an O_TMPFILE file: no name until it is linked
    char temp[NAME_MAX + 1]; // its name while it has one of its own, else ""
};

// Gives the new file a fresh hidden name beside the target, ".base.XXXXXX", by `take`, which makes
// the name (0) or fails with errno set: EEXIST when the name is taken, and then another is tried.
// NULL, or the reason, with no name left in file->temp.
static const char *Take_Fresh_Name(struct New_File *file, int (*take)(struct New_File *file))
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned long calls;
    int baseLength = (int)strlen(file->base);
    if (baseLength > 200) // room for the suffix within the longest name a directory holds
        baseLength = 200;
    for (int attempt = 0; attempt < NAME_TRIES; attempt++) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long x = (unsigned long)now.tv_nsec ^ ((unsigned long)getpid() << 16) ^ (++calls * 2654435761UL);
        char suffix[7];
        for (int i = 0; i < 6; i++, x /= 62)
            suffix[i] = letters[x % 62];
        suffix[6] = '\0';
        snprintf(file->temp, sizeof file->temp, ".%.*s.%s", baseLength, file->base, suffix);
        if (take(file) == 0)
            return NULL;
        if (errno != EEXIST)
            break;
    }
    int error = errno;
    file->temp[0] = '\0';
    return strerror(error);
}

static int Create_Named(struct New_File *file)
{
    file->fd = openat(file->dir, file->temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return file->fd >= 0 ? 0 : -1;
}

// Gives the unnamed new file the name name; -1 with errno set (EEXIST when name is taken).
static int Link_Unnamed(const struct New_File *file, const char *name)
{
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", file->fd);
    return linkat(AT_FDCWD, self, file->dir, name, AT_SYMLINK_FOLLOW);
}

static int Link_Named(struct New_File *file)
{
    return Link_Unnamed(file, file->temp);
}

// Opens the new file, readable and writable by this user only: unnamed where the file system can do
// that, else under a fresh hidden name.
static const char *Create_New_File(struct New_File *file)
{
    file->temp[0] = '\0';
#ifdef O_TMPFILE
    // Linked through /proc/self/fd later, so only where that is there.
    file->unnamed = 1;
    file->fd = access("/proc/self/fd", X_OK) == 0 ? openat(file->dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
    if (file->fd >= 0)
        return NULL;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
        return strerror(errno);
#endif
    file->unnamed = 0;
    return Take_Fresh_Name(file, Create_Named);
}

// Puts the complete new file in target's place: a new file is linked under target's name itself, an
// existing target replaced by renaming the new file's own name over it. target's type is looked at
// once more just before; a window remains between that look and the rename, in which another process
// could put a pipe there and have it replaced: no call looks and renames in one step.
static const char *Put_In_Place(struct New_File *file, int existed)
{
    struct stat now;
    int found = fstatat(file->dir, file->base, &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (!found && errno != ENOENT)
        return strerror(errno);
    if (found && Refused_Type(&now))
        return Refused_Type(&now);
    if (file->unnamed) {
        if (!existed && !found && Link_Unnamed(file, file->base) == 0)
            return NULL;
        // A process killed between this link and the rename below leaves this name behind: the one
        // moment of a save at which it can.
        const char *reason = Take_Fresh_Name(file, Link_Named);
        if (reason)
            return reason;
    }
    if (renameat(file->dir, file->temp, file->dir, file->base) != 0)
        return strerror(errno);
    file->temp[0] = '\0';
    return NULL;
}

// The reason Write_New_File gives when the new file could not be given the old one's owner and group
// after all: nothing has changed, and the save goes in place instead.
static const char NOT_GIVEN[] = "the new file cannot have the old one's owner";

// Gives the open new file the old one's owner, group and mode (a new one's mode when there is no
// old), writes text into it, syncs it and puts it in target's place. NULL, NOT_GIVEN, or the reason.
static const char *Write_New_File(struct New_File *file, const struct stat *old, const char *text, size_t length)
{
    if (old && (old->st_uid != geteuid() || old->st_gid != getegid()) && fchown(file->fd, old->st_uid, old->st_gid) != 0)
        return errno == EPERM ? NOT_GIVEN : strerror(errno);
    // The final mode before the file has a name anyone else could open it by.
    if (fchmod(file->fd, old ? old->st_mode & 07777 : New_File_Mode()) != 0 || Write_All(file->fd, text, length) != 0
        || fsync(file->fd) != 0)
        return strerror(errno);
    return Put_In_Place(file, old != NULL);
}

// Writes text to a new file beside target and puts it in target's place once it is on disk: old is
// what is there now, NULL when nothing is. On failure target is untouched and no new file is left.
static const char *Replace_File(const char *target, const char *dir, const struct stat *old, const char *text,
                                size_t length)
{
    struct New_File file;
    // Read access only so that the directory can be synced after the rename; without it, a handle
    // that only names the directory does.
    file.dir = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
    if (file.dir < 0)
        file.dir = open(dir, O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
    if (file.dir < 0)
        return strerror(errno);
    const char *slash = strrchr(target, '/');
    file.base = slash ? slash + 1 : target;
    const char *reason = Create_New_File(&file);
    if (!reason) {
        reason = Write_New_File(&file, old, text, length);
        close(file.fd); // what it could report, fsync has already
        if (file.temp[0])
            unlinkat(file.dir, file.temp, 0);
        // Makes the new name durable; not every file system lets a directory be synced, so a failure
        // is ignored: the data is already safely in the file.
        if (!reason)
            fsync(file.dir);
    }
    close(file.dir);
    return reason;
}

// Reserves the first length bytes of the file, so that writing them cannot run out of space; -1 with
// errno set, and then the file is as it was.
static int Reserve_Space(int fd, off_t oldSize, size_t length)
{
#ifdef __linux__
    if (fallocate(fd, 0, 0, (off_t)length) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        int error = errno;
        ftruncate(fd, oldSize); // a failed reservation may still have made the file longer
        errno = error;
        return -1;
    }
#endif
    // Without a way to reserve, zeros past the old end take up the room, and the old text is untouched.
    static const char zeros[4096] = {0};
    for (off_t at = oldSize; at < (off_t)length;) {
        size_t piece = (size_t)((off_t)length - at) < sizeof zeros ? (size_t)((off_t)length - at) : sizeof zeros;
        ssize_t n = pwrite(fd, zeros, piece, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int error = n < 0 ? errno : ENOSPC;
            ftruncate(fd, oldSize);
            errno = error;
            return -1;
        }
        at += n;
    }
    return 0;
}

// Overwrites target itself, as careful editors do where a new file would not be the same file: the
// space reserved first, so that a full disk fails before any byte of the old text changes.
static const char *Write_In_Place(const char *target, const char *text, size_t length)
{
    // Not blocking, and looked at once open: a pipe put there meanwhile is refused, never waited on.
    int fd = open(target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return strerror(errno);
    const char *reason = NULL;
    struct stat st;
    if (fstat(fd, &st) != 0)
        reason = strerror(errno);
    else if (Refused_Type(&st))
        reason = Refused_Type(&st);
    else if (Reserve_Space(fd, st.st_size, length) != 0)
        reason = strerror(errno);
    else if (Write_All(fd, text, length) != 0 || ftruncate(fd, (off_t)length) != 0 || fsync(fd) != 0)
        reason = strerror(errno);
    if (close(fd) != 0 && !reason)
        reason = strerror(errno);
    return reason;
}

// The ways a save can go, chosen before anything is written.
enum Save_Way {
    SAVE_NEW,      // nothing is there yet: the new file is linked or renamed into the name
    SAVE_REPLACE,  // a new file, complete and on disk, is renamed over the old one
    SAVE_IN_PLACE, // a new file would not be the same file to others: the old one is overwritten
};

// What a save of path writes: the file (links resolved), what is there now, and its directory.
struct Save_Target {
    char target[PATH_MAX];
    struct stat old;
    int exists;
    char dir[PATH_MAX];
};

// Fills in *t for path: NULL, or why a save there is refused.
static const char *Find_Save_Target(const char *path, struct Save_Target *t)
{
    const char *refused = NULL;
    if (Resolve_Links(path, t->target, sizeof t->target, &refused) != 0)
        return refused;
    const char *slash = strrchr(t->target, '/');
    if ((slash ? slash[1] : t->target[0]) == '\0')
        return strerror(ENOENT);
    t->exists = stat(t->target, &t->old) == 0;
    if (!t->exists && errno != ENOENT)
        return strerror(errno);
    if (t->exists && Refused_Type(&t->old))
        return Refused_Type(&t->old);
    // A file its owner made read-only stays as it is, though its directory would let us replace it.
    if (t->exists && faccessat(AT_FDCWD, t->target, W_OK, AT_EACCESS) != 0)
        return strerror(errno);
    Directory_Of(t->target, t->dir, sizeof t->dir);
    return NULL;
}

const char *Platform_Check_Save(const char *path)
{
    struct Save_Target t;
    const char *reason = Find_Save_Target(path, &t);
    if (reason)
        return reason;
    // A new file needs a folder that takes one; an old one is written in place when it cannot be replaced.
    struct stat folder;
    if (stat(t.dir, &folder) != 0)
        return strerror(errno);
    if (!S_ISDIR(folder.st_mode))
        return strerror(ENOTDIR);
    if (!t.exists && faccessat(AT_FDCWD, t.dir, W_OK | X_OK, AT_EACCESS) != 0)
        return strerror(errno);
    return NULL;
}

int Platform_Remove_File(const char *path)
{
    return unlink(path) == 0;
}

const char *Platform_Save_File(const char *path, const char *text, size_t length, Platform_Save_Way *how)
{
    struct Save_Target t;
    const char *refused = Find_Save_Target(path, &t);
    if (refused)
        return refused;
    const char *target = t.target, *dir = t.dir;
    struct stat old = t.old;
    const int exists = t.exists;
    enum Save_Way way = !exists ? SAVE_NEW : Rename_Changes_File(&old, dir) ? SAVE_IN_PLACE : SAVE_REPLACE;

    // Past a file-size limit the default action of SIGXFSZ would end the program with the new text
    // half written; ignored, the write just fails with EFBIG.
    struct sigaction ignore, previous;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previous);
    const char *reason = NULL;
    switch (way) {
    case SAVE_NEW:
        reason = Replace_File(target, dir, NULL, text, length);
        break;
    case SAVE_REPLACE:
        reason = Replace_File(target, dir, &old, text, length);
        if (reason != NOT_GIVEN)
            break;
        // Root, on a file system that will not let even root give the file away: nothing has been
        // changed yet, and in place the file keeps its owner.
        way = SAVE_IN_PLACE;
        [[fallthrough]];
    case SAVE_IN_PLACE:
        reason = Write_In_Place(target, text, length);
        break;
    }
    sigaction(SIGXFSZ, &previous, NULL);
    *how = way == SAVE_IN_PLACE ? PLATFORM_WRITTEN_IN_PLACE : PLATFORM_REPLACED;
    return reason;
}

// ---------------------------------------------------------------------------------------------------
// Loading

const char *Platform_Open_File(const char *path, Platform_File *file)
{
    // Opened without blocking and looked at before any read: a pipe with no writer, a terminal or a
    // device is refused at once instead of freezing the program.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return strerror(errno);
    struct stat st;
    const char *reason = fstat(fd, &st) != 0 ? strerror(errno) : Refused_Type(&st);
    if (reason) {
        close(fd);
        return reason;
    }
#ifdef POSIX_FADV_SEQUENTIAL
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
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

long long Platform_File_Size(Platform_File file)
{
    struct stat st;
    return fstat((int)file, &st) == 0 ? (long long)st.st_size : -1;
}

void Platform_Close_File(Platform_File file)
{
    close((int)file);
}

// Numbers are read with '.', whatever locale the user's environment set for the process.
int Platform_Parse_Number(const char *token, size_t length, double *value)
{
    // A plain decimal number, as data files hold them, read by from_chars: rounded as strtod rounds
    // it, in a fraction of the time. Any other form, or a number out of range, is strtod's.
    const char *first = token + (length > 0 && token[0] == '-');
    if (first < token + length && ((*first >= '0' && *first <= '9') || *first == '.')) {
        double number;
        const auto [end, error] = std::from_chars(token, token + length, number);
        if (error == std::errc() && end == token + length) {
            *value = number;
            return 1;
        }
    }
    static locale_t c;
    if (!c)
        c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    if (!c)
        return 0;
    char *end;
    *value = strtod_l(token, &end, c);
    return end == token + length;
}

void Platform_List_Conventions(char point[8], char separator[8])
{
    strcpy(point, ".");
    // The environment's, not the process's: a run without a window never sets the process's locale.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", (locale_t)0);
    if (user) {
        const char *written = nl_langinfo_l(RADIXCHAR, user);
        if (written && *written && strlen(written) < 8)
            strcpy(point, written);
        freelocale(user);
    }
    strcpy(separator, strcmp(point, ",") == 0 ? ";" : ",");
}

int Platform_Output_Is_Terminal(void)
{
    return isatty(STDOUT_FILENO) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------
// Libraries opened at their first use

void *Platform_Open_Library(const char *name)
{
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void *Platform_Library_Function(void *library, const char *name)
{
    return dlsym(library, name);
}
