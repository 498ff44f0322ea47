/*
 * Puts a button on a node that switches the game between Japanese and English. A tap stores the
 * other language's code in the common record, applies it and then writes the record. The tap does
 * not touch the title; a listener for the translation's change event sets it again.
 */
#include "scenes/LanguageButton.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/text/Translation.h"
#include "engine/ui/Button.h"
#include "foundation/GameLanguage.h"
#include "persistence/SaveManager.h"
#include "scenes/PlateButton.h"
#include "services/AudioManager.h"

#include <string>

namespace {

// Any code but "en" counts as the Japanese game and leads to "en".
std::string otherLanguage() { return vq::Translation::language() == "en" ? "ja" : "en"; }

} // namespace

namespace LanguageButton {

const char* otherLanguageName() { return otherLanguage() == "en" ? "English" : "日本語"; }

void add(vq::Node* parent, const vq::Vec2& point, const vq::Size& size, std::function<bool()> blocked) {
    if (!parent) {
        return;
    }
    vq::ui::Button* button = makePlateButton(size, 0.42f);
    button->setTitleText(otherLanguageName());
    button->setName("ButtonLanguage");
    button->setPosition(point);
    button->addTouchEventListener([blocked = std::move(blocked)](vq::Ref*, vq::ui::TouchEventType type) {
        // An empty blocked never blocks; it is asked when the tap ends, not when the button is
        // added.
        if (type != vq::ui::TouchEventType::ENDED || (blocked && blocked())) {
            return;
        }
        AudioManager::getInstance()->playSe("ui_ok", false);
        const std::string code = otherLanguage();
        SaveManager* saves = SaveManager::getInstance();
        // Without a common record yet, one is made so that the choice has a place to be kept.
        if (!saves->getSaveCommonData()) {
            saves->setSaveCommonData(SaveCommonData::create());
        }
        saves->getSaveCommonData()->PlayOptionList.language = code;
        GameLanguage::apply(code);
        // A failed write is told by the save layer itself; the switch stands for this run.
        saves->writeCommonData();
    });
    // Named in the language it leads to, whichever way the game was switched.
    auto* changed = vq::EventListenerCustom::create(
        vq::Translation::EVENT_CHANGED, [button](vq::EventCustom*) { button->setTitleText(otherLanguageName()); });
    button->getEventDispatcher()->addEventListenerWithSceneGraphPriority(changed, button);
    parent->addChild(button);
}

} // namespace LanguageButton
