// The checks of what the game bounds while it plays a scene: loops of events
// with nothing that waits (the game holds the story there) and picture,
// character and letter scales beyond what it draws (it cuts them).

#include "Commands.h"
#include "Lint.h"
#include "Markup.h"

#include "engine/base/AutoreleasePool.h"
#include "services/Converter.h"
#include "story/ScriptNumbers.h"
#include "story/script/ScriptManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace lint {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

bool reads(const std::string& text, bool fallback) { return Converter::stringToBool(text, fallback); }

// True when the game plays the next event within the same step (no tap, no
// timed effect, no dialog between). Commands that only sometimes step on at
// once count as waiting, so that the check never reports a loop that waits.
bool stepsOnAtOnce(const EventData& event) {
    static const std::set<std::string> always{
        "comment", "label", "goto", "if_chapter_cleared", "if_chapter_allend", "if_selected", "if_verts",
        "verts_set", "save_selected", "chapter_state", "drink_get", "award_get", "menu_enabled", "analytics",
        "save", "debug", "save_clear", "talkwin", "bgset", "bgeffect_set", "bgeffect_end", "charstop", "emotion",
        "playse", "playbgm", "stopbgm"};
    const std::string& command = event.getCommand();
    if (always.count(command) != 0 || getCommandRoles().count(command) == 0) {
        return true; // unknown commands are passed over too
    }
    // strtod gives 0 for an empty or unreadable text, so a time left out counts as no time, while
    // "0.5" counts as waiting.
    auto noTime = [&](int arg) { return std::strtod(event.getArgs(arg).c_str(), nullptr) == 0; };
    if (command == "picset") {
        return noTime(3);
    }
    if (command == "fadeout" || command == "screenset") {
        // The fallback true leans towards waiting, so an argument that gives no clear answer
        // cannot lead to a false report of a loop.
        return !reads(event.getArgs(4), true);
    }
    if (command == "fadein" || command == "screenend") {
        return !reads(event.getArgs(3), true);
    }
    return false;
}

// The strongly connected groups of events that step on at once (Tarjan's
// method, without recursion: a scene may have thousands of events in a row).
std::vector<std::vector<int>> immediateCycles(const EventDataList& events, const std::vector<std::vector<int>>& next,
                                              const std::vector<bool>& immediate) {
    const int count = static_cast<int>(events.size());
    // order is the sequence in which events are first visited, with -1 for not yet. low is the
    // smallest order found to be reachable within the current group, and onStack marks events not
    // yet assigned to a group.
    std::vector<int> order(events.size(), -1);
    std::vector<int> low(events.size(), 0);
    std::vector<bool> onStack(events.size(), false);
    std::vector<int> stack;
    std::vector<std::vector<int>> groups;
    int counter = 0;
    // Stands in for one recursive call: the event, and the number of the successor to look at next
    // when the walk comes back to it.
    struct Frame {
        int node;
        size_t edge;
    };
    auto edgeTarget = [&](int node, size_t edge) { return next[static_cast<size_t>(node)][edge]; };
    for (int start = 0; start < count; ++start) {
        // Events that wait are left out of the graph altogether. A loop that passes through one
        // therefore falls apart and is never reported.
        if (!immediate[static_cast<size_t>(start)] || order[static_cast<size_t>(start)] >= 0) {
            continue;
        }
        std::vector<Frame> frames{{start, 0}};
        order[static_cast<size_t>(start)] = low[static_cast<size_t>(start)] = counter++;
        stack.push_back(start);
        onStack[static_cast<size_t>(start)] = true;
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const auto u = static_cast<size_t>(frame.node);
            if (frame.edge < next[u].size()) {
                // The edge is advanced before anything else, because the push_back further down
                // may move the frames and leave the frame reference dangling. Nothing may use
                // frame between that push and the next round.
                const int w = edgeTarget(frame.node, frame.edge++);
                if (w >= count || !immediate[static_cast<size_t>(w)]) {
                    continue;
                }
                const auto v = static_cast<size_t>(w);
                if (order[v] < 0) {
                    order[v] = low[v] = counter++;
                    stack.push_back(w);
                    onStack[v] = true;
                    frames.push_back({w, 0});
                } else if (onStack[v]) {
                    // Only events still on the stack count. One that has left it belongs to a
                    // finished group, from which no way leads back here.
                    low[u] = std::min(low[u], order[v]);
                }
                continue;
            }
            // Nothing below this event leads further back, so it is the first visited event of its
            // group, and the group is everything above it on the stack, itself included.
            if (low[u] == order[u]) {
                std::vector<int> group;
                int w = -1;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[static_cast<size_t>(w)] = false;
                    group.push_back(w);
                } while (w != frame.node);
                // Any event on a straight stretch forms a group of its own, which is no loop
                // unless the event leads directly to itself.
                const bool selfLoop = std::find(next[u].begin(), next[u].end(), frame.node) != next[u].end();
                if (group.size() > 1 || selfLoop) {
                    // checkLoops takes the first and last event of the message from front and
                    // back, so the group must be in script order.
                    std::sort(group.begin(), group.end());
                    groups.push_back(std::move(group));
                }
            }
            // Copied before pop_back, which destroys the frame.
            const int done = frame.node;
            frames.pop_back();
            if (!frames.empty()) {
                const auto parent = static_cast<size_t>(frames.back().node);
                // Passes the result up as a returning recursive call would. With a label at 0,
                // verts_set at 1 and a goto back at 2, the jump sets low of 2 to 0; this line
                // carries 0 to event 1, and event 0 then closes the group of all three.
                low[parent] = std::min(low[parent], low[static_cast<size_t>(done)]);
            }
        }
    }
    return groups;
}

