/*
 * Runs a tool through popen: standard output comes back through the pipe, while input and error
 * output pass through files in the scratch folder. Every word of the command is quoted first.
 */
#include "tools/ToolRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace vqtest {

namespace {

std::string quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
        if (c == '\'') {
            // Closes the quotes, adds an escaped quote and opens them again: it's becomes
            // 'it'\''s'.
            quoted.append("'\\''");
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('\'');
    return quoted;
}

} // namespace

std::string toolPath(const std::string& name) { return std::string(VELQUOR_BINARY_DIR) + "/" + name; }

ToolRun runTool(const std::string& tool, const std::vector<std::string>& args, const std::string& input,
                const std::string& scratch) {
    std::string command = quote(tool);
    for (const std::string& arg : args) {
        command.append(" ").append(quote(arg));
    }
    const std::string in = scratch + "/stdin.txt";
    const std::string err = scratch + "/stderr.txt";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // tool starts.
    std::ofstream(in, std::ios::binary) << input;
    command.append(" <").append(quote(in)).append(" 2>").append(quote(err));
    ToolRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        result.out.append(chunk, got);
    }
    const int status = pclose(pipe);
    // pclose has waited for the end, so the error file is complete. A run ended by a signal gives
    // -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(err, std::ios::binary);
    std::stringstream text;
    text << errors.rdbuf();
    result.err = text.str();
    return result;
}

} // namespace vqtest
