/*
 * Makes a uniquely named folder, writes files below it and deletes the tree on destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vqtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velquor-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    _path = pattern + "/";
}

TempDir::~TempDir() {
    // The error_code overload reports failures without throwing, which in a destructor would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TempDir::write(const std::string& relativePath, const std::string& contents) const {
    const std::filesystem::path full = std::filesystem::path(_path) / relativePath;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << contents;
    return full.string();
}

} // namespace vqtest
