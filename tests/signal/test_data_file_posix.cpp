// Data files on POSIX systems: permission bits, symbolic links, pipes and devices, file-size limits,
// other users, saves killed part-way, paths as long as the system allows.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <locale.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <random>

#include "data_file_test_support.h"
#include "file_platform.h"
#include "needed_tool.h"

namespace data_file_test {
namespace {

struct ChildOutcome {
    int status;         // as waitpid gives it
    std::string report; // dataFileReport as the child left it
};

// Runs body in a child process, whose limits and signal dispositions the test may change freely;
// the child exits with body's result.
ChildOutcome RunInChild(const std::function<int()> &body)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {-1, "pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        int result = body();
        ssize_t ignored = write(channel[1], dataFileReport, strlen(dataFileReport));
        (void)ignored;
        _exit(result);
    }
    close(channel[1]);
    ChildOutcome outcome{-1, ""};
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        outcome.report.append(buffer, (size_t)n);
    close(channel[0]);
    waitpid(pid, &outcome.status, 0);
    return outcome;
}

// ---------------------------------------------------------------------------------------------------
// Where the text goes

struct ModeCase {
    const char *name;
    bool exists;
    mode_t umask; // in force while saving
    mode_t mode;  // of the existing file before, and expected of the file after
};

void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveModeTest : public DataFileTest, public testing::WithParamInterface<ModeCase>
{
};

TEST_P(SaveModeTest, KeepsOrGivesThePermissionBits)
{
    const ModeCase &c = GetParam();
    std::string path = Path("wave.dat");
    if (c.exists) {
        writeFile(path, "old\n");
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    }
    mode_t previous = umask(c.umask);
    int result = SaveData(path.c_str());
    umask(previous);

    ASSERT_EQ(result, 1) << dataFileReport;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(readFile(path), ExpectedText());
    EXPECT_EQ(listing(dir_), std::vector<std::string>{"wave.dat"});
}

INSTANTIATE_TEST_SUITE_P(, SaveModeTest,
                         testing::Values(ModeCase{"existing_0640", true, 022, 0640},
                                         ModeCase{"existing_0604", true, 077, 0604},
                                         ModeCase{"existing_0666", true, 022, 0666},
                                         ModeCase{"new_under_umask_022", false, 022, 0644},
                                         ModeCase{"new_under_umask_077", false, 077, 0600}),
                         [](const testing::TestParamInfo<ModeCase> &p) { return p.param.name; });

struct Link {
    const char *name;
    const char *points_to; // "DIR" stands for the test's directory
};

struct LinkCase {
    const char *name;
    std::vector<Link> links; // made in this order, after sub/ and (when it exists) the target
    const char *save_through;
    const char *target;
    bool target_exists;
};

void PrintTo(const LinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class SaveLinkTest : public DataFileTest, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(SaveLinkTest, ReplacesTheFileALinkPointsTo)
{
    const LinkCase &c = GetParam();
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    if (c.target_exists)
        writeFile(Path(c.target), "old\n");
    for (const Link &link : c.links)
        ASSERT_EQ(symlink(Replace(link.points_to, "DIR", dir_).c_str(), Path(link.name).c_str()), 0);
    std::vector<std::string> expectedListing = listing(dir_);
    if (!c.target_exists) {
        expectedListing.push_back(c.target);
        std::sort(expectedListing.begin(), expectedListing.end());
    }

    ASSERT_EQ(SaveData(Path(c.save_through).c_str()), 1) << dataFileReport;

    EXPECT_EQ(readFile(Path(c.target)), ExpectedText());
    for (const Link &link : c.links) {
        char content[4096];
        ssize_t n = readlink(Path(link.name).c_str(), content, sizeof content);
        ASSERT_GT(n, 0) << link.name << " is no longer a link";
        EXPECT_EQ(std::string(content, (size_t)n), Replace(link.points_to, "DIR", dir_));
    }
    EXPECT_EQ(listing(dir_), expectedListing);
    EXPECT_STREQ(dataFileReport, ("Saved 500 samples to " + Path(c.save_through)).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    , SaveLinkTest,
    testing::Values(
        LinkCase{"same_directory", {{"wave.dat", "real.dat"}}, "wave.dat", "real.dat", true},
        LinkCase{"into_a_subdirectory", {{"wave.dat", "sub/real.dat"}}, "wave.dat", "sub/real.dat", true},
        LinkCase{"out_of_a_subdirectory", {{"sub/wave.dat", "../real.dat"}}, "sub/wave.dat", "real.dat", true},
        LinkCase{"absolute", {{"wave.dat", "DIR/sub/real.dat"}}, "wave.dat", "sub/real.dat", true},
        LinkCase{"chain", {{"sub/second", "../real.dat"}, {"wave.dat", "sub/second"}}, "wave.dat", "real.dat", true},
        LinkCase{"dangling", {{"wave.dat", "sub/new.dat"}}, "wave.dat", "sub/new.dat", false}),
    [](const testing::TestParamInfo<LinkCase> &p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------------
// Saves that fail

INSTANTIATE_TEST_SUITE_P(
    Posix, SaveFailureTest,
    testing::Values(SaveFailure{"link_to_a_directory", "DIR/link", "it is a directory", 0,
                                [](const std::string &dir) { symlink(".", (dir + "/link").c_str()); }},
                    // Still a pipe after: the listing shows what each name is.
                    SaveFailure{"pipe", "DIR/pipe.dat", "it is not a regular file", 0,
                                [](const std::string &dir) { mkfifo((dir + "/pipe.dat").c_str(), 0644); }},
                    SaveFailure{"link_loop", "DIR/a", nullptr, ELOOP,
                                [](const std::string &dir) {
                                    symlink("b", (dir + "/a").c_str());
                                    symlink("a", (dir + "/b").c_str());
                                }},
                    // Places not even root can create a file in; the reason differs between systems.
                    SaveFailure{"proc", "/proc/self/ondavel.dat", nullptr, 0, nullptr},
                    SaveFailure{"sys", "/sys/ondavel.dat", nullptr, 0, nullptr}),
    [](const testing::TestParamInfo<SaveFailure> &p) { return p.param.name; });

struct Disposition {
    const char *name;
    void (*handler)(int); // of SIGXFSZ in the saving process
};

void PrintTo(const Disposition &d, std::ostream *os)
{
    *os << d.name;
}

class FullDiskTest : public DataFileTest, public testing::WithParamInterface<Disposition>
{
};

// A file-size limit is a full disk that root meets too. With SIGXFSZ left at its default the save must
// still just fail, not end the program.
TEST_P(FullDiskTest, FailsWithoutTouchingTheOldFile)
{
    void (*disposition)(int) = GetParam().handler;
    std::string path = Path("wave.dat");
    writeFile(path, "old contents\n");
    std::vector<std::string> before = listing(dir_);

    ChildOutcome child = RunInChild([&] {
        struct rlimit limit = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, disposition);
        int result = SaveData(path.c_str());
        struct sigaction after;
        sigaction(SIGXFSZ, nullptr, &after);
        return after.sa_handler == disposition ? result : 3;
    });

    ASSERT_TRUE(WIFEXITED(child.status)) << "the child was killed by signal " << WTERMSIG(child.status);
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_EQ(child.report, "Could not save " + path + ": " + strerror(EFBIG));
    EXPECT_EQ(readFile(path), "old contents\n");
    EXPECT_EQ(listing(dir_), before);
}

INSTANTIATE_TEST_SUITE_P(, FullDiskTest,
                         testing::Values(Disposition{"SIGXFSZ_ignored", SIG_IGN},
                                         Disposition{"SIGXFSZ_default", SIG_DFL}),
                         [](const testing::TestParamInfo<Disposition> &p) { return p.param.name; });

TEST_F(DataFileTest, LeavesAReadOnlyFileAlone)
{
    // Run as a user that is not root, in a directory that user could otherwise replace files in.
    std::string path = Path("wave.dat");
    writeFile(path, "old contents\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    std::vector<std::string> before = listing(dir_);

    ChildOutcome child = RunInChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 3;
        return SaveData(path.c_str());
    });

    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_EQ(child.report, "Could not save " + path + ": " + strerror(EACCES));
    EXPECT_EQ(readFile(path), "old contents\n");
    EXPECT_EQ(listing(dir_), before);
}

// Whether this test may go on: it needs root to act as another user.
#define REQUIRE_ROOT(what) NEED(geteuid() == 0, what << " needs root, to act as the user nobody")

const uid_t kNobody = 65534;

// In a child: becomes the user nobody when running as root; false when that fails.
bool BecomeNobodyIfRoot()
{
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

struct stat StatOf(const std::string &path)
{
    struct stat st;
    memset(&st, 0, sizeof st);
    lstat(path.c_str(), &st);
    return st;
}

// ---------------------------------------------------------------------------------------------------
// Where a rename would not keep the file what it is

struct InPlaceCase {
    const char *name;
    bool needsRoot;
    bool asNobody; // the save runs as nobody when the test runs as root
    std::function<void(const std::string &dir, const std::string &path)> setup;
};

void PrintTo(const InPlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

struct Space {
    const char *name;
    rlim_t fileSizeLimit; // a full disk, for root too; RLIM_INFINITY for enough room
};

void PrintTo(const Space &c, std::ostream *os)
{
    *os << c.name;
}

class InPlaceTest : public DataFileTest, public testing::WithParamInterface<std::tuple<InPlaceCase, Space>>
{
};

// The file is written over where it is: same inode, owner, group, mode and links, no other file; or,
// without the room, not one byte of it changed.
TEST_P(InPlaceTest, WritesTheFileItselfOrChangesNothing)
{
    const InPlaceCase &c = std::get<0>(GetParam());
    const Space &space = std::get<1>(GetParam());
    if (c.needsRoot)
        REQUIRE_ROOT(c.name);
    const std::string path = Path("wave.dat");
    const std::string old = "old contents\n";
    writeFile(path, old);
    c.setup(dir_, path);
    const struct stat before = StatOf(path);
    const std::vector<std::string> beforeListing = listing(dir_);

    ChildOutcome child = RunInChild([&] {
        if (c.asNobody && !BecomeNobodyIfRoot())
            return 3;
        struct rlimit limit = {space.fileSizeLimit, space.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        return SaveData(path.c_str());
    });

    ASSERT_TRUE(WIFEXITED(child.status)) << "killed by signal " << WTERMSIG(child.status);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(listing(dir_), beforeListing);
    if (space.fileSizeLimit == RLIM_INFINITY) {
        EXPECT_EQ(WEXITSTATUS(child.status), 1);
        EXPECT_EQ(child.report, "Saved 500 samples to " + path + " (written in place)");
        EXPECT_EQ(readFile(path), ExpectedText());
    } else {
        EXPECT_EQ(WEXITSTATUS(child.status), 0);
        EXPECT_EQ(child.report, "Could not save " + path + ": " + strerror(EFBIG));
        EXPECT_EQ(readFile(path), old);
    }
    if (before.st_nlink > 1) // every name shows the same text
        EXPECT_EQ(readFile(Path("other name.dat")), readFile(path));
}

INSTANTIATE_TEST_SUITE_P(
    , InPlaceTest,
    testing::Combine(testing::Values(
                         // A file the user may write in a directory the user may not change.
                         InPlaceCase{"directory_not_writable", false, true,
                                     [](const std::string &dir, const std::string &path) {
                                         chmod(path.c_str(), 0666);
                                         chmod(dir.c_str(), 0555);
                                     }},
                         InPlaceCase{"two_hard_links", false, false,
                                     [](const std::string &dir, const std::string &path) {
                                         link(path.c_str(), (dir + "/other name.dat").c_str());
                                     }},
                         // Root's file that nobody may write, in a directory nobody may change too.
                         InPlaceCase{"another_owner", true, true,
                                     [](const std::string &dir, const std::string &path) {
                                         chmod(path.c_str(), 0666);
                                         chmod(dir.c_str(), 0777);
                                     }}),
                     testing::Values(Space{"enough_space", RLIM_INFINITY}, Space{"too_little_space", 1000})),
    [](const testing::TestParamInfo<std::tuple<InPlaceCase, Space>> &p) {
        return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
    });

// Where rename keeps everything, the file is still replaced in one step, never written in place.
TEST_F(DataFileTest, ReplacesAPlainFileOfItsOwn)
{
    const std::string path = Path("wave.dat");
    writeFile(path, "old contents\n");
    const struct stat before = StatOf(path);
    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_NE(StatOf(path).st_ino, before.st_ino);
    EXPECT_STREQ(dataFileReport, ("Saved 500 samples to " + path).c_str());
}

// ---------------------------------------------------------------------------------------------------
// Links in a shared folder such as /tmp

struct SharedFolderLink {
    const char *name;
    mode_t folderMode;
    bool folderOfNobody; // else root's
    bool linkOfNobody;   // else root's, the saving user's own
    bool followed;
};

void PrintTo(const SharedFolderLink &c, std::ostream *os)
{
    *os << c.name;
}

class SharedFolderLinkTest : public DataFileTest, public testing::WithParamInterface<SharedFolderLink>
{
};

// Another user's `ln -s ~victim/notes.txt /tmp/wave.dat`, then the victim saving to /tmp/wave.dat: in a
// sticky folder anyone may write to, only the user's own links and the folder owner's are followed.
TEST_P(SharedFolderLinkTest, FollowsOnlyLinksTheKernelWouldFollow)
{
    const SharedFolderLink &c = GetParam();
    REQUIRE_ROOT(c.name);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0); // so that nobody reaches the shared folder
    const std::string shared = Path("shared"), notes = Path("notes.txt"), link = Path("shared/wave.dat");
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
    if (c.folderOfNobody)
        ASSERT_EQ(chown(shared.c_str(), kNobody, kNobody), 0);
    writeFile(notes, "the victim's notes\n");
    ASSERT_EQ(chmod(notes.c_str(), 0600), 0);
    ChildOutcome made = RunInChild([&] {
        if (c.linkOfNobody && !BecomeNobodyIfRoot())
            return 3;
        return symlink(notes.c_str(), link.c_str()) == 0 ? 0 : 4;
    });
    ASSERT_TRUE(WIFEXITED(made.status) && WEXITSTATUS(made.status) == 0) << "the link could not be made";
    ASSERT_EQ(StatOf(link).st_uid, c.linkOfNobody ? kNobody : 0u);

    const int result = SaveData(link.c_str());

    EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode)) << "the link itself was replaced";
    EXPECT_EQ(listing(shared), std::vector<std::string>{"wave.dat@"});
    if (c.followed) {
        EXPECT_EQ(result, 1) << dataFileReport;
        EXPECT_EQ(readFile(notes), ExpectedText());
        EXPECT_STREQ(dataFileReport, ("Saved 500 samples to " + link).c_str());
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readFile(notes), "the victim's notes\n");
        EXPECT_EQ(StatOf(notes).st_mode & 07777, 0600u);
        EXPECT_STREQ(dataFileReport,
                     ("Could not save " + link + ": it is another user's link in a shared folder").c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SharedFolderLinkTest,
    testing::Values(SharedFolderLink{"another_users_link_in_a_sticky_folder", 01777, false, true, false},
                    SharedFolderLink{"own_link_in_a_sticky_folder", 01777, false, false, true},
                    SharedFolderLink{"the_sticky_folder_owners_link", 01777, true, true, true},
                    SharedFolderLink{"another_users_link_in_a_folder_without_sticky_bit", 0777, false, true, true}),
    [](const testing::TestParamInfo<SharedFolderLink> &p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------------
// What others see of a save, and what a killed one leaves

// Another user watching the directory tries to open every name that appears in it, the moment it
// appears, and every name the directory lists, while the data file is saved over and over.
TEST_F(DataFileTest, AnotherUserWatchingTheDirectoryOpensNoNewText)
{
    REQUIRE_ROOT("watching as another user");
    const std::string path = Path("private.dat");
    writeFile(path, "old contents\n");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);

    int ready[2], stop[2], result[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(pipe(result), 0);
    pid_t watcher = fork();
    ASSERT_GE(watcher, 0);
    if (watcher == 0) {
        alarm(60);
        close(stop[1]);
        int inotify = inotify_init1(IN_CLOEXEC);
        if (!BecomeNobodyIfRoot() || inotify < 0
            || inotify_add_watch(inotify, dir_.c_str(), IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_MODIFY) < 0)
            _exit(3);
        long events = 0, opened = 0;
        auto tryOpen = [&](const char *name) {
            int fd = open((dir_ + "/" + name).c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened++;
                close(fd);
            }
        };
        if (write(ready[1], "r", 1) != 1)
            _exit(3);
        for (;;) {
            struct pollfd fds[2] = {{inotify, POLLIN, 0}, {stop[0], POLLIN, 0}};
            poll(fds, 2, 10);
            if (fds[0].revents & POLLIN) {
                alignas(struct inotify_event) char buffer[8192];
                ssize_t n = read(inotify, buffer, sizeof buffer);
                for (ssize_t at = 0; at < n;) {
                    const struct inotify_event *event = (const struct inotify_event *)(buffer + at);
                    if (event->len > 0) {
                        events++;
                        tryOpen(event->name);
                    }
                    at += (ssize_t)sizeof *event + event->len;
                }
                continue;
            }
            if (DIR *listing = opendir(dir_.c_str())) {
                while (const dirent *entry = readdir(listing))
                    if (entry->d_name[0] != '.' || (strcmp(entry->d_name, ".") && strcmp(entry->d_name, "..")))
                        tryOpen(entry->d_name);
                closedir(listing);
            }
            if (fds[1].revents)
                break;
        }
        long counts[2] = {events, opened};
        _exit(write(result[1], counts, sizeof counts) == (ssize_t)sizeof counts ? 0 : 3);
    }
    close(ready[1]);
    close(stop[0]);
    close(result[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the watcher could not start as nobody";

    int failed = 0;
    for (int i = 0; i < 300; i++) {
        data[0] = i; // new text every time
        failed += SaveData(path.c_str()) != 1;
    }
    close(stop[1]);
    long counts[2] = {0, 0};
    ssize_t got = read(result[0], counts, sizeof counts);
    int status = 0;
    waitpid(watcher, &status, 0);

    ASSERT_EQ(got, (ssize_t)sizeof counts) << "the watcher ended with status " << status;
    EXPECT_EQ(failed, 0) << dataFileReport;
    EXPECT_GE(counts[0], 300) << "the watcher saw too few of the saves";
    EXPECT_EQ(counts[1], 0) << "another user opened a file of the save";
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u);
}

// A save killed at any moment leaves the target whole, with the old text or the new. The new text has
// no name until it is complete; only a kill in the moment between giving it a name of its own and
// renaming that over the target can leave a second file, and then it too holds a whole text.
TEST_F(DataFileTest, ASaveKilledAtAnyMomentLeavesOnlyTheTargetWhole)
{
    const std::string path = Path("wave.dat");
    T = 125.0;
    Generate_sin_data();
    const std::vector<double> second(data, data + SAMPLE_COUNT);
    const std::string secondText = ExpectedText();
    T = 250.0;
    Generate_sin_data();
    const std::vector<double> first(data, data + SAMPLE_COUNT);
    const std::string firstText = ExpectedText();
    ASSERT_EQ(SaveData(path.c_str()), 1);

    // ONDAVEL_KILL_SEED replays the moments of the kills of an earlier run.
    const char *replay = getenv("ONDAVEL_KILL_SEED");
    const unsigned firstSeed = replay ? (unsigned)strtoul(replay, nullptr, 10) : (unsigned)time(nullptr);
    unsigned seed = firstSeed;
    RecordProperty("seed", std::to_string(firstSeed));
    printf("kill moments from seed %u (ONDAVEL_KILL_SEED=%u replays them)\n", firstSeed, firstSeed);
    std::string failure;
    int round = 0, leftBehind = 0;
    for (; round < 200 && failure.empty(); round++) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            close(ready[0]);
            for (int i = 0;; i++) {
                std::copy_n((i % 2 ? first : second).data(), SAMPLE_COUNT, data);
                SaveData(path.c_str());
                if (i == 0 && write(ready[1], "r", 1) != 1)
                    _exit(3);
            }
        }
        close(ready[1]);
        char byte;
        ssize_t started = read(ready[0], &byte, 1);
        close(ready[0]);
        struct timespec pause = {0, (long)(rand_r(&seed) % 3000) * 1000};
        nanosleep(&pause, nullptr);
        kill(saver, SIGKILL);
        waitpid(saver, nullptr, 0);
        const std::string text = readFile(path);
        if (started != 1)
            failure = "the saver did not start";
        else if (text != firstText && text != secondText)
            failure = "the target is not whole: " + std::to_string(text.size()) + " bytes";
        for (const std::string &name : listing(dir_)) {
            if (name == "wave.dat")
                continue;
            const std::string other = readFile(Path(name));
            if (name.rfind(".wave.dat.", 0) != 0 || (other != firstText && other != secondText))
                failure = "a part-written file is left beside the target: " + name;
            leftBehind++;
            unlink(Path(name).c_str());
        }
    }
    EXPECT_EQ(failure, "") << "in round " << round << "; replay with ONDAVEL_KILL_SEED=" << firstSeed;
    RecordProperty("kills_that_left_a_whole_second_name", leftBehind);
}

// ---------------------------------------------------------------------------------------------------
// Paths

// A path of 4094 bytes, within the system's 4095, saved new, saved over, saved in place and loaded.
TEST_F(DataFileTest, APathAsLongAsTheSystemAllowsSavesAndLoads)
{
    std::string dir = dir_;
    while (4094 - (int)dir.size() - 1 > 255) {
        dir += "/" + std::string(std::min(200, 4094 - (int)dir.size() - 1 - 100), 'd');
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0) << strerror(errno);
    }
    const std::string path = dir + "/" + std::string(4094 - dir.size() - 1, 'n');
    ASSERT_EQ(path.size(), 4094u);
    const std::string shown = path.substr(0, 60) + "\u2026" + path.substr(path.size() - 137);

    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(readFile(path), ExpectedText());
    T = 125.0;
    Generate_sin_data();
    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(readFile(path), ExpectedText());
    EXPECT_EQ(dataFileReport, "Saved 500 samples to " + shown);
    ASSERT_EQ(link(path.c_str(), Path("short.dat").c_str()), 0);
    data[0] = 42;
    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(dataFileReport, "Saved 500 samples to " + shown + " (written in place)");
    EXPECT_EQ(readFile(Path("short.dat")), ExpectedText());

    std::vector<double> expected = FillPattern();
    for (int i = 0; i < SAMPLE_COUNT; i++)
        expected[i] = cRead(Lines(readFile(Path("short.dat")))[i]);
    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    ExpectBuffer(expected);
    EXPECT_EQ(dataFileReport, "Loaded 500 values from " + shown + " into samples 0\u2013" "499");
    EXPECT_EQ(listing(dir).size(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Reading

struct NotRegular {
    const char *name;
    std::function<std::string(const std::string &dir, int *keepOpen)> make; // the path to load
};

void PrintTo(const NotRegular &c, std::ostream *os)
{
    *os << c.name;
}

class NotRegularTest : public DataFileTest, public testing::WithParamInterface<NotRegular>
{
};

// Opening or reading any of these could wait for ever or never end; each is refused at once.
TEST_P(NotRegularTest, IsRefusedAtOnceWithNothingChanged)
{
    int keepOpen = -1;
    const std::string path = GetParam().make(dir_, &keepOpen);
    std::vector<double> before = FillPattern();

    ChildOutcome child = RunInChild([&] {
        // A load that waits is killed, and the test fails. The bound is far beyond any refusal, even on
        // a machine under load: the fault it catches waits for ever.
        alarm(120);
        int result = OpenData(path.c_str());
        return result == 0 && std::equal(before.begin(), before.end(), data) ? 0 : 1;
    });
    if (keepOpen >= 0)
        close(keepOpen);

    ASSERT_TRUE(WIFEXITED(child.status)) << "the load was still waiting after two minutes";
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_EQ(child.report, "Could not load " + path + ": it is not a regular file");
}

INSTANTIATE_TEST_SUITE_P(
    , NotRegularTest,
    testing::Values(NotRegular{"pipe_with_no_writer",
                               [](const std::string &dir, int *) {
                                   mkfifo((dir + "/pipe.dat").c_str(), 0644);
                                   return dir + "/pipe.dat";
                               }},
                    // 500 numbers waiting in it, and a writer that stays.
                    NotRegular{"pipe_with_numbers_in_it",
                               [](const std::string &dir, int *keepOpen) {
                                   mkfifo((dir + "/pipe.dat").c_str(), 0644);
                                   *keepOpen = open((dir + "/pipe.dat").c_str(), O_RDWR);
                                   std::string text = Numbers(500, " ", nullptr);
                                   if (write(*keepOpen, text.data(), text.size()) < 0)
                                       return std::string();
                                   return dir + "/pipe.dat";
                               }},
                    NotRegular{"dev_zero", [](const std::string &, int *) { return std::string("/dev/zero"); }},
                    NotRegular{"dev_null", [](const std::string &, int *) { return std::string("/dev/null"); }}),
    [](const testing::TestParamInfo<NotRegular> &p) { return p.param.name; });

// ---------------------------------------------------------------------------------------------------
// Numbers

// Every token reads as strtod reads it in the "C" locale, to the bit, or is refused as strtod refuses
// it: the forms a file may hold, the hard cases of rounding, and random numbers of every length.
TEST(ParseNumber, ReadsEveryTokenAsStrtodDoes)
{
    const locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    ASSERT_NE(c, (locale_t)0);
    std::vector<std::string> tokens = {"0",
                                       "-0",
                                       "+1",
                                       "1.",
                                       ".5",
                                       "-.5",
                                       "5e",
                                       "1e+",
                                       "e5",
                                       ".",
                                       "-",
                                       "",
                                       "--1",
                                       "1e5x",
                                       "0x1p3",
                                       "0X1.8P1",
                                       "-0x10",
                                       "inf",
                                       "-Infinity",
                                       "nan",
                                       "NAN(123)",
                                       "1e400",
                                       "-1e400",
                                       "1e-400",
                                       "4.9e-324",
                                       "2.4703282292062327e-324",
                                       "2.4703282292062328e-324",
                                       "2.2250738585072011e-308",
                                       "2.2250738585072014e-308",
                                       "1.7976931348623157e308",
                                       "1.7976931348623158e308",
                                       "1.7976931348623159e308",
                                       "9007199254740993",
                                       "9007199254740992.5",
                                       "0.1000000000000000055511151231257827",
                                       "0.1000000000000000055511151231257828",
                                       "123456789012345678901234567890",
                                       "1_0",
                                       "1,5",
                                       " 1",
                                       "1 ",
                                       std::string("1\0"
                                                   "2",
                                                   3),
                                       "0.99992104420381611",
                                       "-0.025130095443337813"};
    const unsigned seed = std::random_device()();
    std::mt19937_64 random(seed);
    char text[64];
    for (int i = 0; i < 20000; i++) {
        double v;
        do {
            const uint64_t bits = random();
            memcpy(&v, &bits, sizeof v);
        } while (!std::isfinite(v));
        snprintf(text, sizeof text, "%.*g", int(random() % 20) + 1, v);
        tokens.push_back(text);
        // Digits of any length and an exponent, halfway cases among them.
        std::string digits = random() % 2 ? "-" : "";
        for (int n = int(random() % 40) + 1; n > 0; n--)
            digits += char('0' + random() % 10);
        if (random() % 2)
            digits.insert(digits.size() / 2 + (digits[0] == '-'), ".");
        tokens.push_back(digits + "e" + std::to_string(int(random() % 700) - 350));
    }
    for (const std::string &token : tokens) {
        char *end;
        const double expected = strtod_l(token.c_str(), &end, c);
        const bool accepted = end == token.c_str() + token.size();
        double read = 12345;
        ASSERT_EQ(Platform_Parse_Number(token.c_str(), token.size(), &read) == 1, accepted)
            << "\"" << token << "\", seed " << seed;
        if (accepted && !std::isnan(expected))
            ASSERT_EQ(memcmp(&read, &expected, sizeof read), 0)
                << "\"" << token << "\": " << read << ", strtod " << expected << ", seed " << seed;
        else if (accepted)
            ASSERT_TRUE(std::isnan(read)) << "\"" << token << "\"";
    }
    freelocale(c);
}

} // namespace
} // namespace data_file_test
