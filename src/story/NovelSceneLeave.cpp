// Leaving the story part: another novel scene directly ("goto_scene"), or the
// development part or the chapter select ("end", the chapter button).

#include "story/NovelScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionCrossFade.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionTileFade.h"
#include "foundation/GameManager.h"
#include "services/AudioManager.h"
#include "services/Converter.h"
#include "story/ScriptNumbers.h"
#include "ui/SceneRouter.h"

#include <cstdlib>

namespace {
constexpr float kEndDelay = 0.25f;
} // namespace

void NovelScene::execGotoScene(EventData* event) {
    const int sceneNo = std::atoi(event->getArgs(1).c_str());
    const int type = std::atoi(event->getArgs(2).c_str());
    const std::string durationArg = event->getArgs(3);
    const float duration = ScriptNumbers::readReal(durationArg, 1.0f, "goto_scene argument 3");
    const std::string colorArg = event->getArgs(4);
    const vq::Color4B color = Converter::fromARGB(colorArg.empty() ? "0xff000000" : colorArg);

    setSceneNo(sceneNo);
    resetSceneStatus();

    vq::Scene* scene = NovelScene::createScene();
    if (auto* layer = scene->getChildByName<NovelScene>(LAYER_NAME)) {
        layer->setLoadingColor(vq::Color3B(color.r, color.g, color.b));
        layer->asyncLoadScenes();
    }
    vq::Scene* transition = nullptr;
    switch (type) {
    case 1:
        transition = vq::TransitionTileFade::create(duration, scene);
        break;
    case 2:
        transition = vq::TransitionCrossFade::create(duration, scene);
        break;
    default:
        transition = vq::TransitionFade::create(duration, scene, vq::Color3B(color.r, color.g, color.b));
        break;
    }
    vq::Director::getInstance()->replaceScene(transition);
}

void NovelScene::execEnd(EventData* event) {
    GameManager::getInstance()->checkUnlockAward(true, AwardData::AWARD_STATE_UNLOCKED);
    const int nextType = event->getArgs(1) == "1" ? 9 : 1;
    const std::string fadeArg = event->getArgs(2);
    const float fadeTime = ScriptNumbers::readReal(fadeArg, 1.0f, "end argument 2");
    const int adType = std::atoi(event->getArgs(3).c_str());
    const int infoType = std::atoi(event->getArgs(4).c_str());
    // The slot names the next part at once, not after the delay: a close in
    // the delay, the fade or the loading scene must not replay this part.
    resetSceneStatus(event);
    runAction(vq::Sequence::create(setActionTouchEnable(false), vq::DelayTime::create(kEndDelay),
                                   vq::CallFunc::create([this, nextType, fadeTime, adType, infoType] {
                                       AudioManager::getInstance()->stopBgm(0, true);
                                       changeToNextScene(nextType, fadeTime, adType, infoType);
                                   })));
}

void NovelScene::changeToNextScene(int nextSceneType, float fadeTime, int adType, int infoType) {
    // Out of the story: the half just played is not stepped back into.
    clearRollback();
    SceneRouter::changeScene(SceneChange{static_cast<SceneKind>(nextSceneType), static_cast<LoadingAd>(adType),
                                         infoType, true, fadeTime, false});
}
