// Data files on POSIX systems: permission bits, symbolic links, pipes, file-size limits, other users.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data_file_test_support.h"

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

class SaveModeTest : public DataFileTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(SaveModeTest, KeepsOrGivesThePermissionBits)
{
    const ModeCase &c = GetParam();
    std::string path = Path("wave.dat");
    if (c.exists) {
        Spit(path, "old\n");
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    }
    mode_t previous = umask(c.umask);
    int result = SaveData(path.c_str());
    umask(previous);

    ASSERT_EQ(result, 1) << dataFileReport;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(Slurp(path), ExpectedText());
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"wave.dat"});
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

class SaveLinkTest : public DataFileTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(SaveLinkTest, ReplacesTheFileALinkPointsTo)
{
    const LinkCase &c = GetParam();
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    if (c.target_exists)
        Spit(Path(c.target), "old\n");
    for (const Link &link : c.links)
        ASSERT_EQ(symlink(Replace(link.points_to, "DIR", dir_).c_str(), Path(link.name).c_str()), 0);
    std::vector<std::string> expectedListing = Listing(dir_);
    if (!c.target_exists) {
        expectedListing.push_back(c.target);
        std::sort(expectedListing.begin(), expectedListing.end());
    }

    ASSERT_EQ(SaveData(Path(c.save_through).c_str()), 1) << dataFileReport;

    EXPECT_EQ(Slurp(Path(c.target)), ExpectedText());
    for (const Link &link : c.links) {
        char content[4096];
        ssize_t n = readlink(Path(link.name).c_str(), content, sizeof content);
        ASSERT_GT(n, 0) << link.name << " is no longer a link";
        EXPECT_EQ(std::string(content, (size_t)n), Replace(link.points_to, "DIR", dir_));
    }
    EXPECT_EQ(Listing(dir_), expectedListing);
    EXPECT_STREQ(dataFileReport, ("Saved 500 samples to " + Path(c.save_through)).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    , SaveLinkTest,
    testing::Values(LinkCase{"same_directory", {{"wave.dat", "real.dat"}}, "wave.dat", "real.dat", true},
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
    testing::Values(
        SaveFailure{"link_to_a_directory", "DIR/link", "it is a directory", 0,
                    [](const std::string &dir) { symlink(".", (dir + "/link").c_str()); }},
        SaveFailure{"pipe", "DIR/pipe.dat", "it is not a regular file", 0,
                    [](const std::string &dir) { mkfifo((dir + "/pipe.dat").c_str(), 0644); }},
        SaveFailure{"link_loop", "DIR/a", nullptr, ELOOP, [](const std::string &dir) {
                        symlink("b", (dir + "/a").c_str());
                        symlink("a", (dir + "/b").c_str());
                    }},
        // Places not even root can create a file in; the reason differs between systems.
        SaveFailure{"proc", "/proc/self/ondavel.dat", nullptr, 0, nullptr},
        SaveFailure{"sys", "/sys/ondavel.dat", nullptr, 0, nullptr}),
    [](const testing::TestParamInfo<SaveFailure> &p) { return p.param.name; });

TEST_F(DataFileTest, PipeStaysAPipe)
{
    std::string path = Path("pipe.dat");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(SaveData(path.c_str()), 0);
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

struct Disposition {
    const char *name;
    void (*handler)(int); // of SIGXFSZ in the saving process
};

void PrintTo(const Disposition &d, std::ostream *os)
{
    *os << d.name;
}

class FullDiskTest : public DataFileTest, public testing::WithParamInterface<Disposition> {};

// A file-size limit is a full disk that root meets too. With SIGXFSZ left at its default the save must
// still just fail, not end the program.
TEST_P(FullDiskTest, FailsWithoutTouchingTheOldFile)
{
    void (*disposition)(int) = GetParam().handler;
    std::string path = Path("wave.dat");
    Spit(path, "old contents\n");
    std::vector<std::string> before = Listing(dir_);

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
    EXPECT_EQ(Slurp(path), "old contents\n");
    EXPECT_EQ(Listing(dir_), before);
}

INSTANTIATE_TEST_SUITE_P(, FullDiskTest,
                         testing::Values(Disposition{"SIGXFSZ_ignored", SIG_IGN},
                                         Disposition{"SIGXFSZ_default", SIG_DFL}),
                         [](const testing::TestParamInfo<Disposition> &p) { return p.param.name; });

TEST_F(DataFileTest, LeavesAReadOnlyFileAlone)
{
    // Run as a user that is not root, in a directory that user could otherwise replace files in.
    std::string path = Path("wave.dat");
    Spit(path, "old contents\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    std::vector<std::string> before = Listing(dir_);

    ChildOutcome child = RunInChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 3;
        return SaveData(path.c_str());
    });

    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_EQ(child.report, "Could not save " + path + ": " + strerror(EACCES));
    EXPECT_EQ(Slurp(path), "old contents\n");
    EXPECT_EQ(Listing(dir_), before);
}

// ---------------------------------------------------------------------------------------------------
// Reading

TEST_F(DataFileTest, StopsReadingAtTheLastSample)
{
    // A pipe that holds 500 numbers and whose writer stays open: reading on would wait for ever.
    std::string path = Path("pipe.dat");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    int writer = open(path.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    std::vector<double> values;
    std::string text = Numbers(500, " ", &values);
    ASSERT_EQ(write(writer, text.data(), text.size()), (ssize_t)text.size());

    ChildOutcome child = RunInChild([&] {
        alarm(10);
        FillPattern();
        int result = OpenData(path.c_str());
        return result == 1 && data[0] == values[0] && data[499] == values[499] ? 0 : 1;
    });
    close(writer);

    ASSERT_TRUE(WIFEXITED(child.status)) << "the load was still reading when it was stopped";
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_EQ(child.report, "Loaded 500 values from " + path);
}

} // namespace
} // namespace data_file_test
