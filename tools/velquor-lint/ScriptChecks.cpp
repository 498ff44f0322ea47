// The checks inside each scene script: commands, labels, jumps, choices,
// reachability and markup.

#include "Commands.h"
#include "Lint.h"
#include "Markup.h"

#include "foundation/GameManager.h"
#include "services/Converter.h"

#include <cstdlib>
#include <deque>

namespace lint {

namespace {

// Bounds both the options that are parsed and the arguments that checkChoice reports as never
// shown, so the two always meet without a gap.
constexpr int kChoiceOptions = 4;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string eventName(const EventData* event) {
    return event->getCommand().empty() ? std::string("an event without a command") : event->getCommand();
}

// Labels of the scene: name -> every event index that defines it.
std::map<std::string, std::vector<int>> collectLabels(const EventDataList& events) {
    std::map<std::string, std::vector<int>> labels;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i]->getCommand() == "label") {
            // Indexes go in ascending, so front is the first definition and back the last.
            // checkLabels and successors both rely on that order.
            labels[events[i]->getArgs(1)].push_back(static_cast<int>(i));
        }
    }
    return labels;
}

// One filled option of a select. arg keeps the argument number, counted from 1, because empty
// arguments are skipped: with arguments 1 and 3 filled, the second entry has arg 3.
struct ChoiceOption {
    int arg = 0;
    std::vector<std::string> fields;
};

// Leaves out empty arguments but keeps options with a wrong number of fields, so that checkChoice
// can report them. Callers must test for three fields before they read fields[1] or fields[2].
std::vector<ChoiceOption> choiceOptions(const EventData* event) {
    std::vector<ChoiceOption> options;
    for (int i = 1; i <= kChoiceOptions; ++i) {
        if (!event->getArgs(i).empty()) {
            options.push_back({i, Converter::split(event->getArgs(i), ':')});
        }
    }
    return options;
}

bool isNumber(const std::string& text) {
    // Needed because strtol on an empty text leaves end on the terminator, which the last test
    // would take for a number.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    std::strtol(text.c_str(), &end, 10);
    // The whole text must have been read: "12" ends on the terminator, while "12a" stops at the a
    // and fails. Leading spaces and a sign pass, since strtol accepts them.
    return end && *end == '\0';
}

// Compares each later definition with the first one. A label at events 4, 9 and 15 gives two
// errors, at 9 and at 15, and both name event 4.
void checkLabels(const SceneScript& scene, const std::map<std::string, std::vector<int>>& labels, Report& report) {
    for (const auto& [name, defined] : labels) {
        for (size_t i = 1; i < defined.size(); ++i) {
            report.eventError(scene, defined[i],
                              "label " + quoted(name) + " is defined twice (events " + std::to_string(defined[0]) +
                                  " and " + std::to_string(defined[i]) + "); jumps land on the later one");
        }
    }
}

// what opens the message, so it must read as the subject of the sentence ("goto", "choice option
// 2"). A missing label and an unknown one fail the same lookup and differ only in wording.
void checkJump(const SceneScript& scene, int index, const std::string& what, const std::string& label,
               const std::map<std::string, std::vector<int>>& labels, Report& report) {
    if (labels.count(label) == 0) {
        report.eventError(scene, index,
                          what + (label.empty() ? " has no label to jump to" : " jumps to label " + quoted(label)) +
                              (label.empty() ? "" : ", which this scene does not define") +
                              " (the story stops there until a tap)");
    }
}

