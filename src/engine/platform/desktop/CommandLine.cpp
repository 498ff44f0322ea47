/*
 * Turns the program's arguments into checked options and starts the application with them.
 * parseCommandLine goes through the arguments once, checks each value as it meets it and stops at
 * the first error or at a request for help or the version; rules that span several arguments are
 * checked after the loop. The result's status tells the caller what to do next, and
 * reportCommandLine turns it into output and an exit code. launchApplication settles the assets
 * and data folders before it opens the log, whose path depends on the writable folder.
 */
#include "engine/platform/desktop/CommandLine.h"

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/base/NoFollowFile.h"
#include "engine/platform/FileUtils.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

// Where the install rules put the game's data, relative to the program's
// folder; the build sets it from its install folders.
#ifndef VELQUOR_INSTALLED_ASSETS_DIR
#define VELQUOR_INSTALLED_ASSETS_DIR "../share/velquor"
#endif

namespace vq {

namespace {

// Largest frame side we accept: far above any screen, small enough that an
// offscreen frame of it still fits in memory.
constexpr int kMaxFrameSide = 8192;
// The log file beside the saves, and how much of it is kept.
constexpr const char* kLogFile = "log/velquor.log";
constexpr size_t kLogFileBytes = size_t{1} << 20;
constexpr int kLogFilesKept = 3;

// The whole text must be a decimal number in int range: "12x", "+5" and an overflowing value are
// refused. On failure out may already hold a partial result, 12 for "12x", so callers must not use
// it then.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parsePositiveInt(const std::string& text, int& out) { return parseInt(text, out) && out > 0; }

// Splits at the first x: "540x960" gives 540 and 960, while "1x2x3" fails because "2x3" is not a
// number. Sides from 1 to 8192 pass, and out changes only on success.
bool parseFrameSize(const std::string& text, Size& out) {
    const size_t x = text.find_first_of("xX");
    int w = 0, h = 0;
    // The npos test must come first, since the two substr calls rely on a valid position.
    if (x == std::string::npos || !parsePositiveInt(text.substr(0, x), w) ||
        !parsePositiveInt(text.substr(x + 1), h) || w > kMaxFrameSide || h > kMaxFrameSide) {
        return false;
    }
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// Names match exactly, including case. A new one also belongs in the error message of
// parseCommandLine and in the usage text.
bool parsePlatform(const std::string& text, Application::Platform& out) {
    static const struct {
        const char* name;
        Application::Platform platform;
    } names[] = {
        {"linux", Application::Platform::LINUX},     {"windows", Application::Platform::WINDOWS},
        {"mac", Application::Platform::MAC},         {"android", Application::Platform::ANDROID},
        {"iphone", Application::Platform::IPHONE},   {"ipad", Application::Platform::IPAD},
    };
    for (const auto& entry : names) {
        if (text == entry.name) {
            out = entry.platform;
            return true;
        }
    }
    return false;
}

// The extension is compared as spelled, so only these five forms pass.
bool hasImageExtension(const std::string& file) {
    const std::string ext = std::filesystem::path(file).extension().string();
    return ext == ".png" || ext == ".PNG" || ext == ".jpg" || ext == ".jpeg" || ext == ".JPG";
}

// Splits at the first colon, so the file name may hold more of them: "10:shots:a.png" is frame 10
// and file "shots:a.png". Frames count from 1, so "0:a.png" is refused.
bool parseScreenshot(const std::string& text, std::pair<int, std::string>& out) {
    const size_t colon = text.find(':');
    int frame = 0;
    if (colon == std::string::npos || !parsePositiveInt(text.substr(0, colon), frame)) {
        return false;
    }
    std::string file = text.substr(colon + 1);
    if (file.empty() || !hasImageExtension(file)) {
        return false;
    }
    out = {frame, std::move(file)};
    return true;
}

// For one run: the whole log to the file beside the saves, the console
// showing what the run asks for. Undone when the run ends, because tests
// launch many runs in one process.
class RunLog {
public:
    // A log file that cannot be opened does not stop the run; it only costs a message on the
    // console.
    explicit RunLog(bool verbose) {
        setConsoleLogLevel(verbose ? LogLevel::DEBUG : LogLevel::WARNING);
        // The two parts are joined without a separator, so the writable path has to end in one. It
        // is read once, here, so it must be set before a RunLog is made.
        const std::string path = FileUtils::getInstance()->getWritablePath() + kLogFile;
        if (!setLogFile(path, kLogFileBytes, kLogFilesKept)) {
            const std::string folder = std::filesystem::path(path).parent_path().string();
            // A folder that is a link gets its own report, because the general message would not
            // tell the player what to change.
            if (NoFollowFile::isLink(folder)) {
                NoFollowFile::reportLinkedFolder(folder);
            } else {
                logWarning("the log file %s cannot be written; the log goes to the console only", path.c_str());
            }
        }
    }
    ~RunLog() {
        setLogFile("");
        setConsoleLogLevel(LogLevel::DEBUG);
    }
    // A copy's destructor would end the log while the other object still needs it.
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;
};

// Starts from a fresh result, so options gathered before the error are not passed on.
CommandLineResult failure(std::string message) {
    CommandLineResult result;
    result.status = CommandLineResult::Status::ERROR;
    result.error = std::move(message);
    return result;
}

// An argument as it may appear in an error line.
std::string shown(const std::string& argument) { return printableText(argument, 200); }

// Checks what only the whole command line shows.
CommandLineResult checkTogether(CommandLineResult result, const ProgramOptions& program) {
    // These checks wait until the loop is over because arguments come in any order: --screenshot
    // may stand before the --frames that limits it.
    const RunConfig& config = result.options.config;
    if (config.maxFrames > 0) {
        for (const auto& [frame, file] : config.screenshots) {
            // The last frame itself still counts: with --frames 10, a screenshot of frame 10
            // passes and one of frame 12 is refused.
            if (frame > config.maxFrames) {
                return failure("--screenshot " + std::to_string(frame) + ":" + shown(file) +
                               " is after the last frame (--frames " + std::to_string(config.maxFrames) + ")");
            }
        }
    }
    if (program.checkTogether) {
        // An empty string from the program's check means that it found nothing wrong.
        if (std::string error = program.checkTogether(result.options); !error.empty()) {
            return failure(std::move(error));
        }
    }
    std::error_code ec;
    // The error code form does not throw; a path that cannot be examined counts as no folder and
    // passes this check.
    if (!config.inputFile.empty() && std::filesystem::is_directory(config.inputFile, ec)) {
        return failure("--input names a folder, not a file: '" + shown(config.inputFile) + "'");
    }
    return result;
}

} // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments, const ProgramOptions& program) {
    CommandLineResult result;
    CommandLineOptions& options = result.options;
    RunConfig& config = options.config;

    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::string value;
        bool hasInlineValue = false;
        // Only names with two dashes are split, at the first equals sign: "--input=a=b" gives the
        // value "a=b". "-h=x" stays whole and ends as an unknown argument.
        if (name.rfind("--", 0) == 0) {
            if (const size_t eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
                // Tells "--input=", an empty value given on purpose, from "--input", which takes
                // the next argument.
                hasInlineValue = true;
            }
        }

