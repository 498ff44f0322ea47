/*
 * Turns marked-up text into the text to show plus the commands kept by position, and holds the
 * character table that name commands are resolved from. parseText() lets MarkupParser find the
 * commands and decides for each whether a character's name takes its place or it goes into the
 * result's index. setTextScript() runs the same parse but files the commands in the shared
 * _commandIndex, which getCommandFromIndex() reads. Names are resolved during the parse, so the
 * character table has to be set before it.
 */
#include "story/script/ScriptManager.h"

#include "engine/base/StringUtils.h"
#include "foundation/CharacterData.h"
#include "foundation/GameManager.h"
#include "story/script/MarkupParser.h"

#include <iterator>

ScriptManager* ScriptManager::_instance = nullptr;

namespace {

// The registry hands its character records here whenever it reads them: in
// every program that parses texts, as this file is part of it.
[[maybe_unused]] const bool kHandedCharacters = [] {
    // The manager is looked up at each call rather than captured, so the listener holds no pointer
    // that deleteInstance() would leave dangling.
    GameManager::setCharacterListListener([](const std::map<int, vq::RefPtr<CharacterData>>& table) {
        ScriptManager::getInstance()->setCharacterData(table);
    });
    return true;
}();

} // namespace

ScriptManager* ScriptManager::getInstance() {
    if (!_instance) {
        _instance = new ScriptManager();
    }
    return _instance;
}

void ScriptManager::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

ScriptManager::~ScriptManager() = default;

void ScriptManager::setCharacterData(const std::map<int, vq::RefPtr<CharacterData>>& table) {
    // The whole table is replaced, not merged: a character absent from the new records is no
    // longer found.
    _characterList = CharacterTable(table.begin(), table.end());
}

void ScriptManager::setCharacterData(const CharacterTable& table) {
    if (&table != &_characterList) {
        _characterList = table;
    }
}

ParsedText ScriptManager::parseText(const std::string& text) const {
    ParsedText parsed;
    CommandIndex& index = parsed.commands;
    parsed.text = MarkupParser::processText(
        text, [this, &index](int position, std::string_view bracket, std::string& replacement) {
            vq::RefPtr<ScriptCommand> command = _recycler.makeCommand(bracket);
            // Empty means "keep the command": for "ab[w time=0.5]c" it is indexed at position 2
            // and the text becomes "ab", a carriage return and "c".
            replacement = getReplaceFromCommand(command);
            if (!replacement.empty()) {
                // A replaced name command is kept nowhere.
                _recycler.giveBack(std::move(command));
                return;
            }
            _recycler.addToIndex(index, position, std::move(command));
        });
    return parsed;
}

void ScriptManager::recycle(CommandIndex&& index) const {
    CommandIndex done = std::move(index);
    _recycler.reclaim(done);
}

std::string ScriptManager::setTextScript(const std::string& text, bool clear) {
    // Emptied before the parse, so that the new commands reuse what the old ones leave.
    if (clear) {
        _recycler.reclaim(_commandIndex);
    }
    ParsedText parsed = parseText(text);
    if (clear) {
        _commandIndex = std::move(parsed.commands);
        // A plain return would copy the text, as a member of a local is not moved implicitly.
        return std::move(parsed.text);
    }
    // Positions count from the start of this text, not from the end of an earlier one; where both
    // have commands at position 2, the new ones go behind the old.
    for (auto& [position, commands] : parsed.commands) {
        ScriptCommandList& slot = _commandIndex[position];
        slot.insert(slot.end(), std::make_move_iterator(commands.begin()), std::make_move_iterator(commands.end()));
    }
    return std::move(parsed.text);
}

ScriptCommand* ScriptManager::getCommand(const std::u16string& text) const {
    MarkupParser::Command parsed = MarkupParser::parseCommand(text);
    return createCommand(parsed.name, parsed.options);
}

// The command comes back autoreleased, so a caller that keeps it must hold a reference.
ScriptCommand* ScriptManager::createCommand(const std::string& name, const ScriptCommand::OptionMap& options) const {
    ScriptCommand* command = ScriptCommand::create();
    command->setCommand(name);
    command->setOptions(options);
    return command;
}

std::string ScriptManager::getReplaceFromCommand(const ScriptCommand* command) const {
    if (!command || !CharacterData::isNameCommand(command->_command)) {
        return std::string();
    }
    const auto option = command->_options.find("no");
    if (option == command->_options.end()) {
        return std::string();
    }
    const auto character = _characterList.find(CharacterData::readCharacterNo(option->second));
    // An unknown number and an entry without a record both give no replacement, which leaves the
    // command in the index.
    if (character == _characterList.end() || !character->second) {
        return std::string();
    }
    return character->second->getNameForCommand(command->_command);
}

bool ScriptManager::isExistOption(const ScriptCommand* command, const std::string& key) const {
    return command && command->_options.count(key) != 0;
}

ScriptCommandList ScriptManager::getCommandFromIndex(int position) const {
    const auto it = _commandIndex.find(position);
    return it == _commandIndex.end() ? ScriptCommandList() : it->second;
}

// Overwrites the shared index with this text's commands, so later position lookups answer for it.
// A name command that was replaced by a name is not found here.
bool ScriptManager::isExistCommand(const std::string& text, const std::string& name) {
    const std::string processed = setTextScript(text, true);
    // Positions up to the byte length cover every UTF-16 position of the text.
    const int last = static_cast<int>(processed.size());
    for (const auto& [position, commands] : _commandIndex) {
        // Stopping early relies on the index being walked in ascending position order.
        if (position > last) {
            break;
        }
        for (const vq::RefPtr<ScriptCommand>& command : commands) {
            if (command->_command == name) {
                return true;
            }
        }
    }
    return false;
}
