// Stand-in for the typewriter and the inline effects: a message is shown whole
// at once and its inline commands do nothing yet. The message states are the
// real ones, so taps, skip and the indicator already behave as they will:
// TEXT_TYPING while the message is being put up, TEXT_DONE once it is shown
// (after the end marker's 0.05 s), stepping on by itself under skip.

#include "story/NovelScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kEndMarkerTime = 0.05f;
}

void NovelScene::setEscapementEffect(float /*speed*/, const std::string& /*voice*/) {
    vq::Label* label = getLabelMessage();
    if (!label) {
        setTextProcess(TEXT_DONE);
        return;
    }
    vq::log("typewriter stand-in: the whole message is shown at once, inline commands are not played yet");
    label->stopAllActions();
    const int length = label->getStringLength();
    vq::Sprite* last = nullptr;
    for (int i = 0; i < length; ++i) {
        if (vq::Sprite* letter = label->getLetter(i)) {
            letter->stopAllActions();
            letter->setOpacity(255);
            last = letter;
        }
    }
    if (vq::Sprite* next = getNextSprite(); next && last) {
        // The indicator sits just after the last letter, on its line.
        next->setPositionX(last->getPositionX() + 62);
    }
    setTextProcess(TEXT_TYPING);
    label->runAction(vq::Sequence::create(vq::DelayTime::create(kEndMarkerTime), vq::CallFunc::create([this] {
        setTextProcess(TEXT_DONE);
        if (getIsSkip()) {
            stepNextEvent();
        }
    })));
}

NovelScene::ActionList NovelScene::getActionListFromScript(const std::string& /*text*/, vq::Node* /*node*/) {
    vq::log("inline effects stand-in: effect markup is not played yet");
    // Callers always build a sequence from the list, so it is never empty.
    return {vq::RefPtr<vq::FiniteTimeAction>(vq::CallFunc::create([] {}))};
}
