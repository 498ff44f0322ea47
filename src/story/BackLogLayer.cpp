#include "story/BackLogLayer.h"

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/MouseScroll.h"
#include "engine/scene/Director.h"
#include "engine/text/Translation.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "foundation/AppDelegate.h"
#include "persistence/PlayOptions.h"
#include "services/AudioManager.h"
#include "story/NovelScene.h"

#include <algorithm>

using vq::Node;
using vq::Size;
using vq::Vec2;

namespace {

// The mouse wheel moves the list a step per notch, as far as its ends.
void scrollByWheel(vq::ui::ListView* list, float notches) {
    list->stopAutoScroll();
    const float lowest = list->getContentSize().height - list->getInnerContainerSize().height;
    Vec2 position = list->getInnerContainerPosition();
    // Turning away from the player shows earlier entries, which lie higher up the list.
    position.y = std::clamp(position.y - notches * BackLogLayer::WHEEL_STEP, std::min(lowest, 0.0f), 0.0f);
    list->setInnerContainerPosition(position);
}

// Holds the story still while the viewer is up: the actions of the node the
// viewer is opened on and of everything below it (typing, voices, effects,
// timed commands) pause when the viewer comes on screen and go on when it
// leaves, whichever way it is closed. A child of the viewer.
class StoryPause : public Node {
public:
    static StoryPause* create() { return vq::createAutoreleased<StoryPause>(); }

    void onEnter() override {
        Node::onEnter();
        Node* viewer = getParent();
        if (viewer && viewer->getParent()) {
            pauseTree(viewer->getParent(), viewer);
        }
    }
    void onExit() override {
        for (const vq::RefPtr<Node>& node : _paused) {
            node->getActionManager()->resumeTarget(node.get());
        }
        _paused.clear();
        Node::onExit();
    }

protected:
    StoryPause() = default;
    template <typename T, typename... Args> friend T* vq::createAutoreleased(Args&&... args);

private:
    void pauseTree(Node* node, Node* viewer) {
        if (node == viewer) {
            return;
        }
        // Only what runs now; what was held already (a node off the stage) stays as it was.
        vq::ActionManager* actions = node->getActionManager();
        if (node->getNumberOfRunningActions() > 0 && !actions->isTargetPaused(node)) {
            actions->pauseTarget(node);
            _paused.emplace_back(node);
        }
        for (Node* child : node->getChildren()) {
            pauseTree(child, viewer);
        }
    }

    std::vector<vq::RefPtr<Node>> _paused;
};

} // namespace

bool BackLogLayer::splitEntry(const std::string& entry, std::string* name, std::string* message) {
    const size_t colon = entry.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    *name = entry.substr(0, colon);
    *message = entry.substr(colon + 1);
    return true;
}

Node* BackLogLayer::createItem(const std::string& name, const std::string& message, int heightFactor) {
    Node* item = vq::ui::LayoutLoader::createNode(ITEM_LAYOUT_FILE);
    if (!item) {
        return nullptr;
    }
    Node* panel = vq::ui::seekNodeByName(item, "PanelLog");
    auto* textName = vq::ui::seekByName<vq::ui::Text>(item, "TextName");
    auto* textMessage = vq::ui::seekByName<vq::ui::Text>(item, "TextMessage");
    // The texts follow the player's text size; the layout's sizes are the medium one.
    const float scale = PlayOptions::textScale(NovelScene::playerTextSize());
    if (textName) {
        if (scale != 1.0f) {
            textName->setFontSize(textName->getFontSize() * scale);
        }
        // The brackets of the player's language: full-width ones sit badly among Latin letters.
        textName->setString(name.empty() ? std::string() : vq::tr("【") + name + vq::tr("】"));
    }
    float grown = 0;
    if (textMessage) {
        if (scale != 1.0f) {
            textMessage->setFontSize(textMessage->getFontSize() * scale);
        }
        const Size designed = textMessage->getContentSize();
        textMessage->ignoreContentAdaptWithSize(false);
        textMessage->setContentSize(Size(designed.width, designed.height * static_cast<float>(heightFactor)));
        textMessage->setString(message);
        // A short message gives its row back the room it does not use; a long one takes more.
        grown = textMessage->getAutoRenderSize().height - designed.height;
        // A picked choice has no name: its line moves up into the name's place.
        if (name.empty() && textName) {
            const float lift = textName->getPositionY() - textMessage->getPositionY();
            textMessage->setPositionY(textMessage->getPositionY() + lift);
            grown -= lift;
        }
    }
    const Size size = item->getContentSize();
    item->setContentSize(Size(size.width, size.height + grown));
    if (panel) {
        panel->setPositionY(panel->getPositionY() + grown);
    }
    if (auto* card = vq::ui::seekByName<vq::ui::ImageView>(item, "ImageCard")) {
        card->setContentSize(item->getContentSize());
    }
    return item;
}

