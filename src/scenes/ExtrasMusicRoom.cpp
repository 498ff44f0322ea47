// The music room: a row for each track of the catalog, the name of those the
// player has heard (a tap plays it) and a locked row for the others; the name
// of what plays above them and a stop button. The extras give the screen its
// own music back when they close.

#include "scenes/ExtrasPages.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "ui/DialogParts.h"

#include <string>

namespace {

using namespace extraspages;

const vq::Size kRow(520, 56);
constexpr float kRowStep = 62;
constexpr const char* kChoose = "曲を選んでください";
constexpr const char* kStopped = "停止中";

} // namespace

void extraspages::buildMusicRoom(vq::Node* content, const ExtrasCatalog& catalog) {
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    const vq::Size area = content->getContentSize();
    addText(content, "TextNowPlayingCaption", "再生中", 20, kNote, vq::Vec2(50, area.height - 18), vq::Vec2(0, 0.5f));
    vq::ui::Text* playing =
        addText(content, "TextNowPlaying", kChoose, 26, kGold, vq::Vec2(50, area.height - 54), vq::Vec2(0, 0.5f));
    vq::ui::Button* stop = addButton(content, "ButtonStop", "停止", vq::Size(120, 56),
                                     vq::Vec2(area.width - 100, area.height - 40));
    stop->addTouchEventListener([playing](vq::Ref*, vq::ui::TouchEventType type) {
        if (type == vq::ui::TouchEventType::ENDED) {
            dialogparts::playSe("ui_cancel");
            AudioManager::getInstance()->stopBgm(0, false);
            playing->setSourceString(kStopped);
        }
    });
    for (size_t i = 0; i < catalog.tracks.size(); ++i) {
        const ExtrasCatalog::Entry& entry = catalog.tracks[i];
        const bool heard = common && common->HeardTrackList.count(entry.id) != 0;
        const vq::Vec2 at(area.width / 2, area.height - 120 - static_cast<float>(i) * kRowStep);
        vq::ui::Button* row = addButton(content, ("ButtonTrack" + std::to_string(i)).c_str(),
                                        heard ? entry.name : kUnknown, kRow, at);
        if (!heard) {
            row->setEnabled(false);
            row->setOpacity(120);
            continue;
        }
        row->addTouchEventListener([playing, entry](vq::Ref*, vq::ui::TouchEventType type) {
            if (type == vq::ui::TouchEventType::ENDED) {
                AudioManager::getInstance()->playBgm(entry.id, 0, true);
                playing->setSourceString(entry.name);
            }
        });
    }
}
