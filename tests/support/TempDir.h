#pragma once

#include <string>

namespace vqtest {

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends with '/'.
    const std::string& path() const { return _path; }
    // Writes a file below the folder (making its parents) and returns its full path.
    std::string write(const std::string& relativePath, const std::string& contents) const;

private:
    std::string _path;
};

} // namespace vqtest
