#pragma once

#include "engine/platform/Application.h"

#include <functional>
#include <string>
#include <vector>

namespace vq {

// What the command line of the desktop program asks for.
struct CommandLineOptions {
    RunConfig config;
    bool demo = false;
    bool verbose = false; // the console shows debug lines too
    Application::Platform platform = Application::Platform::LINUX;
};

struct CommandLineResult {
    enum class Status {
        RUN,   // options are complete; start the program
        HELP,  // --help: print the usage, exit 0
        VERSION, // --version: the program prints its version and its libraries', exit 0
        ERROR, // print the error and the usage, exit 2
    };
    Status status = Status::RUN;
    CommandLineOptions options;
    std::string error; // one line, for ERROR
};

// An option the program adds to the engine's (a game's own): its value is
// kept in RunConfig::programOptions under its name.
struct ProgramOption {
    std::string name;        // "--scene"
    bool takesValue = false; // else a flag
    // An error line for a value it does not take, or "" (not asked for a flag).
    std::function<std::string(const std::string& value)> check;
};

// The options a program adds, where they show in the usage, and what only
// the whole line shows.
struct ProgramOptions {
    std::vector<ProgramOption> options;
    std::string synopsis; // their part of the usage's first lines ("[--scene N] ")
    std::string usage;    // their lines of the option table, each ending in a newline
    // An error line, or "" when the options go together.
    std::function<std::string(const CommandLineOptions& options)> checkTogether;
};

// Parses the arguments after the program name. Both "--frames 10" and
// "--frames=10" are accepted; a later scalar option replaces an earlier one,
// --screenshot accumulates.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments, const ProgramOptions& program = {});
CommandLineResult parseCommandLine(int argc, const char* const* argv, const ProgramOptions& program = {});

// The usage text, ending with a newline.
std::string commandLineUsage(const std::string& program = "velquor", const ProgramOptions& options = {});

// Prints what a HELP or ERROR result needs (usage to stdout, or the error
// and the usage to stderr) and returns the exit code (0 or 2).
int reportCommandLine(const CommandLineResult& result, const std::string& program = "velquor",
                      const ProgramOptions& options = {});

// The assets folder used when --assets is not given: the installed game's
// data folder at its place relative to the executable (bin/../share/velquor,
// so an install moved to another prefix still finds it), else "assets"
// beside the executable or up to two folders above it (the build folders of
// the source tree), then "assets" in the current directory, then the current
// directory.
std::string defaultAssetsDirectory();
// The same choice for a program in programDir run from workingDir (either may
// be "" when unknown).
std::string findAssetsDirectory(const std::string& programDir, const std::string& workingDir);

// Applies the options to the process (file root, writable folder, log,
// target platform, run configuration) and runs the application's frame loop.
// Every line of the log goes to log/velquor.log in the writable folder
// (rotated); the console shows warnings and errors, or everything when
// verbose. Returns the exit code.
int launchApplication(Application& app, const CommandLineOptions& options);

} // namespace vq
