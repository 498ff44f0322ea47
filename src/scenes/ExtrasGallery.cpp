// The gallery: a tile for each event picture of the catalog, the picture
// itself for those the story has shown and a locked tile for the others. A
// tap on a seen one shows it whole over everything; a tap or the back key
// closes it again.

#include "scenes/ExtrasLayer.h"
#include "scenes/ExtrasPages.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "persistence/SaveManager.h"
#include "ui/DialogParts.h"

#include <algorithm>
#include <string>

namespace {

using namespace extraspages;

constexpr int kColumns = 2;
constexpr float kTileScale = 0.5f; // of the 480 x 360 event pictures
// The size of a picture tile after scaling: 480 x 0.5 = 240 and 360 x 0.5 = 180. It spaces the
// grid and places the captions; the buttons are not resized to it.
const vq::Size kTile(240, 180);
// With 180 for the tile this leaves 70 between rows, where the caption sits 22 below the tile's
// edge.
constexpr float kRowStep = 250;
constexpr const char* kLockedTile = "images/parts/extras/extras_tile_locked.png";

// Climbs from the node itself to the first one that bears the layer's name; null when there is
// none, which showWhole takes as nothing to do.
vq::Node* extrasLayerOf(vq::Node* node) {
    for (; node; node = node->getParent()) {
        if (node->getName() == ExtrasLayer::LAYER_NAME) {
            return node;
        }
    }
    return nullptr;
}

// Builds the view as a direct child of the layer, under the name closeFrom looks for; while one is
// there a second tap adds no other.
void showWhole(vq::Node* over, const ExtrasCatalog::Entry& entry) {
    if (!over || over->getChildByName(ExtrasLayer::PICTURE_VIEW)) {
        return;
    }
    const vq::Size screen = dialogparts::designSize();
    vq::ui::Layout* view = vq::ui::Layout::create();
    view->setName(ExtrasLayer::PICTURE_VIEW);
    view->setContentSize(screen);
    view->setBackGroundColor(vq::Color3B::BLACK);
    view->setBackGroundColorOpacity(235);
    view->setTouchEnabled(true);
    if (vq::Sprite* picture = vq::Sprite::create("pictures/" + entry.id)) {
        picture->setName("SpritePicture");
        // The scale comes from the width alone and stops at 2: on a screen 720 wide a 480 picture
        // gets 691.2 / 480 = 1.44. A width of 0 falls back to 1 and avoids the division.
        const vq::Size size = picture->getContentSize();
        // As wide as the screen allows, with a margin.
        const float scale = size.width > 0 ? std::min(screen.width * 0.96f / size.width, 2.0f) : 1.0f;
        picture->setScale(scale);
        picture->setPosition(screen.width / 2, screen.height / 2 + 30);
        view->addChild(picture);
        addText(view, "TextPictureName", entry.name, 28, kInk,
                vq::Vec2(screen.width / 2, screen.height / 2 + 30 - size.height * scale / 2 - 40));
    } else {
        // The view still opens without its picture, with the note and the tap that closes it.
        vq::logWarning("extras: pictures/%s cannot be shown", entry.id.c_str());
    }
    addText(view, "TextCloseNote", "タップで閉じる", 20, kNote, vq::Vec2(screen.width / 2, 80));
    view->addTouchEventListener([view](vq::Ref*, vq::ui::TouchEventType type) {
        if (type == vq::ui::TouchEventType::ENDED) {
            dialogparts::closeLayer(view);
        }
    });
    // Above the panel, which was added with the default order.
    over->addChild(view, 10);
}

} // namespace

void extraspages::buildGallery(vq::Node* content, const ExtrasCatalog& catalog) {
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    const vq::Size area = content->getContentSize();
    int seen = 0;
    for (size_t i = 0; i < catalog.pictures.size(); ++i) {
        const ExtrasCatalog::Entry& entry = catalog.pictures[i];
        // Without a common record every picture counts as unseen.
        const bool shown = common && common->SeenPictureList.count(entry.id) != 0;
        seen += shown ? 1 : 0;
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        // With the content 600 x 770, index 3 falls in column 1, row 1: x = 300 + 0.5 x 280 = 440,
        // y = 770 - 130 - 250 = 390.
        const vq::Vec2 at(area.width / 2 + (static_cast<float>(column) - 0.5f) * (kTile.width + 40),
                          area.height - 130 - static_cast<float>(row) * kRowStep);
        const std::string name = "TilePicture" + std::to_string(i);
        vq::ui::Button* tile = vq::ui::Button::create(shown ? "pictures/" + entry.id : std::string(kLockedTile));
        tile->setName(name);
        tile->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
        tile->setPosition(at);
        if (shown) {
            tile->setScale(kTileScale);
            // The entry is copied into the listener, which runs after this loop is over; the layer
            // is looked up at the tap, since only the content node is passed in here.
            tile->addTouchEventListener([tile, entry](vq::Ref*, vq::ui::TouchEventType type) {
                if (type == vq::ui::TouchEventType::ENDED) {
                    dialogparts::playSe("ui_ok");
                    showWhole(extrasLayerOf(tile), entry);
                }
            });
        } else {
            tile->setEnabled(false);
        }
        content->addChild(tile);
        addText(content, ("TextPicture" + std::to_string(i)).c_str(), shown ? entry.name : kUnknown, 20,
                shown ? kInk : kNote, vq::Vec2(at.x, at.y - kTile.height / 2 - 22));
    }
    addText(content, "TextGalleryCount",
            std::to_string(seen) + " / " + std::to_string(catalog.pictures.size()), 22, kNote,
            vq::Vec2(area.width / 2, 10));
}
