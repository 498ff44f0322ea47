/*
 * Connects the application's start, background and foreground callbacks to the Director: start-up
 * provides a view, sets its design size and frame interval and then runs the demo scene, and the
 * other two stop and restart the animation.
 */
#include "engine/demo/DemoApplication.h"

#include "engine/demo/DemoScene.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace vq {

bool DemoApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // A view set beforehand is kept; start-up fails only when none exists and none can be created.
    if (!director->getView()) {
        View* view = View::create("Velquor demo");
        if (!view) {
            return false;
        }
        director->setView(view);
    }
    director->getView()->setDesignResolutionSize(DemoScene::kDesignSize.width, DemoScene::kDesignSize.height,
                                                 ResolutionPolicy::SHOW_ALL);
    director->setAnimationInterval(1.0f / 60);
    director->runWithScene(DemoScene::createScene());
    return true;
}

void DemoApplication::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void DemoApplication::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

} // namespace vq
