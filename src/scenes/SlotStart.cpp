/*
 * Offers a load button that opens the save screen in load mode and passes it startPosition as its
 * start hook, so the story is started through the router and not by the button itself.
 */
#include "scenes/SlotStart.h"

#include "engine/ui/Button.h"
#include "scenes/PlateButton.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"
#include "ui/SaveLoadLayer.h"
#include "ui/SceneRouter.h"

namespace SlotStart {

bool startPosition(const std::string& position) { return SceneRouter::startFromPosition(position); }

void addLoadButton(vq::Node* parent, vq::Node* screen, const vq::Vec2& point, const vq::Size& size,
                   std::function<bool()> blocked) {
    // The title passes the result of a name search as parent, so a layout without that panel
    // simply gets no load button.
    if (!parent || !screen) {
        return;
    }
    vq::ui::Button* button = makePlateButton(size, 0.44f);
    button->setTitleSource("ロード"); // follows a language switch over the screen
    button->setName("ButtonLoad");
    button->setPosition(point);
    // The listener keeps screen as a plain pointer, so the button must not outlive it; the title
    // meets this by using a panel inside its own layer.
    button->addTouchEventListener([screen, blocked = std::move(blocked)](vq::Ref*, vq::ui::TouchEventType type) {
        // An empty blocked function counts as not blocked.
        if (type != vq::ui::TouchEventType::ENDED || (blocked && blocked())) {
            return;
        }
        AudioManager::getInstance()->playSe("ui_ok", false);
        SaveLoadLayer::Hooks hooks;
        hooks.start = &startPosition;
        SaveLoadLayer::open(screen, SaveLoadLayer::Mode::LOAD, hooks, DialogManager::DIALOG_THEME_1);
    });
    parent->addChild(button);
}

} // namespace SlotStart
