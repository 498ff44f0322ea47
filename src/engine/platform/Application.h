#pragma once

#include "engine/base/Geometry.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vq {

// How the process runs the game: set from the command line before run().
struct RunConfig {
    bool headless = false;           // offscreen frame, no sound device, fixed time steps
    int maxFrames = -1;              // stop cleanly after this many frames (-1: until the end is asked)
    Size frameSize{0, 0};            // window or offscreen size in pixels (0: the back-end's default)
    std::string assetsDir;           // the root search path
    std::string dataDir;             // the writable folder ("" keeps the default)
    std::string inputFile;           // scripted input for headless runs
    std::vector<std::pair<int, std::string>> screenshots; // frame number -> PNG file
    bool platformOverridden = false;
    // The program's own options as given (see ProgramOptions in
    // desktop/CommandLine.h), by name; a flag's value is "". The engine
    // carries them to the application without knowing what they mean.
    std::map<std::string, std::string> programOptions;
};

// The application object the host calls at launch and on going to the
// background and coming back. The game derives from it; the frame loop
// (window or headless) is the platform back-end's.
class Application {
public:
    enum class Platform { WINDOWS = 0, LINUX = 1, MAC = 2, ANDROID = 3, IPHONE = 4, IPAD = 5 };
    enum class LanguageType { ENGLISH = 0, JAPANESE = 1 };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object (nullptr before one is made).
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Called before the view is made, to request the rendering context's attributes.
    virtual void initGLContextAttrs() {}

    Platform getTargetPlatform() const { return _platform; }
    void setTargetPlatform(Platform platform) { _platform = platform; }

    // Japanese when LC_ALL, LC_MESSAGES or LANG (the first one set) starts with "ja".
    LanguageType getCurrentLanguage() const;
    // Two-letter code of the device language ("ja", "en", ...).
    std::string getCurrentLanguageCode() const;

    const RunConfig& getRunConfig() const { return _config; }
    void setRunConfig(const RunConfig& config) { _config = config; }

    // Runs the frame loop until the director ends or maxFrames is reached.
    // Returns the process exit code. Implemented by the platform back-end.
    int run();

    // Notices from the platform (window minimised / restored, scripted input).
    void notifyEnterBackground();
    void notifyEnterForeground();
    bool isInBackground() const { return _inBackground; }

private:
    Platform _platform = Platform::LINUX;
    RunConfig _config;
    bool _inBackground = false;
};

} // namespace vq
