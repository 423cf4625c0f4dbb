// Loads of files that another program changes while they are read: a file that grows line by line, and
// one whose name is removed half-way through. A load must give a prefix of what the file held, never
// more than 500 values and never a mix, or fail leaving the buffer as it was.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data_file.h"
#include "waveform.h"

namespace {

using namespace std::chrono_literals;

// A value no line of the tests' files holds, so that every slot a load wrote shows.
constexpr double untouched = -12345.678;

void FillUntouched()
{
    for (double &slot : data)
        slot = untouched;
}

// Line i of a growing file: always 16 bytes, so no line ever straddles two pages of the file and a
// reader meets whole lines only, as it does when a program writes a line at a time.
std::string Line(int i)
{
    char text[32];
    snprintf(text, sizeof text, "%+.8e\n", (i + 1) * 0.37 - 100.0);
    return text;
}

double LineValue(int i)
{
    return strtod(Line(i).c_str(), nullptr);
}

// How many slots from the front hold the lines' values in order; -1 when the slots are not such a
// prefix followed by untouched slots.
int PrefixLength()
{
    int n = 0;
    while (n < SAMPLE_COUNT && data[n] == LineValue(n))
        n++;
    for (int i = n; i < SAMPLE_COUNT; i++)
        if (data[i] != untouched)
            return -1;
    return n;
}

class FileFaults : public testing::Test
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/ondavel-file-faults-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
};

TEST_F(FileFaults, AFileGrowingWhileItIsReadLoadsAPrefixOfIt)
{
    const std::string path = dir + "/growing.dat";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    ASSERT_GE(fd, 0);

    // Appends up to 1200 lines, one write each, pausing now and then so that loads meet every length.
    std::atomic<int> written{0}, loads{0};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (loads == 0 && !stop)
            std::this_thread::yield();
        for (int i = 0; i < 1200 && !stop; i++) {
            const std::string line = Line(i);
            if (write(fd, line.data(), line.size()) != ssize_t(line.size()))
                break;
            written = i + 1;
            if (i % 7 == 0)
                std::this_thread::sleep_for(50us);
        }
    });

    int partialLoads = 0, previous = 0;
    std::string failure;
    while (failure.empty() && written < 1200 && loads < 1000000) {
        const int before = written;
        FillUntouched();
        const int result = OpenData(path.c_str());
        const int after = written;
        loads++;
        const int n = PrefixLength();
        char expectedReport[DATA_FILE_REPORT_SIZE];
        snprintf(expectedReport, sizeof expectedReport, "Loaded %d values from %s", n, path.c_str());
        if (result != 1)
            failure = std::string("a load failed: ") + dataFileReport;
        else if (n < 0)
            failure = "the buffer is not a prefix of the file's lines";
        // A line shows to readers as its write ends, a moment before the writer counts it.
        else if (n < std::min(before, SAMPLE_COUNT) || n > std::min(after + 1, SAMPLE_COUNT))
            failure = "loaded " + std::to_string(n) + " values from a file of " + std::to_string(before) + " to " +
                      std::to_string(after) + " lines";
        else if (n < previous)
            failure = "a later load of the growing file got fewer values";
        else if (strcmp(dataFileReport, expectedReport) != 0)
            failure = std::string("the report says: ") + dataFileReport;
        previous = n;
        partialLoads += n > 0 && n < SAMPLE_COUNT;
    }
    stop = true;
    writer.join();
    close(fd);
    EXPECT_EQ(failure, "") << "after " << loads << " loads";
    EXPECT_EQ(written, 1200) << "the writer stopped early";
    EXPECT_GT(partialLoads, 0) << "no load met the file part-way through its growth";

    // And once it has stopped growing, at 1200 lines: the first 500 of them.
    FillUntouched();
    EXPECT_EQ(OpenData(path.c_str()), 1);
    EXPECT_EQ(PrefixLength(), SAMPLE_COUNT);
}

// A pipe is a file whose reader and writer take turns: the writer removes the name while the load is
// reading, half-way through the numbers. The load reads on from what it opened.
TEST_F(FileFaults, AFileRemovedHalfWayThroughItsReadStillLoadsWhole)
{
    const std::string path = dir + "/vanishing.dat";
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    std::string first, second;
    for (int i = 0; i < 250; i++)
        first += Line(i);
    for (int i = 250; i < 400; i++)
        second += Line(i);

    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        alarm(20);
        const int fd = open(path.c_str(), O_WRONLY); // waits for the load to open the pipe
        bool ok = fd >= 0 && write(fd, first.data(), first.size()) == ssize_t(first.size());
        ok = ok && unlink(path.c_str()) == 0;
        usleep(20000); // the load waits for the rest in the meantime
        ok = ok && write(fd, second.data(), second.size()) == ssize_t(second.size());
        _exit(ok ? 0 : 1);
    }

    FillUntouched();
    const int result = OpenData(path.c_str());
    int status = 0;
    waitpid(writer, &status, 0);

    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer could not do its part";
    EXPECT_EQ(result, 1) << dataFileReport;
    EXPECT_EQ(PrefixLength(), 400);
    EXPECT_EQ(std::string(dataFileReport), "Loaded 400 values from " + path);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
