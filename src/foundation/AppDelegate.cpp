#include "foundation/AppDelegate.h"

#include "engine/platform/View.h"

std::string AppDelegate::_imagesPath;
bool AppDelegate::_is43 = false;
vq::Size AppDelegate::_designResolutionSize;

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    vq::View::setContextAttributes(vq::ContextAttributes{8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() { return true; }

void AppDelegate::applicationDidEnterBackground() {}

void AppDelegate::applicationWillEnterForeground() {}

void AppDelegate::loadMasterData() {}

void AppDelegate::loadSaveData() {}