// Only options with exactly three fields count as shown. One whose label or number is wrong still
// counts, since the game shows it and the fault appears after the tap.
void checkChoice(const SceneScript& scene, int index, const EventData* event,
                 const std::map<std::string, std::vector<int>>& labels, Report& report) {
    const std::vector<ChoiceOption> options = choiceOptions(event);
    int shown = 0;
    for (const ChoiceOption& option : options) {
        const std::string what = "choice option " + std::to_string(option.arg);
        // "Go:yes:3" has three fields and "Go:yes" has two. A colon inside the text also breaks an
        // option: "Wait: go:yes:3" has four. The remaining tests are skipped then, as they index
        // the fields.
        if (option.fields.size() != 3) {
            report.eventError(scene, index,
                              what + " " + quoted(event->getArgs(option.arg)) + " has " +
                                  std::to_string(option.fields.size()) +
                                  " fields; an option is text:label:number (it is not shown)");
            continue;
        }
        ++shown;
        checkJump(scene, index, what, option.fields[1], labels, report);
        if (!isNumber(option.fields[2])) {
            report.eventError(scene, index, what + " has the choice number " + quoted(option.fields[2]) +
                                                ", which is not a whole number");
        }
        checkMarkup(scene, index, option.fields[0], what, report);
    }
    if (shown == 0) {
        report.eventError(scene, index, "select has no option that can be shown: the game passes over it");
    }
    const size_t given = event->getArgsList().size();
    // Arguments count from 1, so the first one past the limit is kChoiceOptions + 1, that is 5.
    // Empty ones beyond it pass in silence.
    for (size_t i = kChoiceOptions + 1; i <= given; ++i) {
        if (!event->getArgs(static_cast<int>(i)).empty()) {
            report.eventWarning(scene, index,
                                "argument " + std::to_string(i) + " of select is never shown: a choice has at most " +
                                    std::to_string(kChoiceOptions) + " options");
        }
    }
}

// The events that can follow event index.
std::vector<int> successors(const EventDataList& events, int index, const std::map<std::string, std::vector<int>>& labels) {
    std::vector<int> next;
    const EventData* event = events[static_cast<size_t>(index)].get();
    const auto& table = getCommandRoles();
    const auto roles = table.find(event->getCommand());
    // Takes the last definition of a label, in line with what checkLabels tells the author about
    // duplicates. A label that is not defined adds no way on; checkJump reports it elsewhere.
    auto jumpTo = [&](const std::string& label) {
        const auto it = labels.find(label);
        if (it != labels.end()) {
            next.push_back(it->second.back());
        }
    };
    // An unknown command falls through, because the game passes over it. For the last event this
    // adds events.size(), one past the end, so every caller has to check the bound before it uses
    // a successor as an index.
    if (roles == table.end() || roles->second.fallsThrough) {
        next.push_back(index + 1);
    }
    if (roles != table.end()) {
        for (int arg : roles->second.labelArgs) {
            jumpTo(event->getArgs(arg));
        }
    }
    // The labels of a select sit inside its option texts, so they are split out here. Options
    // without three fields are not shown and lead nowhere. Two options with the same label give
    // the same successor twice, which the callers tolerate.
    if (event->getCommand() == "select") {
        for (const ChoiceOption& option : choiceOptions(event)) {
            if (option.fields.size() == 3) {
                jumpTo(option.fields[1]);
            }
        }
    }
    return next;
}

