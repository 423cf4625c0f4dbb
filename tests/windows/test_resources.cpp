// The Windows resources as the system reads them from an executable they are linked into: the icon
// Explorer shows, the version record of the file's properties, and the application's name.
#include <windows.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_files.h"

namespace {

uint16_t U16(const char *p)
{
    return (uint16_t)((unsigned char)p[0] | (unsigned char)p[1] << 8);
}

uint32_t U32(const char *p)
{
    return U16(p) | (uint32_t)U16(p + 2) << 16;
}

// The bytes of the resource of that type and name in this executable; empty when there is none.
std::string Resource(const wchar_t *type, const wchar_t *name)
{
    HRSRC found = FindResourceW(nullptr, name, type);
    if (!found)
        return "";
    HGLOBAL loaded = LoadResource(nullptr, found);
    const char *bytes = static_cast<const char *>(LockResource(loaded));
    return bytes ? std::string(bytes, SizeofResource(nullptr, found)) : "";
}

std::wstring ThisExecutable()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n);
}

// The version record as GetFileVersionInfo reads it from the file on disk, as Explorer does.
std::vector<char> VersionInfo()
{
    std::wstring path = ThisExecutable();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data()))
        info.clear();
    return info;
}

// A string of the version record's English (US), Unicode block; "<missing>" when there is none.
std::wstring VersionString(std::vector<char> &info, const wchar_t *name)
{
    std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void **>(&value), &length) || !value)
        return L"<missing>";
    // length counts the terminating null, which must be there.
    if (length == 0 || value[length - 1] != L'\0')
        return L"<not terminated>";
    return std::wstring(value, length - 1);
}

std::string Narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

TEST(Resources, IconGroupHoldsEveryImageOfTheIconFile)
{
    std::string ico = readFile(ONDAVEL_ICON_FILE); // the .ico the resources were compiled from
    ASSERT_GE(ico.size(), 6u) << "cannot read " << ONDAVEL_ICON_FILE;
    int count = U16(ico.data() + 4);

    // A group icon is the .ico's directory with a resource ordinal in place of each image's offset.
    std::string group = Resource(RT_GROUP_ICON, L"IDI_ICON1");
    ASSERT_EQ(group.size(), 6u + 14u * count) << "no icon group IDI_ICON1 of " << count << " images";
    EXPECT_EQ(U16(group.data() + 2), 1) << "not an icon";
    ASSERT_EQ(U16(group.data() + 4), count);
    for (int i = 0; i < count; i++) {
        const char *in = ico.data() + 6 + 16 * i;
        const char *entry = group.data() + 6 + 14 * i;
        EXPECT_EQ(memcmp(entry, in, 12), 0) << "image " << i << ": size, colours or length differ";
        std::string image = Resource(RT_ICON, MAKEINTRESOURCEW(U16(entry + 12)));
        EXPECT_EQ(image, ico.substr(U32(in + 12), U32(in + 8))) << "image " << i << " is not the file's";
    }
}

TEST(Resources, IconLoadsAtTheSizesWindowsAsksFor)
{
    for (int size : {16, 32, 48, 256}) {
        HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << "no icon of " << size << " pixels";
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour;
        ASSERT_NE(GetObjectW(info.hbmColor, sizeof colour, &colour), 0);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        EXPECT_EQ(colour.bmBitsPixel, 32);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"IDI_ICON1"), nullptr);
}

TEST(Resources, VersionRecordSaysOnePointZero)
{
    std::vector<char> info = VersionInfo();
    ASSERT_FALSE(info.empty()) << "no version record in " << Narrow(ThisExecutable());

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    ASSERT_EQ(length, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, (DWORD)VFT_APP);

    EXPECT_EQ(Narrow(VersionString(info, L"FileVersion")), "1.0");
    EXPECT_EQ(Narrow(VersionString(info, L"ProductVersion")), "1.0");
    EXPECT_EQ(Narrow(VersionString(info, L"ProductName")), "Ondavel");
    EXPECT_EQ(Narrow(VersionString(info, L"OriginalFilename")), "ondavel.exe");

    // The one language the strings are in, so that Explorer finds them.
    struct {
        WORD language, codePage;
    } *translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation), &length));
    ASSERT_EQ(length, sizeof *translation);
    EXPECT_EQ(translation->language, 0x0409);
    EXPECT_EQ(translation->codePage, 1200);
}

TEST(Resources, String65535IsTheApplicationName)
{
    wchar_t text[64];
    int n = LoadStringW(GetModuleHandleW(nullptr), 65535, text, 64);
    EXPECT_EQ(Narrow(std::wstring(text, n > 0 ? n : 0)), "Ondavel");
}

} // namespace
