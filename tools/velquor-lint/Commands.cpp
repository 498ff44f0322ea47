/*
 * Holds two fixed tables that describe the script language to the checks: the roles of event
 * arguments, and the inline commands of message markup. Each is built on the first call and handed
 * out by const reference, so references and iterators into it stay good for the rest of the run.
 * The markup checks use the first to pick the arguments to parse and the second to spot unknown
 * names.
 */
#include "Commands.h"

namespace lint {

const std::map<std::string, CommandRoles>& getCommandRoles() {
    // The roles stand in the order labels, markup, fall-through, and {} means no labels, no markup
    // and on to the next event. The entry {{4}, {}, true} of if_verts thus has a label in argument
    // 4 and may still go on.
    static const std::map<std::string, CommandRoles> table{
        {"comment", {}},
        {"talkwin", {}},
        {"talk", {{}, {1, 2}, true}},
        {"wait", {}},
        {"bgset", {}},
        {"bgeffect_set", {}},
        {"bgeffect_end", {}},
        {"charset", {{}, {5}, true}},
        {"charmove", {{}, {5}, true}},
        {"charzoom", {{}, {5}, true}},
        {"charrotate", {{}, {5}, true}},
        {"charstop", {}},
        {"charend", {{}, {5}, true}},
        {"emotion", {}},
        {"picset", {}},
        {"picend", {}},
        {"fadeout", {}},
        {"screenset", {}},
        {"fadein", {}},
        {"screenend", {}},
        {"script", {{}, {1}, true}},
        {"playse", {}},
        {"playbgm", {}},
        {"stopbgm", {}},
        {"label", {}},
        {"goto", {{1}, {}, false}},
        {"goto_scene", {{}, {}, false}},
        {"input_name", {}},
        // Every option jumps; the choice's own labels are checked with its options.
        {"select", {{}, {}, false}},
        {"if_chapter_cleared", {{2}, {}, true}},
        {"if_chapter_allend", {{2}, {}, true}},
        {"if_selected", {{2}, {}, true}},
        {"verts_set", {}},
        {"if_verts", {{4}, {}, true}},
        {"bonus_view", {}},
        {"review_view", {}},
        {"drink_get", {}},
        {"award_get", {}},
        {"menu_enabled", {}},
        {"analytics", {}},
        {"save", {}},
        {"debug", {}},
        {"save_clear", {}},
        {"save_selected", {}},
        {"chapter_state", {}},
        {"end", {{}, {}, false}},
        {"ending", {}},
    };
    return table;
}

const std::vector<std::string>& getInlineCommands() {
    // Names are compared exactly, so one left out here is reported as unknown wherever a text uses
    // it.
    static const std::vector<std::string> names{
        // typing
        "w", "l", "abort", "f", "us", "ue",
        // names
        "c", "cf",
        // effects
        "shake", "se", "flash", "tint", "move", "zoom", "rotate", "jump",
    };
    return names;
}

} // namespace lint