// Walks from event 0 along successors, then reports each unbroken run of events it did not reach
// as one error. If event 2 of seven is a goto to a label at event 5, the walk reaches 0, 1, 2, 5
// and 6, and the error covers events 3 to 4.
void checkReachability(const SceneScript& scene, const std::map<std::string, std::vector<int>>& labels, Report& report) {
    const EventDataList& events = scene.data->getEvents();
    const int count = static_cast<int>(events.size());
    std::vector<bool> reached(events.size(), false);
    std::deque<int> queue;
    if (count > 0) {
        reached[0] = true;
        queue.push_back(0);
    }
    while (!queue.empty()) {
        const int index = queue.front();
        queue.pop_front();
        for (int next : successors(events, index, labels)) {
            // An event is marked when it is queued, not when it is taken out, so it enters the
            // queue at most once and a script that loops still ends the walk. The bound comes
            // first, since next may be one past the end.
            if (next < count && !reached[static_cast<size_t>(next)]) {
                reached[static_cast<size_t>(next)] = true;
                queue.push_back(next);
            }
        }
    }
    // The loop head has no increment: the body moves on by one reached event or jumps over a whole
    // unreached run.
    for (int i = 0; i < count;) {
        if (reached[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int end = i;
        // A run of nothing but comment events is left alone. One other command in it is enough to
        // report the whole run, comments included.
        bool onlyComments = true;
        while (end < count && !reached[static_cast<size_t>(end)]) {
            onlyComments = onlyComments && events[static_cast<size_t>(end)]->getCommand() == "comment";
            ++end;
        }
        if (!onlyComments) {
            std::string message = end - i == 1 ? "event " + std::to_string(i) + " (" + eventName(events[static_cast<size_t>(i)].get()) + ") is"
                                                : "events " + std::to_string(i) + " to " + std::to_string(end - 1) + " are";
            message += " never played";
            // Runs are taken as long as they go, so the event before one was reached. That makes
            // it the event to name as the cause when it does not fall through.
            const EventData* before = i > 0 ? events[static_cast<size_t>(i - 1)].get() : nullptr;
            // The iterator is compared with the end of a separate getCommandRoles() call, so that
            // function must hand out the same table each time.
            const auto roles = before ? getCommandRoles().find(before->getCommand()) : getCommandRoles().end();
            if (roles != getCommandRoles().end() && !roles->second.fallsThrough) {
                message += std::string(end - i == 1 ? ": it follows" : ": they follow") + " the unconditional " +
                           before->getCommand() + " at event " + std::to_string(i - 1) + " and no jump leads to " +
                           (end - i == 1 ? "it" : "them");
            } else {
                message += std::string(": no jump leads to ") + (end - i == 1 ? "it" : "them");
            }
            report.eventError(scene, i, message);
        }
        i = end;
    }
}

// A loaded game replays its scene up to the first save point with the saved
// name, so a second point of that name resumes the player at the first.
void checkSavePoints(const SceneScript& scene, Report& report) {
    std::map<std::string, int> first;
    const EventDataList& events = scene.data->getEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string& command = events[i]->getCommand();
        // save and debug share one set of names, so a debug point that repeats the name of an
        // earlier save is reported too.
        if (command != "save" && command != "debug") {
            continue;
        }
        // emplace leaves an existing entry as it is, so the map keeps the first point of each
        // name. With one name at events 3, 8 and 12, the errors at 8 and 12 both point to 3.
        const auto [it, isNew] = first.emplace(events[i]->getArgs(1), static_cast<int>(i));
        if (!isNew) {
            report.eventError(scene, static_cast<int>(i),
                              "save point " + quoted(it->first) + " is also at event " + std::to_string(it->second) +
                                  ": a game saved here resumes there");
        }
    }
}

// Collects the labels once and hands them to the checks that follow jumps. Checks of the scene as
// a whole run before and after the loop; the loop looks at one event at a time.
void checkScene(const Content& content, const SceneScript& scene, Report& report) {
    const EventDataList& events = scene.data->getEvents();
    const auto labels = collectLabels(events);
    checkLabels(scene, labels, report);
    checkSavePoints(scene, report);
    const auto& table = getCommandRoles();
    for (size_t i = 0; i < events.size(); ++i) {
        const int index = static_cast<int>(i);
        const EventData* event = events[i].get();
        const std::string& command = event->getCommand();
        const auto roles = table.find(command);
        if (command.empty()) {
            report.eventWarning(scene, index, "event without a command: the game logs it and passes over it");
            continue;
        }
        // The continue also guards the code below, which reads roles->second without testing it
        // again.
        if (roles == table.end()) {
            report.eventError(scene, index,
                              "unknown command " + quoted(command) + ": the game logs it and passes over it");
            continue;
        }
        for (int arg : roles->second.labelArgs) {
            checkJump(scene, index, command, event->getArgs(arg), labels, report);
        }
        for (int arg : roles->second.markupArgs) {
            checkMarkup(scene, index, event->getArgs(arg), "argument " + std::to_string(arg) + " of " + command,
                        report);
        }
        if (command == "select") {
            checkChoice(scene, index, event, labels, report);
        } else if (command == "if_verts") {
            static const std::set<std::string> operators{"=", "==", "!=", "<", "<=", ">", ">="};
            const std::string op = Converter::trim(event->getArgs(2));
            // The divisor is whatever follows the percent sign: "%3" reads 3. A lone "%" or "%x"
            // reads 0 through atoi and is reported like "%0". An empty operator fails this test
            // and is reported as unknown below.
            if (!op.empty() && op[0] == '%') {
                if (std::atoi(op.c_str() + 1) == 0) {
                    report.eventError(scene, index,
                                      "if_verts has the operator " + quoted(op) +
                                          ", a remainder by 0: the test never holds");
                }
            } else if (operators.count(op) == 0) {
                report.eventError(scene, index,
                                  "if_verts has the operator " + quoted(op) +
                                      ", which the game does not know: the test always holds");
            }
        } else if (command == "award_get") {
            // The award list must be loaded before this check runs; with an empty list every
            // award_get would be reported.
            const auto& awards = GameManager::getInstance()->_awardList;
            if (awards.count(std::atoi(event->getArgs(1).c_str())) == 0) {
                report.eventError(scene, index,
                                  "award_get gives award " + quoted(event->getArgs(1)) +
                                      ", which data/awards.json lacks: the player never sees it in the award list");
            }
        } else if (command == "goto_scene") {
            const std::string target = event->getArgs(1);
            // Tested before the lookup because atoi turns any other text into 0, and the check
            // would then look for scene 0 instead of reporting the argument.
            if (!isNumber(target)) {
                report.eventError(scene, index, "goto_scene needs a scene number, not " + quoted(target));
            } else if (content.scenes.count(std::atoi(target.c_str())) == 0) {
                report.eventError(scene, index,
                                  "goto_scene goes to scene " + target + ", which has no script (" +
                                      SceneData::getFileName(std::atoi(target.c_str())) + " is missing)");
            }
        }
    }
    // An empty scene has no event to point at, so the warning goes to the file. The branch also
    // keeps events.back() from being called on an empty list.
    if (events.empty()) {
        report.warning(scene.file, -1, {}, "the scene has no events");
    } else {
        // An unknown or empty last command counts as running off the end, since the game passes
        // over it and finds nothing after it.
        const auto lastRoles = table.find(events.back()->getCommand());
        // A script may end on the ending roll, which stays on screen.
        if ((lastRoles == table.end() || lastRoles->second.fallsThrough) && events.back()->getCommand() != "ending") {
            report.eventWarning(scene, static_cast<int>(events.size()) - 1,
                                "the last event is not end, goto_scene, ending, goto or select: the story stops here "
                                "for good");
        }
    }
    checkReachability(scene, labels, report);
}

} // namespace