Node* BackLogLayer::open(Node* parent, const std::vector<std::string>& entries, int heightFactor) {
    if (!parent) {
        return nullptr;
    }
    Node* layer = vq::ui::LayoutLoader::createNode(LAYOUT_FILE);
    if (!layer) {
        vq::logWarning("%s is not found or read faild.", LAYOUT_FILE);
        return nullptr;
    }
    layer->setName(LAYER_NAME);
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    Size design = AppDelegate::_designResolutionSize;
    if (design.width <= 0 || design.height <= 0) {
        design = vq::Director::getInstance()->getWinSize();
    }
    layer->setPosition(design.width / 2, design.height / 2);
    parent->addChild(layer, Z_ORDER);
    layer->addChild(StoryPause::create());

    Node* frame = vq::ui::seekNodeByName(layer, "PanelFrame");
    auto* list = frame ? vq::ui::seekByName<vq::ui::ListView>(frame, "ListViewLog") : nullptr;
    if (!list) {
        vq::logWarning("%s has no PanelFrame/ListViewLog; the history cannot be listed.", LAYOUT_FILE);
    } else {
        std::string name, message;
        for (const std::string& entry : entries) {
            if (!splitEntry(entry, &name, &message)) {
                continue;
            }
            Node* item = createItem(name, message, heightFactor);
            if (!item) {
                vq::logWarning("%s is not found or read faild.", ITEM_LAYOUT_FILE);
                break;
            }
            auto* row = vq::ui::Widget::create();
            row->setContentSize(item->getContentSize());
            row->addChild(item);
            list->pushBackCustomItem(row);
        }
        list->setScrollBarEnabled(true);
        list->setScrollBarAutoHideEnabled(false);
        list->setScrollBarWidth(8);
        list->setScrollBarPositionFromCornerForVertical(Vec2(10, 10));
        // The frame's gold, so the bar reads on the dark cards.
        list->setScrollBarColor(vq::Color3B(0xff, 0xd5, 0x8a));
        list->setScrollBarOpacity(150);
        list->doLayout();
        list->jumpToBottom();

        auto* wheel = vq::EventListenerCustom::create(vq::MouseScroll::EVENT_NAME, [list](vq::EventCustom* event) {
            if (const auto* scroll = static_cast<const vq::MouseScroll*>(event->getUserData())) {
                scrollByWheel(list, scroll->notches);
            }
        });
        vq::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, list);
    }

    if (auto* close = frame ? vq::ui::seekByName<vq::ui::Widget>(frame, "ButtonClose") : nullptr) {
        close->addTouchEventListener([parent](vq::Ref*, vq::ui::TouchEventType type) {
            if (type == vq::ui::TouchEventType::ENDED) {
                BackLogLayer::close(parent);
            }
        });
    } else {
        vq::log("%s has no PanelFrame/ButtonClose; the back key still closes it.", LAYOUT_FILE);
    }
    return layer;
}

bool BackLogLayer::close(Node* parent) {
    Node* layer = parent ? parent->getChildByName(LAYER_NAME) : nullptr;
    if (!layer) {
        return false;
    }
    AudioManager::getInstance()->playSe("ui_cancel", false);
    layer->removeFromParent();
    return true;
}
