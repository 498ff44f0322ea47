// velquor-script: shows how the game reads story content, for authors.
// See docs/velquor-script.md.

#include "ScriptTool.h"

#include <cstdio>
#include <filesystem>

void printUsage(bool toError) {
    std::fputs("usage: velquor-script markup [--characters FILE] TEXT\n"
               "       velquor-script scene FILE\n"
               "\n"
               "markup  prints how a message text is parsed: the text that is shown and every\n"
               "        command kept, with its letter position (UTF-16 units), name and options.\n"
               "        TEXT - reads the text from standard input. --characters takes a\n"
               "        characters file, so that [c no=N] and [cf no=N] become names.\n"
               "scene   prints a scene script as the game reads it, with its label map.\n"
               "\n"
               "Exit status: 0 success, 1 a file is not valid JSON, 2 usage error.\n",
               toError ? stderr : stdout);
}

std::string toAbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        printUsage(false);
        return kExitOk;
    }
    if (args.empty()) {
        printUsage(true);
        return kExitUsage;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "markup") {
        return runMarkup(args);
    }
    if (command == "scene") {
        return runScene(args);
    }
    std::fprintf(stderr, "velquor-script: unknown command \"%s\"\n", command.c_str());
    printUsage(true);
    return kExitUsage;
}
