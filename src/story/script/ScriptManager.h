#pragma once

#include "engine/base/RefPtr.h"
#include "story/script/CommandRecycler.h"
#include "story/script/ParsedText.h"
#include "story/script/ScriptCommand.h"

#include <map>
#include <string>
#include <unordered_map>

class CharacterData;

// The parser of the message markup (see MarkupParser for the grammar).
// setTextScript() turns a text into the letters that are shown: a name command
// ([c no=N], [cf no=N]) becomes the character's name, every other command one
// carriage return that stands for it, and the command is kept in an index by
// that letter's position in UTF-16 units. parseText() returns the text and its
// commands as a value and keeps nothing; setTextScript() does the same and also
// keeps the commands in the index here, for readers that ask by position.
class ScriptManager {
public:
    using CharacterTable = std::unordered_map<int, vq::RefPtr<CharacterData>>;
    using CommandIndex = ::CommandIndex;

    static ScriptManager* getInstance();
    static void deleteInstance();

    virtual ~ScriptManager();
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    // Shares the registry's character records, so a renamed hero shows in the next text at once.
    void setCharacterData(const std::map<int, vq::RefPtr<CharacterData>>& table);
    void setCharacterData(const CharacterTable& table);
    const CharacterTable& getCharacterData() const { return _characterList; }

    // Processes a UTF-8 text: what is shown and the commands kept from it. Leaves no state here.
    ParsedText parseText(const std::string& text) const;
    // parseText, with the commands kept in the index (clear empties it first); returns what is shown.
    std::string setTextScript(const std::string& text, bool clear);
    // Takes back the commands of a text that is done with (the message that
    // leaves the screen), so that the next text reuses their storage. A
    // command somebody else still holds is left to them as it is.
    void recycle(CommandIndex&& index) const;

    // Parses one command "[...]" given in UTF-16. Autoreleased.
    ScriptCommand* getCommand(const std::u16string& text) const;
    // A command with that name and options. Autoreleased.
    ScriptCommand* createCommand(const std::string& name, const ScriptCommand::OptionMap& options) const;
    // The name a name command stands for; "" for any other command or an unknown character.
    std::string getReplaceFromCommand(const ScriptCommand* command) const;
    bool isExistOption(const ScriptCommand* command, const std::string& key) const;

    // A copy of the commands kept at that position, or an empty list.
    ScriptCommandList getCommandFromIndex(int position) const;
    const CommandIndex& getCommandIndex() const { return _commandIndex; }
    // Parses text (clearing the index) and tells whether it keeps a command of that name.
    bool isExistCommand(const std::string& text, const std::string& name);

protected:
    ScriptManager() = default;

private:
    static ScriptManager* _instance;

    CharacterTable _characterList;
    CommandIndex _commandIndex;
    // Spare storage of earlier commands, not state: a parse takes from it and gives back to it.
    mutable CommandRecycler _recycler;
};
