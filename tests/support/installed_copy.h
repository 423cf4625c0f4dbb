// The real executable laid out as an installation of its own, for tests that run it as a child.
#pragma once

#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

// A directory laid out as an installation, bin/ondavel and share/ondavel/, holding the executable (the
// window's library and the SVG writer beside it, as in the build) and, when given, a panel file of that
// text beside it; so neither an installed nor a build-tree panel file can stand in. Beside it the
// working directory, work/, holds the real panel file, which the program must not use. Returns the
// executable's path, empty when it could not be laid out.
std::string installCopy(const QTemporaryDir &root, const std::optional<std::string> &panel);

// XDG_RUNTIME_DIR=, a private directory in `root`: Qt warns on standard error when it has none, and
// that line is no part of what the program says.
std::string runtimeDirectoryIn(const QTemporaryDir &root);

// A copy installed in a temporary root of its own (installCopy), and started from its work/ as a user
// starts it: with the test's environment changed as asked and a private runtime directory, its standard
// error in the root's stderr.txt.
class InstalledCopy
{
public:
    // False, with a test failure, when it could not be laid out.
    bool install(const std::optional<std::string> &panel);
    std::unique_ptr<ChildProcess> start(const std::vector<std::string> &environmentChanges,
                                        const std::vector<std::string> &arguments = {}) const;

    std::string path(const char *relative) const { return root.filePath(QString::fromUtf8(relative)).toStdString(); }
    std::string panelFile() const { return path("bin/Ondavel.uir"); }
    std::string errorFile() const { return path("stderr.txt"); }
    std::string errors() const { return readFile(errorFile()); }

    std::string binary;

private:
    QTemporaryDir root;
};