// The graph of a scene for checks outside this file: entry i lists the events that can follow
// event i. Targets may equal events.size() when the last event falls through, and may repeat, so
// callers must skip the first and allow for the second.
std::vector<std::vector<int>> eventSuccessors(const EventDataList& events) {
    const auto labels = collectLabels(events);
    std::vector<std::vector<int>> next(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        next[i] = successors(events, static_cast<int>(i), labels);
    }
    return next;
}

void checkScripts(const Content& content, Report& report) {
    for (const auto& [no, scene] : content.scenes) {
        if (scene.readable) {
            checkScene(content, scene, report);
        }
    }
}

// Goes over the content twice. The first pass gathers what all scenes set and record, the second
// compares the tests with it; in a single pass, a test would be reported whenever the scene that
// sets its variable comes later.
void checkStoryState(const Content& content, Report& report) {
    std::set<std::string> setVariables;
    std::set<int> recordedChoices;
    forEachEvent(content, [&](const SceneScript&, int, const EventData& event) {
        if (event.getCommand() == "verts_set") {
            setVariables.insert(event.getArgs(1));
        } else if (event.getCommand() == "save_selected") {
            // Choice numbers are compared as integers, so "07" and "7" are the same choice.
            // Variable names are compared as text and must match exactly.
            recordedChoices.insert(std::atoi(event.getArgs(1).c_str()));
        }
    });
    forEachEvent(content, [&](const SceneScript& scene, int index, const EventData& event) {
        if (event.getCommand() == "if_verts" && setVariables.count(event.getArgs(1)) == 0) {
            report.eventWarning(scene, index,
                                "if_verts tests the variable " + quoted(event.getArgs(1)) +
                                    ", which no script sets with verts_set (it is always 0)");
        } else if (event.getCommand() == "if_selected" &&
                   recordedChoices.count(std::atoi(event.getArgs(1).c_str())) == 0) {
            report.eventWarning(scene, index,
                                "if_selected tests the choice number " + event.getArgs(1) +
                                    ", which no save_selected records (the test never holds)");
        }
    });
}

} // namespace lint
