// Who stands on stage when a named character speaks.
//
// The stage shows one character at a time: charset puts one on (replacing
// whoever stood there), charend takes them off, and charmove, charzoom and
// the like only move the one already there. A message whose name plate names
// one member while another stands on stage shows the player the wrong face.
//
// What the stage holds at a message depends on the way the story came there
// (a goto past a charset, a choice's branches), so the check follows every
// way through the scene and warns when any of them leaves someone else on
// stage. Two speakers are never a fault: the hero (character 1), who tells the
// story and is never shown, and a speaker heard while the stage is empty (a
// call, a voice from the next room, the lines over an event picture).

#include "Lint.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "foundation/GameManager.h"
#include "services/Converter.h"
#include "story/script/ScriptManager.h"

#include <cstdlib>
#include <deque>

namespace lint {

namespace {

constexpr int kHero = 1;
constexpr int kEmptyStage = 0;

// The character a speaker names: [c no=N] or [cf no=N] standing alone, or a
// plain name from the characters file; 0 for anyone else (a passer-by, "").
int speakerOf(const std::string& speaker) {
    const std::string text = Converter::trim(speaker);
    if (text.empty()) {
        return 0;
    }
    GameManager* game = GameManager::getInstance();
    if (text.front() == '[' && text.back() == ']' && text.find('[', 1) == std::string::npos) {
        vq::AutoreleasePool::Scope pool;
        vq::RefPtr<ScriptCommand> command(
            ScriptManager::getInstance()->getCommand(vq::StringUtils::utf8ToUtf16(text)));
        if (!command || (command->getCommand() != "c" && command->getCommand() != "cf")) {
            return 0;
        }
        const auto& options = command->getOptionMap();
        const auto no = options.find("no");
        return no == options.end() || !game->getCharacter(std::atoi(no->second.c_str()))
                   ? 0
                   : std::atoi(no->second.c_str());
    }
    for (const auto& [no, character] : game->_characterList) {
        if (character && (character->getName() == text || character->getFullName() == text)) {
            return no;
        }
    }
    return 0;
}

std::string nameOf(int no) {
    const CharacterData* character = GameManager::getInstance()->getCharacter(no);
    const std::string name = character ? character->getName() : std::string();
    return (name.empty() ? std::string("character ") : name + " (character ") + std::to_string(no) +
           (name.empty() ? "" : ")");
}

// For each event, who may stand on stage when it plays (kEmptyStage for nobody).
std::vector<std::set<int>> stageBeforeEach(const EventDataList& events) {
    const std::vector<std::vector<int>> next = eventSuccessors(events);
    std::vector<std::set<int>> before(events.size());
    if (events.empty()) {
        return before;
    }
    // A scene opens on an empty stage, also after goto_scene.
    before[0].insert(kEmptyStage);
    std::deque<int> queue{0};
    while (!queue.empty()) {
        const int index = queue.front();
        queue.pop_front();
        const EventData& event = *events[static_cast<size_t>(index)];
        std::set<int> after = before[static_cast<size_t>(index)];
        if (event.getCommand() == "charset") {
            after = {std::atoi(event.getArgs(1).c_str())};
        } else if (event.getCommand() == "charend") {
            after = {kEmptyStage};
        }
        for (int to : next[static_cast<size_t>(index)]) {
            if (to >= static_cast<int>(events.size())) {
                continue;
            }
            std::set<int>& there = before[static_cast<size_t>(to)];
            const size_t known = there.size();
            there.insert(after.begin(), after.end());
            if (there.size() != known) {
                queue.push_back(to);
            }
        }
    }
    return before;
}

} // namespace

void checkStageSpeakers(const Content& content, Report& report) {
    for (const auto& [no, scene] : content.scenes) {
        if (!scene.readable) {
            continue;
        }
        const EventDataList& events = scene.data->getEvents();
        const std::vector<std::set<int>> stage = stageBeforeEach(events);
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i]->getCommand() != "talk") {
                continue;
            }
            const int speaker = speakerOf(events[i]->getArgs(1));
            if (speaker == 0 || speaker == kHero) {
                continue;
            }
            for (int standing : stage[i]) {
                if (standing != kEmptyStage && standing != speaker) {
                    report.eventWarning(scene, static_cast<int>(i),
                                        nameOf(speaker) + " speaks while " + nameOf(standing) +
                                            " stands on stage: the name plate and the picture disagree");
                    break;
                }
            }
        }
    }
}

} // namespace lint