        // Stays null for names the program did not add itself.
        const ProgramOption* own = nullptr;
        for (const ProgramOption& option : program.options) {
            if (option.name == name) {
                own = &option;
            }
        }
        // A new built-in option needs its name in one of these two lists and a branch in the chain
        // below: without the first it is refused as unknown, without the second it is accepted and
        // ignored.
        const bool takesValue = name == "--assets" || name == "--data-dir" || name == "--platform" ||
                                name == "--frame" || name == "--frames" || name == "--input" ||
                                name == "--screenshot" || (own && own->takesValue);
        const bool isFlag = name == "--headless" || name == "--demo" || name == "--verbose" || name == "--help" ||
                            name == "-h" || name == "--version" || (own && !own->takesValue);
        if (!takesValue && !isFlag) {
            return failure("unknown argument '" + shown(arguments[i]) + "'");
        }
        if (isFlag && hasInlineValue) {
            return failure(name + " takes no value");
        }
        if (takesValue && !hasInlineValue) {
            if (i + 1 >= arguments.size()) {
                return failure(name + " needs a value");
            }
            // Advances i as well, so the value is not read again as an option. It is taken as it
            // stands, even if it begins with dashes.
            value = arguments[++i];
        }

        if (own) {
            if (own->takesValue && own->check) {
                if (std::string error = own->check(value); !error.empty()) {
                    return failure(std::move(error));
                }
            }
            // A flag is stored with an empty value, so its presence is what counts; a repeated
            // option keeps the last value.
            config.programOptions[name] = value;
        } else if (name == "--help" || name == "-h") {
            // Returns at once, so later arguments are not looked at: "--help --bogus" shows the
            // help, while "--bogus --help" is an error.
            result.status = CommandLineResult::Status::HELP;
            return result;
        } else if (name == "--version") {
            result.status = CommandLineResult::Status::VERSION;
            return result;
        } else if (name == "--headless") {
            config.headless = true;
        } else if (name == "--demo") {
            options.demo = true;
        } else if (name == "--verbose") {
            options.verbose = true;
        } else if (name == "--assets" || name == "--data-dir" || name == "--input") {
            // Shared by three options; the conditional below selects the string to assign to.
            if (value.empty()) {
                return failure(name + " needs a non-empty value");
            }
            (name == "--assets" ? config.assetsDir : name == "--data-dir" ? config.dataDir : config.inputFile) = value;
        } else if (name == "--platform") {
            if (!parsePlatform(value, options.platform)) {
                return failure("unknown platform '" + shown(value) + "' (linux, windows, mac, android, iphone or ipad)");
            }
            // Set even if the name given is the default one, so the application can tell a choice
            // from no choice.
            config.platformOverridden = true;
        } else if (name == "--frame") {
            if (!parseFrameSize(value, config.frameSize)) {
                return failure("--frame wants WIDTHxHEIGHT in pixels (1 to 8192), not '" + shown(value) + "'");
            }
        } else if (name == "--frames") {
            if (!parsePositiveInt(value, config.maxFrames)) {
                return failure("--frames wants a positive whole number, not '" + shown(value) + "'");
            }
        } else if (name == "--screenshot") {
            std::pair<int, std::string> shot;
            if (!parseScreenshot(value, shot)) {
                return failure("--screenshot wants FRAME:FILE.png (FRAME from 1), not '" + shown(value) + "'");
            }
            // Each use adds one more screenshot, where the other built-in options keep only the
            // last value.
            config.screenshots.push_back(std::move(shot));
        }
    }
    // The references options and config point into result, so they must not be used after this
    // move.
    return checkTogether(std::move(result), program);
}

