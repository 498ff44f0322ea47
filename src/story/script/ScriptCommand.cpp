/*
 * Plain accessors of one markup command; a write to the name or the options also zeroes
 * _parsedSlot, so a changed command no longer counts as a kept parse result.
 */
#include "story/script/ScriptCommand.h"

ScriptCommand* ScriptCommand::create() { return vq::createAutoreleased<ScriptCommand>(); }

ScriptCommand::~ScriptCommand() = default;

std::string ScriptCommand::getCommand() const { return _command; }
void ScriptCommand::setCommand(std::string command) {
    _command = std::move(command);
    _parsedSlot = 0;
}
bool ScriptCommand::init() { return true; }

ScriptCommand::OptionMap ScriptCommand::getOptions() const { return _options; }
void ScriptCommand::setOptions(OptionMap options) {
    _options = std::move(options);
    _parsedSlot = 0;
}
