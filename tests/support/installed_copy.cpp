/*
 * Builds a throwaway installation under a temporary root and starts the program from it as a child
 * process. install fills the tree through installCopy and keeps the returned path in binary, which
 * start uses as the first argument, so install has to succeed before start. An empty path means a
 * link, copy or panel write failed, and install turns it into a test failure; creating the
 * directories and copying into work/ throw instead.
 */
#include "installed_copy.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

std::string installCopy(const QTemporaryDir &root, const std::optional<std::string> &panel)
{
    namespace fs = std::filesystem;
    const fs::path top = root.path().toStdString();
    const fs::path bin = top / "bin";
    std::error_code error;
    fs::create_directories(bin);
    fs::create_directories(top / "share" / "ondavel");
    fs::create_directories(top / "work");
    fs::copy_file(PANEL_FILE, top / "work" / "Ondavel.uir");
    // A link to the same file where the file system allows it: the executable finds its panel by its
    // own path, which a symbolic link would not change.
    fs::create_hard_link(ONDAVEL_BINARY, bin / "ondavel", error);
    // Hard links cannot cross file systems, so a temporary directory on another one than the build
    // gets a full copy.
    if (error && !fs::copy_file(ONDAVEL_BINARY, bin / "ondavel", error))
        return {};
    // The window's code and the SVG writer, which it loads, lie beside it in the build as in its RUNPATH.
    for (const fs::path library : {ONDAVEL_WINDOW_LIBRARY, ONDAVEL_SVG_MODULE}) {
        fs::create_hard_link(library, bin / library.filename(), error);
        if (error && !fs::copy_file(library, bin / library.filename(), error))
            return {};
    }
    // Without a value bin/ gets no panel file, while an empty string still creates one of zero
    // bytes.
    if (panel && !(std::ofstream(bin / "Ondavel.uir", std::ios::binary) << *panel))
        return {};
    return (bin / "ondavel").string();
}

std::string runtimeDirectoryIn(const QTemporaryDir &root)
{
    const std::filesystem::path directory = root.path().toStdString() + "/runtime";
    // A directory that already exists is no error here, so start can be called again on the same
    // root.
    std::filesystem::create_directory(directory);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all);
    return "XDG_RUNTIME_DIR=" + directory.string();
}

bool InstalledCopy::install(const std::optional<std::string> &panel)
{
    if (!root.isValid()) {
        ADD_FAILURE() << "no temporary directory for the installed copy";
        return false;
    }
    binary = installCopy(root, panel);
    if (binary.empty())
        ADD_FAILURE() << "could not lay out the installed copy in " << root.path().toStdString();
    return !binary.empty();
}

std::unique_ptr<ChildProcess> InstalledCopy::start(const std::vector<std::string> &environmentChanges,
                                                   const std::vector<std::string> &arguments) const
{
    std::vector<std::string> changes = environmentChanges;
    changes.push_back(runtimeDirectoryIn(root));
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto child = std::make_unique<ChildProcess>(argv, environmentWith(changes), errorFile(),
                                                std::vector<std::pair<int, int>>{}, path("work"));
    // ADD_FAILURE does not leave the function: the caller gets a non-null child even when it did
    // not start.
    if (!child->started())
        ADD_FAILURE() << "could not start " << binary;
    return child;
}