CommandLineResult parseCommandLine(int argc, const char* const* argv, const ProgramOptions& program) {
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return parseCommandLine(arguments, program);
}

// The program's own texts are inserted as they are: synopsis stands right before "[--demo]" and
// has to bring its trailing space, and usage has to end its own lines.
std::string commandLineUsage(const std::string& program, const ProgramOptions& options) {
    return "usage: " + program +
           " [--assets DIR] [--data-dir DIR] [--platform linux|windows|mac|android|iphone|ipad]\n"
           "       [--frame WxH] [--headless] [--frames N] [--input FILE] [--screenshot FRAME:FILE]...\n"
           "       " +
           options.synopsis +
           "[--demo] [--verbose] [--help] [--version]\n"
           "\n"
           "  --assets DIR          the game's assets folder (default: the installed game's\n"
           "                        share/velquor, else the source tree's assets)\n"
           "  --data-dir DIR        the writable folder for saves (default: ~/.local/share/velquor)\n"
           "  --platform NAME       the platform to lay the screen out for (default: linux)\n"
           "  --frame WxH           window or offscreen size in pixels (default: 540x960 window,\n"
           "                        640x1136 headless)\n"
           "  --headless            no window and no sound device; every frame advances the clock\n"
           "                        by exactly one frame interval\n"
           "  --frames N            stop cleanly after frame N (exit code 0)\n"
           "  --input FILE          play scripted input: lines 'FRAME tap X Y', 'FRAME key back',\n"
           "                        'FRAME background', 'FRAME foreground', 'FRAME text STRING'\n"
           "  --screenshot F:FILE   write frame F (counted from 1) to FILE.png after it is drawn;\n"
           "                        repeatable\n" +
           options.usage +
           "  --demo                show the engine demo scene instead of the game\n"
           "  --verbose             show every log line on the console, not only warnings and\n"
           "                        errors (all of them always go to log/velquor.log in the\n"
           "                        writable folder)\n"
           "  --help                print this text\n"
           "  --version             print the version of the game and of the libraries it runs with\n"
           "\n"
           "exit codes: 0 done, 1 could not start or a screenshot failed, 2 bad arguments or input file\n";
}

