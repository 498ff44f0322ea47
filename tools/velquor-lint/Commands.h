#pragma once

#include <map>
#include <string>
#include <vector>

namespace lint {

// What the checker needs to know of each script command: which arguments
// name labels, which hold markup, and whether the story ever goes on to the
// next event. The interpreter's dispatch table and docs/script-commands.md
// name the same commands (a test holds the three together).
struct CommandRoles {
    std::vector<int> labelArgs;  // arguments that name a label of the scene (jumps)
    std::vector<int> markupArgs; // arguments parsed as message markup
    bool fallsThrough = true;    // false: the next event is never played after this one
};

const std::map<std::string, CommandRoles>& getCommandRoles();

// The inline commands of the message markup that the game acts on.
const std::vector<std::string>& getInlineCommands();

} // namespace lint
