// The checks of what a resumed game replays: conditions that the replay to a
// save point tests on variables the scene changes on its way there.

#include "Lint.h"

namespace lint {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Works by position in the script, not by the ways the story can take. For each if_verts it finds
// the nearest save after it, then any verts_set of the same variable ahead of that save. With
// if_verts at event 2, verts_set at 5 and save at 8, the warning goes to event 2 and names 8 and
// 5.
void checkScene(const SceneScript& scene, Report& report) {
    const EventDataList& events = scene.data->getEvents();
    const int count = static_cast<int>(events.size());
    for (int c = 0; c < count; ++c) {
        if (events[static_cast<size_t>(c)]->getCommand() != "if_verts") {
            continue;
        }
        int point = -1;
        for (int p = c + 1; p < count && point < 0; ++p) {
            if (events[static_cast<size_t>(p)]->getCommand() == "save") {
                point = p;
            }
        }
        // A test with no save after it is not replayed on the way to a later point, so there is
        // nothing to compare.
        if (point < 0) {
            continue;
        }
        const std::string variable = events[static_cast<size_t>(c)]->getArgs(1);
        // Starts at the top of the scene, so a verts_set ahead of the test counts as much as one
        // between the test and the point.
        for (int s = 0; s < point; ++s) {
            const EventData& set = *events[static_cast<size_t>(s)];
            if (set.getCommand() == "verts_set" && set.getArgs(1) == variable) {
                report.eventWarning(scene, c,
                                    "if_verts tests " + quoted(variable) + " before the save point " +
                                        quoted(events[static_cast<size_t>(point)]->getArgs(1)) + " (event " +
                                        std::to_string(point) + "), and verts_set changes it before that point (event " +
                                        std::to_string(s) + "): a save from an older build replays the test with the "
                                        "point's value and may miss the point");
                // One warning for each test is enough; it names the earliest verts_set.
                break;
            }
        }
    }
}

} // namespace

void checkResumeConditions(const Content& content, Report& report) {
    for (const auto& [no, scene] : content.scenes) {
        if (scene.readable) {
            checkScene(scene, report);
        }
    }
}

} // namespace lint
