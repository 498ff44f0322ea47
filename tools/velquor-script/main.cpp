// velquor-script: shows how the game reads story content, for authors.
// See docs/velquor-script.md.

#include "ScriptTool.h"

#include "story/ScriptSourceMap.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>

// Requested help goes to standard output; after a usage error the same text goes to standard
// error, keeping standard output free for results.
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

// Joins a relative path to the current directory, so "a.json" run from /work becomes /work/a.json.
// The file need not exist. The error_code overload reports failure without throwing, and the path
// then comes back unchanged.
std::string toAbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

// Parses the text a second time, through ScriptSourceMap, because the caller passes no error
// position.
void printFileError(const std::string& file, const std::string& text, bool readable) {
    ScriptSourceMap source;
    // False for an unreadable file as well, so the tests below must check readable too.
    const bool parsed = readable && source.read(text);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("error");
    writer.StartObject();
    writer.Key("file");
    writer.String(file.data(), static_cast<rapidjson::SizeType>(file.size()));
    writer.Key("line");
    // Text that parses but was still rejected by the caller also gets null here, as there is no
    // syntax error to point at.
    readable && !parsed ? writer.Int(source.errorPosition().line) : writer.Null();
    writer.Key("column");
    readable && !parsed ? writer.Int(source.errorPosition().column) : writer.Null();
    writer.Key("reason");
    const std::string reason = !readable ? "the file cannot be read"
                               : parsed  ? "the file cannot be used"
                                         : "not valid JSON: " + source.errorReason();
    writer.String(reason.data(), static_cast<rapidjson::SizeType>(reason.size()));
    writer.EndObject();
    writer.EndObject();
    // The plain Writer adds no line breaks and escapes those inside strings, so the output stays
    // on one line even for an odd file name.
    std::fprintf(stderr, "%s\n", buffer.GetString());
}

int main(int argc, char** argv) {
    // Skips the program name; with argc 0 the range is empty rather than starting past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Help counts only as the sole argument: "scene --help" reaches runScene, which exits with 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        printUsage(false);
        return kExitOk;
    }
    if (args.empty()) {
        printUsage(true);
        return kExitUsage;
    }
    // Must be a copy, since the erase below shifts the elements and would change what a reference
    // sees.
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
