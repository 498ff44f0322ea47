/*
 * Saves a string byte for byte, creating the folders above it first, and reports the outcome both
 * on the console and as the return value.
 */
#include "GameArt.h"

#include <cstdio>
#include <fstream>

namespace gameart {

bool writeText(const std::filesystem::path& path, const std::string& text) {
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

} // namespace gameart
