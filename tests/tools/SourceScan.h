#pragma once

#include <functional>
#include <string>

namespace vqtest {

// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

// Calls visit(file name, text) for every .cpp file below src/ of the source tree.
void forEachSourceFile(const std::function<void(const std::string&, const std::string&)>& visit);

} // namespace vqtest