// Help that was asked for goes to standard output, help after an error to standard error. Any
// other status returns 0 without printing, so the caller must look at the status itself to decide
// whether to run.
int reportCommandLine(const CommandLineResult& result, const std::string& program, const ProgramOptions& options) {
    if (result.status == CommandLineResult::Status::HELP) {
        std::fputs(commandLineUsage(program, options).c_str(), stdout);
        return 0;
    }
    if (result.status == CommandLineResult::Status::ERROR) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), result.error.c_str());
        std::fputs(commandLineUsage(program, options).c_str(), stderr);
        return 2;
    }
    return 0;
}

// Tries the installed folder, then an assets folder in the program's folder and the two above it,
// then one in the working folder. For a program in /src/build/bin these are /src/build/bin/assets,
// /src/build/assets and /src/assets. Lookup errors count as not found.
std::string findAssetsDirectory(const std::string& programDir, const std::string& workingDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!programDir.empty()) {
        // The path is tidied as text only: /opt/bin with ../share/velquor gives
        // /opt/share/velquor. If the build sets an absolute folder, the slash operator drops
        // programDir.
        const fs::path installed = (fs::path(programDir) / VELQUOR_INSTALLED_ASSETS_DIR).lexically_normal();
        if (fs::is_directory(installed, ec)) {
            return installed.string();
        }
        fs::path dir = programDir;
        // The parent of the root is the root again, so the counter ends the climb there; a
        // relative path ends it by becoming empty.
        for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets", ec)) {
                return (dir / "assets").string();
            }
        }
    }
    if (!workingDir.empty() && fs::is_directory(fs::path(workingDir) / "assets", ec)) {
        return (fs::path(workingDir) / "assets").string();
    }
    // This last choice has not been checked for assets; launchApplication tests that the folder
    // exists.
    return workingDir.empty() ? std::string(".") : workingDir;
}

std::string defaultAssetsDirectory() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // On Linux this link names the running program's file. Elsewhere the read fails and the empty
    // programDir skips the first searches.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const std::string programDir = ec ? std::string() : exe.parent_path().string();
    // Reuses ec, so programDir has to be worked out before this line.
    const fs::path cwd = fs::current_path(ec);
    return findAssetsDirectory(programDir, ec ? std::string() : cwd.string());
}

int launchApplication(Application& app, const CommandLineOptions& options) {
    // A copy, so the folder filled in below does not change the caller's options.
    RunConfig config = options.config;
    if (config.assetsDir.empty()) {
        config.assetsDir = defaultAssetsDirectory();
    }
    if (!FileUtils::isDirectoryExist(config.assetsDir)) {
        std::fprintf(stderr, "velquor: the assets folder '%s' does not exist\n", shown(config.assetsDir).c_str());
        return 1;
    }
    FileUtils* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(config.assetsDir);
    if (!config.dataDir.empty()) {
        // The folder is created before it becomes the writable path, so a failure leaves the path
        // unchanged.
        if (!FileUtils::createDirectory(config.dataDir)) {
            std::fprintf(stderr, "velquor: cannot create the data folder '%s'\n", shown(config.dataDir).c_str());
            return 1;
        }
        files->setWritablePath(config.dataDir);
    }
    // Must come after setWritablePath, or the log would land in the default folder. As a local it
    // lasts until app.run() has returned, so the whole run is logged.
    RunLog runLog(options.verbose);
    app.setTargetPlatform(options.platform);
    app.setRunConfig(config);
    return app.run();
}

} // namespace vq
