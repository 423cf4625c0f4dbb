// Files for the tests and the fuzz targets: private directories that clean up after themselves, and
// files' bytes written and read whole. Paths are UTF-8 on every system, also where the system's own
// narrow calls would take another code page.
#pragma once

#include <string>
#include <vector>

// A file's bytes; empty when it cannot be read.
std::string readFile(const std::string &path);
// Makes the file hold exactly these bytes. When it cannot, a test fails (a fuzz target stops).
void writeFile(const std::string &path, const std::string &bytes);

// Every name under dir, sorted, with what it is shown as `ls -F` shows it: "sub/" for a directory,
// "link@" for a symbolic link (never followed), "pipe|" for a pipe; a regular file's name stands bare.
// So a stray file, or a link or a pipe replaced by a plain file, shows as a change.
std::vector<std::string> listing(const std::string &dir);

// A fresh directory of this process's own (only its owner may enter it) under the system's place for
// temporary files, or under `base` when given; removed with all it holds when this goes away, also
// where a test took its write permission away. A test fails (a fuzz target stops) when none can be made.
class TempDir
{
public:
    explicit TempDir(const std::string &prefix = "ondavel-test", const std::string &base = {});
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // The directory, with '/' between names; empty when it could not be made.
    const std::string &path() const { return path_; }
    // name within it.
    std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
