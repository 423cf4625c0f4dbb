/*
 * Turns the UTF-8 paths that callers pass into std::filesystem paths and does the tests' file work
 * on them, handing names back as UTF-8 with '/' between them. writeFile and the TempDir
 * constructor report failure through HELPER_FAILED, while readFile and listing just return what
 * they got. TempDir keeps its directory in path_, and an empty path_ tells the destructor that
 * there is nothing to remove.
 */
#include "temp_files.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifdef TEMP_FILES_STOP_ON_FAILURE
// The fuzz targets have no test framework: a helper that cannot do its work ends the run.
#define HELPER_FAILED(what) (fprintf(stderr, "%s\n", std::string(what).c_str()), abort())
#else
#include <gtest/gtest.h>
// ADD_FAILURE records the failure and lets the helper go on, so its caller still runs, with an
// unwritten file or an empty TempDir path.
#define HELPER_FAILED(what) (ADD_FAILURE() << (what))
#endif

namespace fs = std::filesystem;

namespace {

// A UTF-8 path as the system's calls take it: on Windows a plain std::string would be read in the
// ANSI code page.
fs::path systemPath(const std::string &utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path &path)
{
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string readFile(const std::string &path)
{
    std::ifstream in(systemPath(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(systemPath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes what is still buffered, so that a late write error shows in the stream's
    // state before it is tested.
    out.close();
    if (!out)
        HELPER_FAILED("could not write " + path);
}

std::vector<std::string> listing(const std::string &dir)
{
    const fs::path root = systemPath(dir);
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
        // symlink_status looks at the link itself; status would report the type of its target.
        const fs::file_type type = entry->symlink_status().type();
        const char *mark = type == fs::file_type::directory ? "/"
                           : type == fs::file_type::symlink ? "@"
                           : type == fs::file_type::fifo    ? "|"
                                                            : "";
        names.push_back(utf8Of(entry->path().lexically_relative(root)) + mark);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TempDir::TempDir(const std::string &prefix, const std::string &base)
{
    std::error_code error;
    const fs::path parent = base.empty() ? fs::temp_directory_path(error) : systemPath(base);
    std::random_device random;
    // create_directory returns false for a name already taken; path_ then stays empty and another
    // random name is tried.
    for (int attempt = 0; path_.empty() && attempt < 100; attempt++) {
        const fs::path dir = parent / systemPath(prefix + "-" + std::to_string(random()));
        if (fs::create_directory(dir, error)) {
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
            path_ = utf8Of(dir);
        }
    }
    if (path_.empty())
        HELPER_FAILED("no private directory in " + utf8Of(parent));
}

TempDir::~TempDir()
{
    if (path_.empty())
        return;
    // Write permission back on everything first: a directory a test made read-only keeps its files.
    const fs::path root = systemPath(path_);
    std::error_code ignored;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The body runs before increment descends, so a directory gets its permissions before its
    // entries are read. Links are skipped because permissions follows them and would change the
    // target.
    for (fs::recursive_directory_iterator entry(root, ignored), end; !ignored && entry != end; entry.increment(ignored))
        if (!entry->is_symlink(ignored))
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}
