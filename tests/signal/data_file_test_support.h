// What the data-file tests share: a buffer pattern that shows every slot
// a load touched, and a fixture with a private directory.
#pragma once

#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_file.h"
#include "test_support.h"
#include "waveform.h"

namespace data_file_test {

const double kInf = INFINITY;
const double kNaN = NAN;

// The text a save of the buffer as it is now must write.
inline std::string ExpectedText()
{
    return dataFileText(buffer());
}

inline std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The lines a save of the starting waveform writes, on every system.
inline void ExpectStartingWaveformLines(const std::vector<std::string> &lines)
{
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "0.0251301");
    EXPECT_EQ(lines[2], "0.0502443");
    EXPECT_EQ(lines[3], "0.0753268");
    EXPECT_EQ(lines[499], "-0.0251301");
}

// A buffer unlike anything the tests load, so that every slot a load did or did not touch shows.
inline std::vector<double> FillPattern()
{
    for (int i = 0; i < SAMPLE_COUNT; i++)
        data[i] = 1000.0 + 0.25 * i;
    return std::vector<double>(data, data + SAMPLE_COUNT);
}

inline bool SameValue(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline void ExpectBuffer(const std::vector<double> &expected)
{
    int wrong = 0;
    for (int i = 0; i < SAMPLE_COUNT && wrong < 5; i++)
        if (!SameValue(data[i], expected[i])) {
            ADD_FAILURE() << "slot " << i << " holds " << data[i] << ", expected " << expected[i];
            wrong++;
        }
}

// count numbers, each followed by separator; their values appended to values.
inline std::string Numbers(int count, const char *separator, std::vector<double> *values)
{
    std::string text;
    for (int i = 0; i < count; i++) {
        double value = i / 7.0 - 30.0; // long texts, so that numbers straddle the reads
        char number[32];
        snprintf(number, sizeof number, "%.17g%s", value, separator);
        text += number;
        if (values)
            values->push_back(value);
    }
    return text;
}

inline std::vector<double> FirstNumbers(int count)
{
    std::vector<double> values;
    Numbers(count, "", &values);
    return values;
}

class DataFileTest : public testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        dir_ = dir.path();
        T = 250.0;
        Amp = 1.0;
        chkNoise = 0;
        Generate_sin_data();
    }
    std::string Path(const std::string &name) const { return dir.file(name); }

    // Saves data to path and checks that the file is "%lg\n" of every slot in the C locale; its lines.
    std::vector<std::string> SaveExactly(const std::string &path)
    {
        EXPECT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
        std::string text = readFile(path);
        EXPECT_EQ(text, ExpectedText());
        std::vector<std::string> lines = Lines(text);
        EXPECT_EQ(lines.size(), 500u);
        lines.resize(SAMPLE_COUNT);
        return lines;
    }

    TempDir dir{"ondavel-data-file"};
    std::string dir_; // dir's path
};

// A save that fails: "DIR" in path stands for the test's directory.
struct SaveFailure {
    const char *name;
    const char *path;
    const char *reason; // after "Could not save PATH: "; null for the system's own text of error (any, if 0)
    int error;
    std::function<void(const std::string &dir)> setup;
};

inline void PrintTo(const SaveFailure &c, std::ostream *os)
{
    *os << c.name;
}

class SaveFailureTest : public DataFileTest, public testing::WithParamInterface<SaveFailure>
{
};

} // namespace data_file_test
