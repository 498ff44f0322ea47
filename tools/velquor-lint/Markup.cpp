/*
 * Checks message markup with the game's own parser and pulls texts and sound keys out of it.
 * markupArguments picks the arguments of an event that hold markup; such texts can then go to
 * checkMarkup for findings or to markupSoundKeys for the sounds they play. The last two share one
 * ScriptManager instance, so the commands of a text must be read before the next text is set.
 */
#include "Markup.h"

#include "Commands.h"
#include "Lint.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "story/script/ScriptManager.h"

#include <algorithm>

namespace lint {

namespace {

// The first bracket fault of a text, in words; "" when the brackets pair up.
// Letters are counted from 1 in UTF-16 units, as the game counts them.
std::string bracketFault(const std::string& text) {
    // Counting in UTF-16 means that a character outside the basic plane, such as most emoji, takes
    // two letters.
    const std::u16string letters = vq::StringUtils::utf8ToUtf16(text);
    // Holds the index of the bracket that is open, from 0, or -1 for none. For "a[b[c]" it is 1
    // when the second "[" turns up at index 3, and the message names letters 4 and 2.
    int open = -1;
    for (size_t i = 0; i < letters.size(); ++i) {
        const char16_t c = letters[i];
        if (c == u'[') {
            if (open >= 0) {
                return "a \"[\" at letter " + std::to_string(i + 1) + " opens inside the command opened at letter " +
                       std::to_string(open + 1) + " (the letters between are lost)";
            }
            open = static_cast<int>(i);
        } else if (c == u']') {
            if (open < 0) {
                return "a \"]\" at letter " + std::to_string(i + 1) + " closes no command (it is shown as a letter)";
            }
            open = -1;
        }
    }
    if (open >= 0) {
        return "the \"[\" at letter " + std::to_string(open + 1) + " is never closed (it is shown as a letter)";
    }
    return std::string();
}

} // namespace

void checkMarkup(const SceneScript& scene, int event, const std::string& text, const std::string& what,
                 Report& report) {
    // A lone "]" is a fault too, so both brackets are looked for before the parse is skipped.
    if (text.find_first_of("[]") == std::string::npos) {
        return;
    }
    const std::string fault = bracketFault(text);
    // A bracket fault does not end the check: the text is still parsed, and its commands can add
    // findings of their own.
    if (!fault.empty()) {
        report.eventError(scene, event, "unmatched bracket in " + what + ": " + fault);
    }
    // Objects that the parser autoreleases are freed when this scope ends, so a long run over many
    // texts does not pile them up.
    vq::AutoreleasePool::Scope pool;
    ScriptManager* parser = ScriptManager::getInstance();
    parser->setTextScript(text, true);
    const std::vector<std::string>& known = getInlineCommands();
    for (const auto& [position, commands] : parser->getCommandIndex()) {
        for (const vq::RefPtr<ScriptCommand>& command : commands) {
            const std::string& name = command->getCommand();
            if (name == "c" || name == "cf") {
                // A name command the parser kept is one whose character it could not find.
                const auto& options = command->getOptionMap();
                const auto no = options.find("no");
                // A plain [c] is told that it has no character number, while [c no=99] is quoted
                // with its number and told that the character is lacking.
                report.eventError(scene, event,
                                  "[" + name + (no == options.end() ? "" : " no=" + no->second) + "] in " + what +
                                      (no == options.end() ? " has no character number"
                                                           : " names a character that data/characters.json lacks"));
            } else if (std::find(known.begin(), known.end(), name) == known.end()) {
                report.eventError(scene, event,
                                  "unknown inline command [" + name + "] in " + what + " at letter " +
                                      std::to_string(position + 1) + ": the game shows nothing for it");
            }
        }
    }
}

std::vector<std::string> markupArguments(const EventData& event) {
    std::vector<std::string> texts;
    const auto roles = getCommandRoles().find(event.getCommand());
    // A command that the table does not know gives an empty list. For a known one the texts match
    // markupArgs in number and order, so talk gives argument 1, then argument 2.
    if (roles != getCommandRoles().end()) {
        for (int arg : roles->second.markupArgs) {
            texts.push_back(event.getArgs(arg));
        }
    }
    return texts;
}

std::vector<std::string> markupSoundKeys(const std::string& text) {
    std::vector<std::string> keys;
    if (text.find('[') == std::string::npos) {
        return keys;
    }
    vq::AutoreleasePool::Scope pool;
    ScriptManager* parser = ScriptManager::getInstance();
    parser->setTextScript(text, true);
    for (const auto& [position, commands] : parser->getCommandIndex()) {
        for (const vq::RefPtr<ScriptCommand>& command : commands) {
            const auto& options = command->getOptionMap();
            const auto name = options.find("name");
            // [se name=bell] adds "bell", and an se without a name is skipped. A key used twice is
            // listed twice. The push copies the string, so the result does not depend on the
            // parser's commands after the pool is gone.
            if (command->getCommand() == "se" && name != options.end()) {
                keys.push_back(name->second);
            }
        }
    }
    return keys;
}

} // namespace lint
