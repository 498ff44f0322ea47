// Writing the makers' text files (layouts, sheets, particles), with the same
// "wrote" line the pictures print.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace art {

inline bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("wrote %s\n", path.string().c_str());
    return true;
}

} // namespace art
