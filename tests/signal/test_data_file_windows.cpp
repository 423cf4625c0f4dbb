// Data files on Windows: what only this system has — file attributes, wide-character names, other
// programs holding a file open, device names and text-mode line ends.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_file.h"
#include "test_support.h"
#include "waveform.h"

namespace {

std::wstring Wide(const std::string &utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), n);
    return wide;
}

std::string Utf8(const std::wstring &wide)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// The bytes of the file of that UTF-8 name, read through the wide-character call; "<missing>" if none.
std::string Slurp(const std::string &path)
{
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD n;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0)
        bytes.append(buffer, n);
    CloseHandle(file);
    return bytes;
}

void Spit(const std::string &path, const std::string &bytes)
{
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD n = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &n, nullptr);
    CloseHandle(file);
    ASSERT_EQ(n, bytes.size());
}

// Every name in the directory, as UTF-8, so that a stray file or a garbled name shows.
std::vector<std::string> Listing(const std::string &dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((Wide(dir) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Utf8(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The starting waveform as every save writes it: C's "%lg\n" in the C locale, LF line ends only.
void ExpectStartingWaveform(const std::string &text)
{
    EXPECT_EQ(text.find('\r'), std::string::npos) << "a line ends in CR LF";
    std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "0.0251301");
    EXPECT_EQ(lines[2], "0.0502443");
    EXPECT_EQ(lines[125], "1.22461e-16");
    EXPECT_EQ(lines[499], "-0.0251301");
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

class WindowsDataFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t base[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, base), 0u);
        wchar_t name[MAX_PATH];
        ASSERT_NE(GetTempFileNameW(base, L"ond", 0, name), 0u);
        DeleteFileW(name);
        ASSERT_TRUE(CreateDirectoryW(name, nullptr));
        dir_ = Utf8(name);
        T = 250.0;
        Amp = 1.0;
        chkNoise = 0;
        Generate_sin_data();
    }
    void TearDown() override
    {
        for (const std::string &name : Listing(dir_))
            SetFileAttributesW(Wide(Path(name)).c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(Wide(dir_)), ignored);
    }
    std::string Path(const std::string &name) const { return dir_ + "\\" + name; }

    std::string dir_;
};

TEST_F(WindowsDataFileTest, SavesAndLoadsUnderANameOutsideTheAnsiCodePage)
{
    // Greek, Chinese and an accent: no ANSI code page holds them all, so only wide calls reach them.
    const std::string sub = Path("Me\xC3\x9F" "daten");                           // Meßdaten
    ASSERT_TRUE(CreateDirectoryW(Wide(sub).c_str(), nullptr));
    const std::string name = "\xCE\xB1-\xE6\xB3\xA2\xE5\xBD\xA2-caf\xC3\xA9.dat"; // α-波形-café.dat
    const std::string path = sub + "\\" + name;

    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(std::string(dataFileReport), "Saved 500 samples to " + path);
    EXPECT_EQ(Listing(sub), std::vector<std::string>{name});
    ExpectStartingWaveform(Slurp(path));

    // Saved again over itself: replaced, still the only file.
    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(Listing(sub), std::vector<std::string>{name});

    std::fill(data, data + SAMPLE_COUNT, 7.0);
    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    ExpectStartingWaveformLoaded();
    EXPECT_EQ(data[SAMPLE_COUNT - 1], -0.0251301);
}

TEST_F(WindowsDataFileTest, RefusesAReadOnlyFileAndKeepsItsBytes)
{
    const std::string path = Path("wave.dat");
    Spit(path, "old contents\r\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_EQ(SaveData(path.c_str()), 0);

    EXPECT_EQ(std::string(dataFileReport), "Could not save " + path + ": " + strerror(EACCES));
    EXPECT_EQ(Slurp(path), "old contents\r\n");
    EXPECT_EQ(GetFileAttributesW(Wide(path).c_str()) & FILE_ATTRIBUTE_READONLY, (DWORD)FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"wave.dat"});
}

TEST_F(WindowsDataFileTest, ReplacingKeepsTheFilesAttributesAndLeavesNoStrayFile)
{
    const std::string path = Path("wave.dat");
    Spit(path, "old contents\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    ASSERT_EQ(SaveData(path.c_str()), 1) << dataFileReport;

    ExpectStartingWaveform(Slurp(path));
    EXPECT_NE(GetFileAttributesW(Wide(path).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u) << "no longer hidden";
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"wave.dat"});
}

// A program that holds the file open and lets no one else write or remove it, as some editors and
// spreadsheets do: the save fails, and the file and its directory are as they were.
TEST_F(WindowsDataFileTest, FileHeldOpenByAnotherProgramStaysAsItWas)
{
    const std::string path = Path("wave.dat");
    Spit(path, "old contents\n");
    HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    EXPECT_EQ(SaveData(path.c_str()), 0);
    CloseHandle(held);

    EXPECT_EQ(std::string(dataFileReport).rfind("Could not save " + path + ": ", 0), 0u) << dataFileReport;
    EXPECT_EQ(Slurp(path), "old contents\n");
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"wave.dat"});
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
    ASSERT_EQ(Slurp(path), "0.5\r\n-0.25\r\n1e-3\r\n\r\n  4\r\n");

    ASSERT_EQ(OpenData(path.c_str()), 1) << dataFileReport;
    EXPECT_EQ(data[0], 0.5);
    EXPECT_EQ(data[1], -0.25);
    EXPECT_EQ(data[2], 0.001);
    EXPECT_EQ(data[3], 4.0);
    EXPECT_EQ(std::string(dataFileReport).find("Loaded 4 values from " + path), 0u) << dataFileReport;
}

} // namespace
