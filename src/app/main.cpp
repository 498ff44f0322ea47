#include "app/VersionText.h"
#include "engine/demo/DemoApplication.h"
#include "engine/platform/desktop/CommandLine.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameCommandLine.h"
#include "services/AnalyticsHelper.h"
#include "services/desktop/DesktopNotice.h"

#include <cstdio>

// The desktop program: the command line becomes the run configuration of
// the game's application object (or of the engine demo), which runs the
// frame loop and returns the exit code.
int main(int argc, char** argv) {
    const vq::CommandLineResult parsed = vq::parseCommandLine(argc, argv, gameCommandLine());
    if (parsed.status == vq::CommandLineResult::Status::VERSION) {
        std::fputs(versionText().c_str(), stdout);
        return 0;
    }
    if (parsed.status != vq::CommandLineResult::Status::RUN) {
        return vq::reportCommandLine(parsed, "velquor", gameCommandLine());
    }
    if (parsed.options.demo) {
        vq::DemoApplication demo;
        return vq::launchApplication(demo, parsed.options);
    }
    AnalyticsHelper::setEnabled(GameOptions::fromRunConfig(parsed.options.config).analytics);
    // Before the log file is opened: its folder may be the first one refused.
    PlatformEx::installLinkedFolderNotices();
    AppDelegate game;
    return vq::launchApplication(game, parsed.options);
}