// Tells two cases apart: a loop with some way out is a warning, because a test may end it, and one
// where every successor stays inside is an error.
void checkLoops(const SceneScript& scene, Report& report) {
    const EventDataList& events = scene.data->getEvents();
    const std::vector<std::vector<int>> next = eventSuccessors(events);
    std::vector<bool> immediate(events.size(), false);
    for (size_t i = 0; i < events.size(); ++i) {
        immediate[i] = stepsOnAtOnce(*events[i]);
    }
    for (const std::vector<int>& group : immediateCycles(events, next, immediate)) {
        const std::set<int> members(group.begin(), group.end());
        bool exits = false;
        std::string label;
        for (int index : group) {
            const EventData& event = *events[static_cast<size_t>(index)];
            // The group is sorted, so this picks the first label with a name in script order. It
            // stays empty if the loop has none.
            if (label.empty() && event.getCommand() == "label") {
                label = event.getArgs(1);
            }
            for (int w : next[static_cast<size_t>(index)]) {
                // A way out may lead to an event that waits, to one outside the loop, or past the
                // end of the scene, whose index is never a member.
                exits = exits || members.count(w) == 0;
            }
        }
        // The range gives only the outer ends: a loop of events 2, 3 and 7 reads as 2 to 7, though
        // 4 to 6 are not part of it.
        const std::string loop = "events " + std::to_string(group.front()) + " to " + std::to_string(group.back()) +
                                 " at label " + quoted(label) + " loop with nothing that waits";
        if (exits) {
            report.eventWarning(scene, group.front(),
                                loop + ": unless a test in it changes, the game holds the story there");
        } else {
            report.eventError(scene, group.front(), loop + " and never leave: the game holds the story there");
        }
    }
}

