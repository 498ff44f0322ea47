#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"

#include <string>

class AppLifecycleListener;

// The game's application object: launch, going to the background and
// coming back. main() constructs it and hands it the run configuration.
class AppDelegate : public vq::Application {
public:
    // Chosen once at launch for the screen shape; scenes place nodes by them.
    static std::string _imagesPath;        // "images/16-9" or "images/4-3"
    static bool _is43;                     // the 4:3 layout was chosen
    static vq::Size _designResolutionSize; // 640 x 1136 or 768 x 1024

    AppDelegate();
    // Tells the scene router which class makes each big scene and that the
    // loading scene shows each change (AppDelegateSceneRoutes.cpp). The
    // constructor calls it; a program without an application object (a test,
    // a benchmark) calls it before it changes scenes.
    static void installSceneRoutes();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

protected:
    // The launch in its parts, in the order applicationDidFinishLaunching runs
    // them; the later ones need no view, so tests can run them alone.
    void setupView();
    // Master data into the registry, then the audio list.
    void loadMasterData();
    // The common save (written afresh on the first launch) and save slot 1
    // into the registry.
    void loadSaveData();
    // The language of this run: --language, the options' choice, the system's locale.
    void applyLanguage();
    void runTitleScene();

    // The main layer of the running scene that saves on going to the
    // background (the chapter select, the development game or the story),
    // else nullptr.
    static AppLifecycleListener* findSavingLayer();
};
