/*
 * Reads whole files and walks the .cpp files below src/, so that tests can search the program's
 * source as text.
 */
#include "tools/SourceScan.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vqtest {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void forEachSourceFile(const std::function<void(const std::string&, const std::string&)>& visit) {
    // The order of the walk is unspecified, so visitors must not depend on it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(VELQUOR_SOURCE_DIR) + "/src")) {
        if (entry.path().extension() == ".cpp") {
            visit(entry.path().filename().string(), readFile(entry.path().string()));
        }
    }
}

} // namespace vqtest
