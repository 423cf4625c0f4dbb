// Data files on Windows: what only this system has — file attributes, wide-character names, other
// programs holding a file open, device names and text-mode line ends.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data_file_test_support.h"

namespace {

using data_file_test::Lines;

std::wstring Wide(const std::string &utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), n);
    return wide;
}

// The starting waveform as every save writes it: C's "%lg\n" in the C locale, LF line ends only.
void ExpectStartingWaveform(const std::string &text)
{
    EXPECT_EQ(text.find('\r'), std::string::npos) << "a line ends in CR LF";
    std::vector<std::string> lines = Lines(text);
    data_file_test::ExpectStartingWaveformLines(lines);
    if (lines.size() > 125)
        EXPECT_EQ(lines[125], "1.22461e-16"); // this system's sin(pi)
}

// The values the starting waveform's file holds, as they load.
void ExpectStartingWaveformLoaded()
{
    EXPECT_EQ(data[0], 0.0);
    EXPECT_EQ(data[1], 0.0251301);
    EXPECT_EQ(data[2], 0.0502443);
    EXPECT_EQ(data[125], 1.22461e-16);
    EXPECT_EQ(data[499], -0.0251301);
}

// A private directory, and paths in it with the system's own separator, as its dialogs give them.
class WindowsDataFileTest : public data_file_test::DataFileTest
{
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        std::replace(dir_.begin(), dir_.end(), '/', '\\');
    }
    std::string Path(const std::string &name) const { return dir_ + "\\" + name; }
};

TEST_F(WindowsDataFileTest, SavesAndLoadsUnderANameOutsideTheAnsiCodePage)
{
    // Greek, Chinese and an accent: no ANSI code page holds them all, so only wide calls reach them.
    const std::string sub = Path(
        "Me\xC3\x9F"
        "daten"); // Meßdaten
    ASSERT_TRUE(CreateDirectoryW(Wide(sub).c_str(), nullptr));
    const std::string name = "\xCE\xB1-\xE6\xB3\xA2\xE5\xBD\xA2-caf\xC3\xA9.dat"; // α-波形-café.dat
    const std::string path = sub + "\\" + name;

    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(std::string(dataFileReport), "Saved 500 samples to " + path);
    EXPECT_EQ(listing(sub), std::vector<std::string>{name});
    ExpectStartingWaveform(readFile(path));

    // Saved again over itself: replaced, still the only file.
    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(listing(sub), std::vector<std::string>{name});

    std::fill(data, data + SAMPLE_COUNT, 7.0);
    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    ExpectStartingWaveformLoaded();
    EXPECT_EQ(data[SAMPLE_COUNT - 1], -0.0251301);
}

TEST_F(WindowsDataFileTest, RefusesAReadOnlyFileAndKeepsItsBytes)
{
    const std::string path = Path("wave.dat");
    writeFile(path, "old contents\r\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_EQ(SaveData(path.c_str()), 0);

    EXPECT_EQ(std::string(dataFileReport), "Could not save " + path + ": " + strerror(EACCES));
    EXPECT_EQ(readFile(path), "old contents\r\n");
    EXPECT_EQ(GetFileAttributesW(Wide(path).c_str()) & FILE_ATTRIBUTE_READONLY, (DWORD)FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(listing(dir_), std::vector<std::string>{"wave.dat"});
}

TEST_F(WindowsDataFileTest, ReplacingKeepsTheFilesAttributesAndLeavesNoStrayFile)
{
    const std::string path = Path("wave.dat");
    writeFile(path, "old contents\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;

    ExpectStartingWaveform(readFile(path));
    EXPECT_NE(GetFileAttributesW(Wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u) << "no longer hidden";
    EXPECT_EQ(listing(dir_), std::vector<std::string>{"wave.dat"});
}

// A program that holds the file open and lets no one else write or remove it, as some editors and
// spreadsheets do: the save fails, and the file and its directory are as they were.
TEST_F(WindowsDataFileTest, FileHeldOpenByAnotherProgramStaysAsItWas)
{
    const std::string path = Path("wave.dat");
    writeFile(path, "old contents\n");
    HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    EXPECT_EQ(SaveData(path.c_str()), 0);
    CloseHandle(held);

    EXPECT_EQ(std::string(dataFileReport).rfind("Could not save " + path + ": ", 0), 0u) << dataFileReport;
    EXPECT_EQ(readFile(path), "old contents\n");
    EXPECT_EQ(listing(dir_), std::vector<std::string>{"wave.dat"});
}

// The console would keep a load waiting for the user's typing: a device is refused, never read.
TEST_F(WindowsDataFileTest, DeviceNamesAreNotDataFiles)
{
    for (const char *device : {"NUL", "CON"}) {
        std::vector<double> before(data, data + SAMPLE_COUNT);
        EXPECT_EQ(OpenData(device), 0) << device;
        std::string said = dataFileReport;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), data));
        EXPECT_EQ(SaveData(device), 0) << device;
        if (std::string(device) == "NUL") {
            EXPECT_EQ(said, "Could not load NUL: it is not a regular file");
            EXPECT_EQ(std::string(dataFileReport), "Could not save NUL: it is not a regular file");
        } else {
            EXPECT_EQ(said.rfind("Could not load CON: ", 0), 0u) << said;
        }
    }
}

TEST_F(WindowsDataFileTest, ReadsAFileWrittenInTextModeWithCrLf)
{
    const std::string path = Path("notepad.dat");
    FILE *out = _wfopen(Wide(path).c_str(), L"w"); // text mode: every "\n" goes out as CR LF
    ASSERT_NE(out, nullptr);
    fputs("0.5\n-0.25\n1e-3\n\n  4\n", out);
    fclose(out);
    ASSERT_EQ(readFile(path), "0.5\r\n-0.25\r\n1e-3\r\n\r\n  4\r\n");

    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(data[0], 0.5);
    EXPECT_EQ(data[1], -0.25);
    EXPECT_EQ(data[2], 0.001);
    EXPECT_EQ(data[3], 4.0);
    EXPECT_EQ(std::string(dataFileReport).find("Loaded 4 values from " + path), 0u) << dataFileReport;
}

} // namespace