// subject names the number as the author wrote it ("the picset scale 1000").
void checkScale(const SceneScript& scene, int index, const std::string& value, float limit, const std::string& subject,
                Report& report) {
    // A scale that was left out is no fault; piece also returns an empty text when there is no
    // such piece.
    if (Converter::trim(value).empty()) {
        return;
    }
    const float scale = static_cast<float>(std::strtod(value.c_str(), nullptr));
    // Catches "nan", "inf" and numbers too large such as "1e999". Text that is no number at all
    // reads as 0 and passes both tests.
    if (!std::isfinite(scale)) {
        report.eventError(scene, index, subject + " is not a usable number: the game reads 0");
    } else if (std::fabs(scale) > limit) {
        char bound[32];
        std::snprintf(bound, sizeof bound, "%g", static_cast<double>(limit));
        report.eventWarning(scene, index,
                            subject + " is beyond " + bound + ": the game cuts it to " + bound);
    }
}

// Argument arg split at ",": piece number piece (from 0).
std::string piece(const EventData& event, int arg, size_t number) {
    // Arguments count from 1 but pieces from 0: for "10,20,1.5", number 2 is "1.5" and number 3 is
    // empty.
    const std::vector<std::string> pieces = Converter::split(event.getArgs(arg), ',');
    return number < pieces.size() ? pieces[number] : std::string();
}

void checkMarkupScales(const SceneScript& scene, int index, const std::string& text, const std::string& what,
                       Report& report) {
    if (text.find('[') == std::string::npos) {
        return;
    }
    vq::AutoreleasePool::Scope pool;
    ScriptManager* parser = ScriptManager::getInstance();
    // The parser is one shared instance that holds the last text given to it, so its command index
    // has to be read before anything else parses.
    parser->setTextScript(text, true);
    for (const auto& [position, commands] : parser->getCommandIndex()) {
        for (const vq::RefPtr<ScriptCommand>& command : commands) {
            const std::string& name = command->getCommand();
            const bool letters = name == "f";
            if (!letters && name != "zoom") {
                continue;
            }
            const float limit = letters ? ScriptNumbers::kMaxLetterScale : ScriptNumbers::kMaxStageScale;
            for (const auto& [key, value] : command->getOptionMap()) {
                // An f tag is tested for scale alone, a zoom tag for x and y as well, each against
                // its own limit.
                if (key == "scale" || (!letters && (key == "x" || key == "y"))) {
                    checkScale(scene, index, value, limit, "[" + name + " " + key + "=" + value + "] in " + what,
                               report);
                }
            }
        }
    }
}

void checkScales(const SceneScript& scene, Report& report) {
    const EventDataList& events = scene.data->getEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const EventData& event = *events[i];
        const int index = static_cast<int>(i);
        const std::string& command = event.getCommand();
        const float stage = ScriptNumbers::kMaxStageScale;
        // Puts the value into the message as the author wrote it. An empty value makes an odd
        // subject, but checkScale returns before using it.
        auto stageScale = [&](int arg, size_t number, const std::string& name) {
            const std::string value = piece(event, arg, number);
            checkScale(scene, index, value, stage, name + " " + value, report);
        };
        if (command == "picset") {
            stageScale(4, 2, "the picset scale");
        } else if (command == "charset") {
            stageScale(4, 3, "the charset scale");
        } else if (command == "charzoom") {
            // Both factors stand in argument 1, as in "1.2,3". With a single number the second
            // piece is empty and goes unreported.
            stageScale(1, 0, "the charzoom factor");
            stageScale(1, 1, "the charzoom factor");
        }
        // A command missing from the table has no known markup arguments, so only its direct
        // scales are looked at.
        const auto roles = getCommandRoles().find(command);
        if (roles != getCommandRoles().end()) {
            for (int arg : roles->second.markupArgs) {
                checkMarkupScales(scene, index, event.getArgs(arg),
                                  "argument " + std::to_string(arg) + " of " + command, report);
            }
        }
    }
}

} // namespace

// Neither check uses what the other finds, so their order decides only the order of the messages
// within a scene.
void checkStoryBounds(const Content& content, Report& report) {
    for (const auto& [no, scene] : content.scenes) {
        if (scene.readable) {
            checkLoops(scene, report);
            checkScales(scene, report);
        }
    }
}

} // namespace lint
