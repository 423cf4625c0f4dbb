// Loads of files that another program changes while they are read: a file that grows line by line, and
// one whose name is removed half-way through. A load must give a prefix of what the file held, never
// more than 500 values and never a mix, or fail leaving the buffer as it was.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include "load_oracle.h"
#include "temp_files.h"
#include "waveform.h"

namespace {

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

// The text of the first `lines` lines.
std::string Lines(long long lines)
{
    std::string text;
    for (int i = 0; i < lines; i++)
        text += Line(i);
    return text;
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
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    TempDir directory{"ondavel-file-faults"};
    const std::string dir = directory.path();
};

TEST_F(FileFaults, AFileGrowingWhileItIsReadLoadsAPrefixOfIt)
{
    const std::string path = dir + "/growing.dat";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    ASSERT_GE(fd, 0);

    // Appends 1200 lines, one write each, while the loads go on. At each of these lengths the writer
    // waits until a load has read the file standing still, so that loads are sure to meet it short of
    // the last sample, at it and past it, however the threads are scheduled.
    const std::vector<int> pauses = {1, 250, 499, 500, 501, 900};
    std::atomic<int> written{0}, loads{0}, pausedAt{0}, metPause{0};
    std::atomic<bool> stop{false}, writerDone{false};
    std::thread writer([&] {
        while (loads == 0 && !stop)
            std::this_thread::yield();
        for (int i = 0; i < 1200 && !stop; i++) {
            const std::string line = Line(i);
            if (write(fd, line.data(), line.size()) != ssize_t(line.size()))
                break;
            written = i + 1;
            if (std::find(pauses.begin(), pauses.end(), i + 1) != pauses.end()) {
                pausedAt = i + 1;
                while (metPause != i + 1 && !stop)
                    std::this_thread::yield();
                pausedAt = 0;
            }
        }
        writerDone = true;
    });

    int partialLoads = 0, previous = 0;
    std::string failure;
    while (failure.empty() && !writerDone) {
        const int pause = pausedAt;
        const int before = written;
        FillUntouched();
        const int result = OpenData(path.c_str());
        const int after = written;
        loads++;
        const int n = PrefixLength();
        // Past the last sample the load counts what it read on; the file may have grown meanwhile.
        long long lines = n;
        if (n == SAMPLE_COUNT && sscanf(dataFileReport, "Loaded the first 500 of %lld", &lines) == 1
            && (lines <= SAMPLE_COUNT || lines > after + 1))
            lines = -1;
        const bool standingStill = pause != 0 && before == pause && after == pause;
        if (result != 1)
            failure = std::string("a load failed: ") + dataFileReport;
        else if (n < 0)
            failure = "the buffer is not a prefix of the file's lines";
        // A line shows to readers as its write ends, a moment before the writer counts it.
        else if (n < std::min(before, SAMPLE_COUNT) || n > std::min(after + 1, SAMPLE_COUNT))
            failure = "loaded " + std::to_string(n) + " values from a file of " + std::to_string(before) + " to "
                      + std::to_string(after) + " lines";
        else if (n < previous)
            failure = "a later load of the growing file got fewer values";
        else if (standingStill && (n != std::min(pause, SAMPLE_COUNT) || (pause > SAMPLE_COUNT && lines != pause)))
            failure = "a load of the file standing still at " + std::to_string(pause) + " lines counted "
                      + std::to_string(lines);
        else if (lines < 0 || dataFileReport != expectedLoad(Lines(lines)).report(path))
            failure = std::string("the report says: ") + dataFileReport;
        previous = n;
        partialLoads += n > 0 && n < SAMPLE_COUNT;
        if (standingStill)
            metPause = pause;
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

// The name is removed while the load reads: the load reads on from what it opened. The name goes after
// the load's first piece, told by its progress, with a long run of white space before the numbers
// still to read: on any machine, however busy, the removal falls inside the read.
std::string vanishingPath;
bool removedDuringTheLoad = false;

int removeTheName(long long done, long long size)
{
    if (!removedDuringTheLoad && done > 0 && done < size)
        removedDuringTheLoad = unlink(vanishingPath.c_str()) == 0;
    return 0;
}

TEST_F(FileFaults, AFileRemovedHalfWayThroughItsReadStillLoadsWhole)
{
    const std::string path = dir + "/vanishing.dat";
    std::string text(64 << 20, ' ');
    for (int i = 0; i < 400; i++)
        text += Line(i);
    {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
        close(fd);
    }
    vanishingPath = path;
    removedDuringTheLoad = false;

    FillUntouched();
    dataFileProgress = removeTheName;
    const int result = OpenData(path.c_str());
    dataFileProgress = nullptr;

    EXPECT_TRUE(removedDuringTheLoad) << "the name was not removed while the load read";
    EXPECT_EQ(result, 1) << dataFileReport;
    EXPECT_EQ(PrefixLength(), 400);
    EXPECT_EQ(std::string(dataFileReport), expectedLoad(text).report(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
