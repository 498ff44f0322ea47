// The dialogs the story opens: the skip and chapter confirmations, the
// options, the name input, the bonus and the review request.
//
// Stand-in until the dialog manager is part of the build: every dialog is
// logged and answered at once as if its OK button had been pressed (the name
// input keeps the hero's current name), so a story never stalls on one.

#include "story/NovelScene.h"

#include "engine/base/Log.h"
#include "foundation/GameManager.h"

namespace {
void logStandIn(const char* dialog) {
    vq::log("dialog stand-in: no dialog manager yet; \"%s\" is answered with OK at once", dialog);
}
} // namespace

void NovelScene::viewSkipConfirmDialog() {
    logStandIn("次のシーン、または選択肢までスキップしますか？");
    startSkipMode();
}

void NovelScene::viewChapterConfirmDialog() {
    logStandIn("チャプターセレクトに戻りますか？");
    returnToChapterSelect();
}

void NovelScene::viewConfigDialog() { vq::log("dialog stand-in: no dialog manager yet; the options are not shown"); }

void NovelScene::viewNameInputDialog() {
    logStandIn("name input");
    CharacterData* hero = GameManager::getInstance()->getCharacter(1);
    if (hero && !hero->getName().empty()) {
        applyHeroName(hero->getName());
    }
    stepNextEvent();
}

void NovelScene::viewBonusDialog(const std::string& text, int /*lines*/) {
    logStandIn(text.c_str());
    stepNextEvent();
}

void NovelScene::viewReviewDialog() {
    logStandIn("クリアおめでとうございます！");
    stepNextEvent();
}

bool NovelScene::closeNonConfirmDialog() { return false; }
