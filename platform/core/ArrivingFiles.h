// Files that are not there yet but are on their way: a browser build ships its content in a
// first package and a later one fetched behind the first frame. Content checks count such a
// file as there; whoever reads one waits for it (a scene load holds, a sound or a picture
// comes in when it is there). Without any expected file (the desktop) nothing is arriving.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tt {

/// Adds `files` to the files on their way (paths as the content names them once resolved:
/// "/content/levels/02.json"). Main thread only, as every call here.
void ExpectFiles(const std::vector<std::string>& files);
/// True while `file` is expected and not there yet; once it is there, it is no longer expected.
bool IsFileArriving(const std::filesystem::path& file);
/// True while any expected file is not there yet.
bool AreFilesArriving();
/// Forgets every expected file (tests).
void ClearExpectedFiles();

/// Thrown where a file that is needed now is still on its way; the caller tries again once it
/// has come (AreFilesArriving turns false, or IsFileArriving for the file named).
class FileArriving : public std::runtime_error {
public:
    explicit FileArriving(const std::filesystem::path& file)
        : std::runtime_error(file.string() + " is still being downloaded"), path(file) {}
    std::filesystem::path path;
};

}  // namespace tt
