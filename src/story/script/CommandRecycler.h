#pragma once

#include "engine/base/RefPtr.h"
#include "story/script/CommandIndex.h"
#include "story/script/ScriptCommand.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MarkupParser;

// The storage of a cleared command index, kept for the next text: its
// commands with their options, and the index's own entries. Every message
// clears the index and fills it again with commands much like the last ones
// (the same names with the same keys), so once one long message has been read
// the next costs no allocation, and a command of a name seen before takes
// its new values into the option entries it already has. What a short
// bracketed text parses to is kept too: a message repeats its commands
// ([w time=0.5], [l]), and each repeat is then read without parsing; a
// spare command made from that very text is handed out again as it is.
//
// A command is reused only when the index was its last holder; one that a
// reader still holds (a copied list, an effect that retained it) is let go
// as before and keeps its name and options.
class CommandRecycler {
public:
    // Empties the index, keeping what nobody else holds and the index's storage.
    void reclaim(CommandIndex& index);

    // The command a bracketed text "[...]" (UTF-8) stands for, reused when one is spare.
    vq::RefPtr<ScriptCommand> makeCommand(std::string_view bracket);
    // Takes back a command nobody else holds (a name command that was replaced).
    void giveBack(vq::RefPtr<ScriptCommand> command);

    // Appends the command to the list at that position, making the entry when
    // there is none; an index without storage of its own takes the kept one.
    void addToIndex(CommandIndex& index, int position, vq::RefPtr<ScriptCommand> command);

private:
    struct Spare {
        std::string name;
        std::vector<vq::RefPtr<ScriptCommand>> commands;
    };
    // A command's name and options as its text parses to them, the options in key order.
    struct Parsed {
        std::string name;
        std::vector<std::pair<std::string, std::string>> options;
    };

    vq::RefPtr<ScriptCommand> takeCommand();
    // The index in _spares of that name's list, or -1 when there is none yet.
    size_t spareOf(const std::string& name) const;
    void setOptions(ScriptCommand& command, std::string_view bracket);
    bool setOptionsInPlace(ScriptCommand& command);
    void setParsedOptions(ScriptCommand& command, const Parsed& parsed);
    void setOption(ScriptCommand& command, std::string_view key, std::string_view value);
    void reclaimOptions(ScriptCommand& command);

    // Spare commands by name: few names, so a short list.
    std::vector<Spare> _spares;
    std::vector<ScriptCommand::OptionMap::node_type> _options;
    // The storage of the last index emptied, for the next one to be filled.
    CommandIndex _index;
    // Parse results by bracketed text, bounded in count and in text length: a
    // flat table of slots, each found from the text's hash alone, so a lookup
    // is one hash and one compare, with no node to chase and no copy of the
    // text to look with. A text whose slot is taken replaces what was there.
    struct ParsedSlot {
        std::string text;
        Parsed parsed;
        bool used = false;
        // Which filling of the slot this is: a command made from an earlier one is not its own.
        uint32_t stamp = 0;
        // The spare list of its name, once there is one: spares are never
        // removed nor renamed, so a repeat takes from it without looking.
        size_t spare = static_cast<size_t>(-1);
        // Spare commands made from this very text, handed out again as they are.
        std::vector<vq::RefPtr<ScriptCommand>> same;
    };
    // Notes on the command the slot it now matches, or none.
    void markParsed(ScriptCommand& command, const ParsedSlot* slot) const;
    void giveBackByName(vq::RefPtr<ScriptCommand> command);
    std::vector<ParsedSlot> _parsed;
    uint32_t _stamp = 0;
    // Scratch of one command at a time.
    std::string _name;
    std::string _key;
    std::vector<std::pair<std::string_view, std::string_view>> _written;
    std::vector<ScriptCommand::OptionMap::iterator> _found;
};
