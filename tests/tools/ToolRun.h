#pragma once

#include <string>
#include <vector>

namespace vqtest {

// One run of a command-line tool of the build: its exit status and both outputs.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The full path of a tool in the build folder.
std::string toolPath(const std::string& name);

// Runs tool with args (each passed as it stands, never through a shell's
// expansion), input on standard input; scratch is a folder for the captured
// error output.
ToolRun runTool(const std::string& tool, const std::vector<std::string>& args, const std::string& input,
                const std::string& scratch);

} // namespace vqtest
