// The real executable laid out as an installation of its own, for tests that run it as a child.
#pragma once

#include <QTemporaryDir>

#include <optional>
#include <string>

// A directory laid out as an installation, bin/ondavel and share/ondavel/, holding the executable and,
// when given, a panel file of that text beside it; so neither an installed nor a build-tree panel file
// can stand in. Beside it the working directory, work/, holds the real panel file, which the program
// must not use. Returns the executable's path, empty when it could not be laid out.
std::string installCopy(const QTemporaryDir &root, const std::optional<std::string> &panel);

// XDG_RUNTIME_DIR=, a private directory in `root`: Qt warns on standard error when it has none, and
// that line is no part of what the program says.
std::string runtimeDirectoryIn(const QTemporaryDir &root);
