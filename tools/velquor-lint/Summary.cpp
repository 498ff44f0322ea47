// What a writer wants to know at the end of a run: how much there is to read
// in each chapter and route, and the pictures and sounds the story uses.

#include "Lint.h"
#include "Markup.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "story/script/ScriptManager.h"

#include <deque>

namespace lint {

namespace {

// The scenes a part plays: its first scene and every scene goto_scene leads to from there.
std::set<int> scenesFrom(const Content& content, int first) {
    // Doubles as the result and as the guard against loops: when two scenes lead to each other,
    // the second insert of the first one fails and the walk ends.
    std::set<int> seen;
    std::deque<int> queue{first};
    while (!queue.empty()) {
        const int no = queue.front();
        queue.pop_front();
        const auto it = content.scenes.find(no);
        // The insert comes last in the condition, so a scene without an entry or with an
        // unreadable script never enters the result. count relies on this when it uses at() and
        // reads the data.
        if (it == content.scenes.end() || !it->second.readable || !seen.insert(no).second) {
            continue;
        }
        for (const auto& event : it->second.data->getEvents()) {
            if (event->getCommand() == "goto_scene") {
                queue.push_back(std::atoi(event->getArgs(1).c_str()));
            }
        }
    }
    return seen;
}

// Adds to the totals in part for the scenes already listed there, so part.scenes has to be filled
// first.
void count(const Content& content, PartSummary& part) {
    ScriptManager* parser = ScriptManager::getInstance();
    for (int no : part.scenes) {
        for (const auto& event : content.scenes.at(no).data->getEvents()) {
            if (event->getCommand() == "talk") {
                // Opened for each message, so what a call leaves in the pool lasts no longer than
                // that message.
                vq::AutoreleasePool::Scope pool;
                const std::string shown = parser->setTextScript(event->getArgs(2), true);
                ++part.messages;
                // Every kept command stands as one carriage return; those are not letters.
                long long letters = 0;
                // Counts UTF-16 units, so a character outside the basic plane adds 2. Five kana
                // with one line feed and one kept command give 5.
                for (char16_t c : vq::StringUtils::utf8ToUtf16(shown)) {
                    letters += c != u'\r' && c != u'\n' ? 1 : 0;
                }
                part.characters += letters;
            } else if (event->getCommand() == "select") {
                ++part.choices;
            }
        }
    }
}

} // namespace

Summary summarize(const Content& content) {
    Summary summary;
    // Used to find the scenes left over after the chapters. A scene that two parts lead to is
    // counted in both, so the parts can add up to more than the content holds.
    std::set<int> counted;
    for (const ChapterPart& entry : getChapterParts()) {
        PartSummary part;
        part.name = "chapter " + std::to_string(entry.chapter) + ", " + entry.name;
        part.scenes = scenesFrom(content, entry.sceneNo);
        count(content, part);
        // Has to come before the move below, after which the contents of part can no longer be
        // relied on.
        counted.insert(part.scenes.begin(), part.scenes.end());
        summary.parts.push_back(std::move(part));
    }
    PartSummary others;
    others.name = "scenes no chapter leads to";
    for (const auto& [no, scene] : content.scenes) {
        if (scene.readable && counted.count(no) == 0) {
            others.scenes.insert(no);
        }
    }
    if (!others.scenes.empty()) {
        count(content, others);
        summary.parts.push_back(std::move(others));
    }

    auto add = [](std::set<std::string>& set, const std::string& name) {
        if (!name.empty()) {
            set.insert(name);
        }
    };
    // The opening background belongs to the scene data and is not an event, so the pass over the
    // events below would not find it.
    for (const auto& [no, scene] : content.scenes) {
        if (scene.readable && !scene.data->getInitBg().empty()) {
            add(summary.pictures, "bg/" + scene.data->getInitBg());
        }
    }
    forEachEvent(content, [&](const SceneScript&, int, const EventData& event) {
        const std::string& command = event.getCommand();
        if (command == "bgset") {
            add(summary.pictures, "bg/" + event.getArgs(1));
        } else if (command == "picset") {
            add(summary.pictures, "pictures/" + event.getArgs(2));
        } else if (command == "playbgm" || command == "playse") {
            // The sets drop repeats, so a sound played in many scenes is listed once.
            add(summary.sounds, event.getArgs(1));
        } else if (command == "talk" && event.getArgs(3) != "-") {
            // A "-" in this argument is not taken as a sound name, and add drops an empty one.
            add(summary.sounds, event.getArgs(3));
        }
        // Done for each event whatever its command, since markup inside a text can name sounds
        // too.
        for (const std::string& text : markupArguments(event)) {
            for (const std::string& key : markupSoundKeys(text)) {
                add(summary.sounds, key);
            }
        }
    });
    return summary;
}

} // namespace lint
